// One field step on the world map, as a fraction of the 1/60 s frame
// budget (the "budget" counter; target at most 0.25 on one core).

#include <benchmark/benchmark.h>

#include <time.h>

#include "engine/program/SceneWords.h"
#include "field/main/FieldMain.h"
#include "shell/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"

namespace {

// (<chrono> does not build under the CP932 execution character set.)
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_FieldStep(benchmark::State& state) {
  ResetGameHeader();
  Calendar();
  g_World = WorldRecord{};
  g_World.width = g_World.height = 200;
  g_World.cellCount = 200 * 200;
  g_World.cells.assign(200 * 200, WorldCell{32, 32, 0, 1});
  g_ScenarioHeader = ScenarioHeader{};
  g_SceneBlock = SceneBlock{};
  LocationKind = CurrentScene = LocationWorldMap;
  g_SceneBlock.worldX = 100;
  g_SceneBlock.worldY = 100;
  std::int32_t busy = 0;
  int step = 0;
  const double start = Now();
  for (auto _ : state) {
    FieldInputBlock input{0, 1, static_cast<std::uint8_t>(step++ % 2 == 0 ? CodeEast : CodeWest), 0};
    benchmark::DoNotOptimize(FieldStep(&input, &busy));
  }
  const double seconds = Now() - start;
  // The share of one 1/60 s frame that a step takes.
  state.counters["budget"] = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) * 60.0 : 0.0;
  g_World = WorldRecord{};
}
BENCHMARK(BM_FieldStep);

}  // namespace
