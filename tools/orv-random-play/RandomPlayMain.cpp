// The edition half of orv-random-play (see OrvRandomPlay.cpp): the edition's
// program with orv-run's test instruments (the test commands and the warps
// they queue, which the player at random uses), run headless in the game
// folder with the requested new game, and the player at random started once
// the new game is made.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../common/RunLockFolder.h"
#include "RandomPlayArgs.h"
#include "RandomPlayer.h"
#include "TestCommands.h"
#include "TestWarp.h"
#include "edition/Edition.h"
#include "field/main/FieldTestWarp.h"
#include "program/AppWindow.h"
#include "program/ProgramEntry.h"
#include "shell/title/MainMenu.h"

int main(int argc, char** argv) {
  RandomPlayArgs args;
  if (const int read = ParseRandomPlayArgs(argc, argv, args)) return ToolExitStatus(read);
  const std::string mine = IsDeluxe ? "deluxe" : "standard";
  if (args.edition != mine) {
    std::fprintf(stderr, "orv-random-play: this program builds the %s edition\n", mine.c_str());
    return 2;
  }
  if (chdir(args.game.c_str()) != 0) {
    std::fprintf(stderr, "orv-random-play: cannot enter %s: %s\n", args.game.c_str(), std::strerror(errno));
    return 2;
  }
  // The program runs headless on a virtual clock, frames back to back, with
  // a lock folder of its own unless the caller chose one.
  setenv("ORV_BACKEND", "headless", 1);
  setenv("ORV_HEADLESS_FRAMES", std::to_string(args.frames).c_str(), 1);
  setenv("ORV_HEADLESS_NEW_GAME", args.newGame.c_str(), 1);
  for (const char* name : {"ORV_HEADLESS_SCRIPT", "ORV_HEADLESS_SHOTS", "ORV_HEADLESS_NO_ENCOUNTERS",
                           "ORV_HEADLESS_PROLOGUE", "ORV_HEADLESS_BATTLE"})
    unsetenv(name);
  const std::string runtimeDir = TakeRunLockFolder("orv-random-play");
  SetRandomPlayArgs(args);
  RequestedNewGameStart = StartRandomPlayer;
  TestCommandRunner = RunTestCommand;
  TestWarpTaker = TakeTestWarp;
  const int code = RunProgram();
  RemoveRunLockFolder(runtimeDir);
  const RandomPlayFigures& figures = RandomPlayResults();
  PrintRandomPlayFigures(figures, stdout);
  if (code != 0) return code == -1 ? 255 : code;
  return figures.failures != 0 ? 1 : 0;
}
