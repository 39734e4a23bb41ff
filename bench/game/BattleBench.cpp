// Generated battles of five against five at party level 10 with nothing
// shown: battles a second, and the unit turns a battle takes.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "BattleDriver.h"
#include "SampleData.h"
#include "edition/Edition.h"
#include "shell/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {

void BM_GeneratedBattle(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "orv-battle-bench";
  std::filesystem::create_directories(folder);
  const auto previous = std::filesystem::current_path();
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = folder.string();
  target.sourceDir = std::string(ORV_SOURCE_DIR) + "/tools/sample-data";
  WriteSampleTables(target);
  BattleDriverArgs args;
  args.edition = IsDeluxe ? "deluxe" : "standard";
  args.game = folder.string();
  const int code[5] = {12, 34, 56, 78, 90};
  std::copy(code, code + 5, args.code);
  args.difficulty = 2;
  args.partyLevel = 10;
  args.fullGroups = true;
  args.seed = 1;
  BattleDriver driver;
  std::string error;
  if (!driver.Start(args, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<int> turns;
  int n = 0, unfinished = 0;
  for (auto _ : state) {
    const DriverBattle b = driver.Run(n++);
    turns.push_back(b.unitTurns);
    unfinished += b.unfinished;
  }
  std::sort(turns.begin(), turns.end());
  state.counters["median_unit_turns"] = turns.empty() ? 0 : turns[turns.size() / 2];
  state.counters["unfinished"] = unfinished;
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
  FreeScenario();
  ReleasePartyState();
  FreeGameTables();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_GeneratedBattle)->Unit(benchmark::kMicrosecond);

}  // namespace
