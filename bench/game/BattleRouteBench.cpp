// Routes on the battle grid as the battle asks for them, without the task
// switches around them: one step towards a target (a unit's move on its
// turn) and a whole route, on fields of scattered obstacles with ten units
// standing on them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "battle/field/BattleGrid.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "engine/common/PathFinder.h"

namespace {

constexpr int Fields = 64;
constexpr int UnitsOnField = 10;
constexpr int ObstaclePercent = 12;

struct Field {
  std::uint8_t terrain[GridCells];
  std::uint8_t occupancy[GridCells];
  int units[UnitsOnField];
};

std::vector<Field> MakeFields() {
  std::mt19937 draw(20261215);
  std::vector<Field> fields(Fields);
  for (Field& f : fields) {
    for (int cell = 0; cell < GridCells; ++cell) {
      f.terrain[cell] = static_cast<int>(draw() % 100) < ObstaclePercent ? TerrainSmallObstacle : TerrainFree;
      f.occupancy[cell] = CellUnoccupied;
    }
    for (int k = 0; k < UnitsOnField; ++k) {
      int cell = 0;
      do cell = static_cast<int>(draw() % GridCells);
      while (f.terrain[cell] != TerrainFree || f.occupancy[cell] != CellUnoccupied);
      f.occupancy[cell] = static_cast<std::uint8_t>(k);
      f.units[k] = cell;
    }
  }
  return fields;
}

// Every unit routes to the one across from it (unit k to unit k + 5).
void Routes(benchmark::State& state, int stepLimit) {
  const std::vector<Field> fields = MakeFields();
  std::vector<GridPath> finders(Fields);
  for (int i = 0; i < Fields; ++i)
    SetupGridPath(finders[static_cast<std::size_t>(i)], GridSide, GridSide, GroundBlockingTiles, BlockingTileCount,
                  fields[static_cast<std::size_t>(i)].terrain, fields[static_cast<std::size_t>(i)].occupancy);
  int n = 0;
  long routes = 0;
  for (auto _ : state) {
    const Field& f = fields[static_cast<std::size_t>(n % Fields)];
    GridPath& finder = finders[static_cast<std::size_t>(n++ % Fields)];
    for (int k = 0; k < UnitsOnField; ++k) {
      const int from = f.units[k], to = f.units[(k + UnitsOnField / 2) % UnitsOnField];
      benchmark::DoNotOptimize(FindGridPath(finder, CellColumn(from), CellRow(from), CellColumn(to), CellRow(to),
                                            stepLimit, nullptr, k % 2));
    }
    routes += UnitsOnField;
  }
  state.counters["routes_per_s"] = benchmark::Counter(static_cast<double>(routes), benchmark::Counter::kIsRate);
}

void BM_BattleRouteOneStep(benchmark::State& state) { Routes(state, 1); }
BENCHMARK(BM_BattleRouteOneStep)->Unit(benchmark::kMicrosecond);

void BM_BattleRouteWhole(benchmark::State& state) { Routes(state, 0); }
BENCHMARK(BM_BattleRouteWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
