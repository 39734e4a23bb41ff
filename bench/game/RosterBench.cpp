// The roster step against the whole new-game sequence on the sample set: the
// roster (with its letters, which start empty) should stay a small part of
// making a scenario.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "SampleGameFolder.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/gen/roster/Roster.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {

constexpr std::uint8_t kCode[5] = {12, 34, 56, 78, 90};


void NewGameOnSampleSet(benchmark::State& state) {
  SampleGameFolder game("orv-bench-roster");
  for (auto _ : state) {
    std::memcpy(g_GameHeader.scenarioCode, kCode, 5);
    RollScenarioDice();
    benchmark::DoNotOptimize(StartNewGame(3));
  }
}
BENCHMARK(NewGameOnSampleSet)->Unit(benchmark::kMillisecond);

// The roster made again and again over the sites of one scenario.
void SetupRosterOnSampleSet(benchmark::State& state) {
  SampleGameFolder game("orv-bench-roster");
  std::memcpy(g_GameHeader.scenarioCode, kCode, 5);
  RollScenarioDice();
  StartNewGame(3);
  for (auto _ : state) {
    SeedRandom(g_GameHeader.scenarioCode[3]);
    SetupRoster(3);
  }
}
BENCHMARK(SetupRosterOnSampleSet)->Unit(benchmark::kMillisecond);

}  // namespace
