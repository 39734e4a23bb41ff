// The battlefield generator over every walkable cell of the world map and of
// the dungeon floors of ten scenarios: the time of one field, and how often
// the crossing test made the generator try again.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "SampleGameFolder.h"
#include "battle/field/BattleGrid.h"
#include "world/records/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/gen/NewGameSteps.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

namespace {

// One row per benchmark argument: BuildBattlefieldBench copies all five bytes of the chosen row
// into the scenario code, so a row added here also needs the DenseRange at the end widened.
constexpr std::uint8_t kBattlefieldCodes[10][5] = {
    {12, 34, 56, 78, 90}, {1, 2, 3, 4, 5},     {99, 0, 42, 17, 63}, {50, 50, 50, 50, 50}, {7, 77, 21, 8, 33},
    {3, 14, 15, 92, 65},  {27, 18, 28, 18, 28}, {0, 0, 0, 0, 1},     {88, 11, 44, 22, 66}, {61, 80, 33, 98, 87},
};

// kind is the argument of BuildBattlefield, the rest goes into g_BattleGrid; index is the
// dungeon's, and 0 on the world map.
struct Place {
  int kind, index, floor, x, y;
};

// Reads g_World and g_ScenarioHeader as they stand, so the new game has to be made first.
std::vector<Place> WalkablePlaces() {
  std::vector<Place> places;
  for (int y = 0; y < g_World.height; ++y)
    for (int x = 0; x < g_World.width; ++x) {
      const int tile = g_World.At(x, y).tile;
      // Both bounds are left out with the range between them: 48 and 112 are kept, 49 and 111 are
      // not.
      if (tile < 49 || tile > 111) places.push_back({FieldKindWorld, 0, 0, x, y});
    }
  for (std::size_t d = 0; d < g_ScenarioHeader.dungeons.size(); ++d) {
    const auto& floors = g_ScenarioHeader.dungeons[d].floors;
    for (std::size_t f = 0; f < floors.size(); ++f)
      for (int y = 0; y < floors[f].head.height; ++y)
        for (int x = 0; x < floors[f].head.width; ++x) {
          // Cells lie row by row: on a floor 20 wide, x 3, y 2 is cell 43.
          const int type = floors[f].cells[static_cast<std::size_t>(x + y * floors[f].head.width)].type;
          if (type != 0 && type != 6 && type != 7 && type != 32)
            places.push_back({FieldKindDungeon, static_cast<int>(d), static_cast<int>(f), x, y});
        }
  }
  return places;
}

void BuildBattlefieldBench(benchmark::State& state) {
  SampleGameFolder game("orv-bench-battlefield");
  std::memcpy(g_GameHeader.scenarioCode, kBattlefieldCodes[state.range(0)], 5);
  RollScenarioDice();
  StartNewGame(2);
  // Gathered before the timed loop, so the scan of the maps is not measured.
  const std::vector<Place> places = WalkablePlaces();
  std::int64_t fields = 0;
  int retries = 0, mostRetries = 0;
  for (auto _ : state) {
    // One iteration is a pass over every place; the time of a single field comes from the items
    // processed.
    for (const Place& p : places) {
      g_BattleGrid.placeIndex = p.index;
      g_BattleGrid.floor = p.floor;
      g_BattleGrid.mapX = p.x;
      g_BattleGrid.mapY = p.y;
      benchmark::DoNotOptimize(BuildBattlefield(p.kind));
      // Read after each build, before the next field replaces the count.
      retries += LastBattlefieldRetries();
      mostRetries = std::max(mostRetries, LastBattlefieldRetries());
    }
    fields += static_cast<std::int64_t>(places.size());
  }
  state.SetItemsProcessed(fields);
  // Places in one pass, while the local sum covers all passes: 1,000 places over 3 iterations with
  // 600 retries give 1,000 here and 0.2 retries per field.
  state.counters["fields"] = static_cast<double>(places.size());
  state.counters["retries_per_field"] = fields > 0 ? static_cast<double>(retries) / static_cast<double>(fields) : 0;
  state.counters["most_retries"] = mostRetries;
}

BENCHMARK(BuildBattlefieldBench)->DenseRange(0, 9)->ArgName("code")->Unit(benchmark::kMillisecond);

}  // namespace
