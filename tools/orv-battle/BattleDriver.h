#pragma once
// Runs generated battles headless: a scenario is made from the code and the
// difficulty, then each battle puts the party on a cell of the driver's own
// choosing, makes the group as the field does and runs the battle task on
// the scheduler with every unit acting on its own.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BattleDriverArgs.h"


// Unit turns after which a battle is stopped and counted unfinished.
inline constexpr int UnfinishedTurns = 20000;
inline constexpr int DriverExitUnfinished = 3;

struct DriverBattle {
  int number = 0;
  std::uint32_t seed = 0;
  int outcome = 0;
  int unfinished = 0;
  int unitTurns = 0;
  int leaderTurns = 0;
  std::uint8_t memberResults[5] = {};
  std::uint8_t groupResults[5] = {};
  int expSum = 0, goldSum = 0, specialFlag = 0, bonusFlag = 0;
  std::uint64_t gameDraws = 0;
  std::uint32_t gameState = 0;
  std::uint32_t fieldState = 0;
  long frames = 0;  // passes of the scheduler the battle took
};

class InputDevice;

struct BattleDriver {
  BattleDriver();
  ~BattleDriver();
  // Makes the scenario; 0 with a message when the tables cannot be read.
  int Start(const BattleDriverArgs& args, std::string* error);
  // One battle (n from 0).
  DriverBattle Run(int n);
  BattleDriverArgs args;
  // The keys a player presses: the story scene before a battle of kind 10
  // or 16 waits for one after each line.
  std::unique_ptr<InputDevice> input;
  // The folder the process was in before Start entered the game's folder:
  // the driver goes back there when it ends (a test runs several drivers and
  // other tests in one process).
  std::string startFolder;
};

// The whole run with its output; the exit status.
int RunBattleDriver(const BattleDriverArgs& args, std::FILE* out);
void PrintDriverBattle(const DriverBattle& b, std::FILE* out, bool frames = false);
