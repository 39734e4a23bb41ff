#pragma once
// The driver's generated battles for the benchmarks: a game folder of the
// sample tables, and the driver started on it with the bench's scenario
// (by default five against five, every group filled up to five). The folder goes, and
// the working folder is given back, when the object goes.

#include <algorithm>
#include <filesystem>
#include <string>

#include "BattleDriver.h"
#include "SampleGameFolder.h"

class GeneratedBattles {
 public:
  // Place 0 the world map, 1 a town, 2 a dungeon; `magic` false: nobody casts;
  // party level 0 keeps the scenario's own party (the new hero alone);
  // `fullGroups` false meets the groups as they are made.
  GeneratedBattles(const char* name, int partyLevel, int place = 0, bool magic = true, bool fullGroups = true)
      : folder_(WriteSampleFolder(name)), previous_(std::filesystem::current_path()) {
    BattleDriverArgs args;
    args.edition = IsDeluxe ? "deluxe" : "standard";
    args.game = folder_.string();
    const int code[5] = {12, 34, 56, 78, 90};
    std::copy(code, code + 5, args.code);
    args.difficulty = 2;
    args.partyLevel = partyLevel;
    args.fullGroups = fullGroups;
    args.place = place;
    args.seed = 1;
    args.magic = magic;
    started_ = driver_.Start(args, &error_) != 0;
  }
  ~GeneratedBattles() {
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  GeneratedBattles(const GeneratedBattles&) = delete;
  GeneratedBattles& operator=(const GeneratedBattles&) = delete;

  bool Started() const { return started_; }
  const std::string& Error() const { return error_; }
  // Battle n (from 0).
  DriverBattle Run(int n) { return driver_.Run(n); }

 private:
  std::filesystem::path folder_, previous_;
  BattleDriver driver_;
  std::string error_;
  bool started_ = false;
};
