// orv-run-test-<edition>: the edition's program with orv-run's test
// instruments, which orv-run runs in place of the program for a battle test
// start (--battle) or an input script with test commands. The main menu
// starts the battle test once the requested new game is made; the window
// hands every test command of the script to the table of test commands, and
// the field step carries out the warps they queue.

#include "BattleTestStart.h"
#include "TestCommands.h"
#include "TestWarp.h"
#include "field/main/FieldTestWarp.h"
#include "program/AppWindow.h"
#include "program/ProgramEntry.h"
#include "shell/title/MainMenu.h"

int main() {
  RequestedNewGameStart = StartHeadlessBattleTest;
  TestCommandRunner = RunTestCommand;
  TestWarpTaker = TakeTestWarp;
  return RunProgram();
}
