// The whole new-game sequence on the sample data set for a table of
// scenario codes and difficulties, and the steps that make the cast, the
// keys and the items alone (to be set against the whole).

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleGameFolder.h"
#include "edition/Edition.h"
#include "world/records/GameHeader.h"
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

constexpr std::uint8_t kNewGameCodes[][5] = {
    {12, 34, 56, 78, 90}, {1, 2, 3, 4, 5}, {99, 0, 42, 17, 63}, {50, 50, 50, 50, 50}, {7, 77, 21, 8, 33},
};


void NewGameSequenceBench(benchmark::State& state) {
  SampleGameFolder game("orv-bench-newgame");
  const auto& code = kNewGameCodes[state.range(0)];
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

// The spread of one new game's CPU time over many scenario codes: a few
// codes remake their dungeons many times over, so the tail matters as much
// as the middle. One pass makes 250 games; the counters give the mean, the
// median, the 99th percentile and the worst game in milliseconds.
constexpr int kSweepCodes = 250;

std::array<std::uint8_t, 5> SweepCode(int i) {
  // The slowest code seen so far first, then a fixed spread of codes.
  if (i == 0) return {7, 81, 0, 79, 66};
  std::uint32_t x = 2463534242u + static_cast<std::uint32_t>(i) * 2654435761u;
  std::array<std::uint8_t, 5> code{};
  for (auto& c : code) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<std::uint8_t>(x % 100);
  }
  return code;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void NewGameCodeSweep(benchmark::State& state) {
  SampleGameFolder game("orv-bench-newgame-sweep");
  const int difficulty = static_cast<int>(state.range(0));
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (int i = 0; i < kSweepCodes; ++i) {
      const auto code = SweepCode(i);
      std::memcpy(g_GameHeader.scenarioCode, code.data(), 5);
      const double start = ThreadCpuMs();
      RollScenarioDice();
      benchmark::DoNotOptimize(StartNewGame(difficulty));
      ms.push_back(ThreadCpuMs() - start);
    }
  }
  std::sort(ms.begin(), ms.end());
  double sum = 0;
  for (const double v : ms) sum += v;
  const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
  state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
}

BENCHMARK(NewGameCodeSweep)->DenseRange(1, 3)->ArgName("difficulty")->Iterations(1)->Unit(benchmark::kMillisecond);

// The cast, key and item steps of one scenario, run again and again from
// the same sites and the same generator state.
void CastKeysAndItemsBench(benchmark::State& state) {
  SampleGameFolder game("orv-bench-newgame");
  const int difficulty = static_cast<int>(state.range(1));
  std::memcpy(g_GameHeader.scenarioCode, kNewGameCodes[state.range(0)], 5);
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
