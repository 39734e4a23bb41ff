// orv-run-battle-<edition>: the edition's program with orv-run's battle test
// start, which orv-run runs in place of the program for --battle. The main
// menu starts it once the requested new game is made.

#include "BattleTestStart.h"
#include "program/ProgramEntry.h"
#include "shell/title/MainMenu.h"

int main() {
  RequestedNewGameStart = StartHeadlessBattleTest;
  return RunProgram();
}
