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

// The hero and the party's gold between two battles.
struct DriverHero {
  int level = 0;
  int hp = 0, maxHp = 0, mp = 0, maxMp = 0;
  int status = 0;
  int gold = 0;
};

struct DriverBattle {
  int number = 0;
  std::uint32_t seed = 0;
  int outcome = 0;
  int brokenOff = 0;  // ended undecided (outcome 16, nobody left by a side)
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
  DriverHero start;  // the hero and the gold as the battle began
};

// A chain: the new game's party fights battle after battle, each beginning
// with what the one before left it.
struct DriverChain {
  int number = 0;
  std::vector<DriverBattle> battles;  // those fought, in order
  std::vector<DriverHero> after;      // the hero and the gold after each battle he came through
  bool survived = false;              // every battle fought, the hero standing after the last
  int innPrice = 0;                   // a night at the inn of the first town for the party at the end
};

class InputDevice;
struct BattleRequest;

enum class CarryResult { Carried, HeroFell, Stuck };

struct BattleDriver {
  BattleDriver();
  ~BattleDriver();
  // Makes the scenario; 0 with a message when the tables cannot be read.
  int Start(const BattleDriverArgs& args, std::string* error);
  // One battle (n from 0) with the party as the new game made it.
  DriverBattle Run(int n);
  // Chain c (from 0): the new game made again, then args.chain battles
  // (numbered on from the chains before it) one after another, with no rest
  // between them: after each the field's rewards, and the party's health,
  // status and gold go on to the next. In a dungeon a chain is fought on the
  // first dungeon's first two floors, where a new game's first hour is.
  DriverChain RunChain(int c);
  BattleDriverArgs args;
  // The keys a player presses: the story scene before a battle of kind 10
  // or 16 waits for one after each line.
  std::unique_ptr<InputDevice> input;
  // The folder the process was in before Start entered the game's folder:
  // the driver goes back there when it ends (a test runs several drivers and
  // other tests in one process).
  std::string startFolder;

 private:
  // The scenario of the arguments, made anew, with the bench's changes.
  void MakeScenario();
  // Battle n with the party as it stands; the request is left as the battle
  // wrote it.
  DriverBattle Fight(int n, BattleRequest& request, bool firstFloors);
  // What the field does after the battle of the request.
  CarryResult CarryOver(const BattleRequest& request);
  std::vector<std::uint8_t> characters_;  // the new game's character table and party
  std::vector<std::uint8_t> party_;
};

// The whole run with its output; the exit status.
int RunBattleDriver(const BattleDriverArgs& args, std::FILE* out);
void PrintDriverBattle(const DriverBattle& b, std::FILE* out, bool frames = false);
void PrintDriverHero(const DriverHero& h, std::FILE* out);
void PrintDriverChain(const DriverChain& c, std::FILE* out);
