// The whole new-game sequence on the sample data set for a table of
// scenario codes and difficulties, and the steps that make the cast, the
// keys and the items alone (to be set against the whole).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "SampleGameFolder.h"
#include "edition/Edition.h"
#include "shell/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/gen/NewGameSteps.h"
#include "world/gen/items/DistributeItems.h"
#include "world/gen/keys/PlaceKeys.h"
#include "world/items/ItemContainers.h"
#include "world/keys/KeyTable.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {

constexpr std::uint8_t kCodes[][5] = {
    {12, 34, 56, 78, 90}, {1, 2, 3, 4, 5}, {99, 0, 42, 17, 63}, {50, 50, 50, 50, 50}, {7, 77, 21, 8, 33},
};


void NewGameSequenceBench(benchmark::State& state) {
  SampleGameFolder game("orv-bench-newgame");
  const auto& code = kCodes[state.range(0)];
  const int difficulty = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    RollScenarioDice();
    benchmark::DoNotOptimize(StartNewGame(difficulty));
  }
}

BENCHMARK(NewGameSequenceBench)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 3}})
    ->ArgNames({"code", "difficulty"})
    ->Unit(benchmark::kMillisecond);

// The cast, key and item steps of one scenario, run again and again from
// the same sites and the same generator state.
void CastKeysAndItemsBench(benchmark::State& state) {
  SampleGameFolder game("orv-bench-newgame");
  const int difficulty = static_cast<int>(state.range(1));
  std::memcpy(g_GameHeader.scenarioCode, kCodes[state.range(0)], 5);
  RollScenarioDice();
  StartNewGame(difficulty);
  const ScenarioHeader sites = g_ScenarioHeader;
  const std::uint32_t seed = RandomState();
  for (auto _ : state) {
    state.PauseTiming();
    g_ScenarioHeader = sites;
    SeedRandom(seed);
    state.ResumeTiming();
    ResetKeyTable();
    ResetItems();
    SetupRosterStep(difficulty);
    PlaceKeys();
    DistributeItems();
  }
}

BENCHMARK(CastKeysAndItemsBench)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {3}})
    ->ArgNames({"code", "difficulty"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
