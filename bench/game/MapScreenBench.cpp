// The map screen over a full 80 x 80 world: opening it (the picture of 6,400
// pieces, the place list, the markers and the 64 block sprites, up to its
// first presented frame) against one frame of 1/60 s (target: under 1); and
// its steady frame with a region highlighted, rendered and presented,
// against three copies of a 1024 x 768 x 2-byte frame in the same run
// (target: at most the display benchmark's busy frame).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ScreenBenchKit.h"
#include "camp/map/MapScreen.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "world/state/SceneWords.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/RowDrawers.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {

using screen_bench::CopyThreeFrames;
using screen_bench::FrameBytes;
using screen_bench::FrameNanoseconds;
using screen_bench::Now;

std::vector<int> MapCells() {
  std::vector<int> cells;
  const auto add = [&cells](int first, int last) {
    for (int c = first; c <= last; ++c)
      if (EditionCell(c) >= 0) cells.push_back(EditionCell(c));
  };
  add(53, 61);      // colours
  add(2867, 2903);  // list frames and page buttons
  add(2919, 2919);  // title
  add(3006, 3014);  // markers
  return cells;
}

// A world in bands of every terrain, 64 explored blocks in 16 regions, ten
// visited towns and seven visited dungeons.
void StageWorld() {
  g_World = WorldRecord{};
  g_World.width = g_World.height = 80;
  g_World.cellCount = 6400;
  std::strcpy(g_World.name, "Benchland");
  g_World.cells.assign(6400, WorldCell{});
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 80; ++x) g_World.At(x, y).terrain = TerrainSea + (x / 5 + y / 7) % 7;
  g_World.blocksPerRow = 8;
  g_World.blocks.assign(64, RegionBlock{1, 0, 0, 0, 0});
  for (int b = 0; b < 64; ++b) g_World.blocks[static_cast<std::size_t>(b)].nameIndex = b / 4;
  for (int r = 0; r < 16; ++r) std::snprintf(g_World.regionNames[r], RegionNameSize, "Region %d", r);
  g_ScenarioHeader.townCount = 10;
  g_ScenarioHeader.towns.assign(10, TownRecord{});
  for (int t = 0; t < 10; ++t) {
    TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
    r.x = 5 + 7 * t;
    r.y = 12;
    r.visited = 1;
    std::snprintf(r.name, sizeof r.name, "Town %d", t);
    g_World.At(r.x, r.y).terrain = TerrainTown;
  }
  g_ScenarioHeader.dungeons.assign(7, DungeonRecord{});
  for (int d = 0; d < 7; ++d) {
    DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
    r.x = 6 + 9 * d;
    r.y = 60;
    r.visited = 1;
    std::snprintf(r.name, sizeof r.name, "Cave %d", d);
    g_World.At(r.x, r.y).terrain = TerrainDungeon;
  }
  CurrentWorldIndex = 0;
  g_SceneBlock.worldX = 40;
  g_SceneBlock.worldY = 40;
}

class MapScreenStage {
 public:
  MapScreenStage() : folder_("orv-bench-map", MapCells()) {
    g_GameHeader.options.controlMode = 1;  // keyboard: the first place is selected at once
    ResetTaskScheduler();
    StageWorld();
  }
  ~MapScreenStage() {
    Close();
    g_World = WorldRecord{};
    g_ScenarioHeader = ScenarioHeader{};
  }
  MapScreenStage(const MapScreenStage&) = delete;
  MapScreenStage& operator=(const MapScreenStage&) = delete;

  // Starts the screen in mode 0 and runs it to its first presented frame.
  void Open() {
    block_ = ClearedScreenBlock();
    block_.Mode = MapModeLook;
    StartMapScreen(&block_);
    RunTasks();
    PresentFrame();
  }
  // Ends the screen: its task unwinds and removes its own sprites; the option
  // rows and the menu window live in the menu layer's slots, which a killed
  // task leaves behind, so they go here (else the next opening draws through
  // handles of sprites already gone).
  void Close() {
    KillAllTasks();
    ClearOptionRows();
    CloseMenuWindow();
    PresentFrame();
  }

 private:
  screen_bench::ScreenFolder folder_;
  ScreenTaskBlock block_{};
};

void BM_MapScreenOpening(benchmark::State& state) {
  MapScreenStage stage;
  double openTime = 0;
  for (auto _ : state) {
    const double t0 = Now();
    stage.Open();
    benchmark::ClobberMemory();
    openTime += Now() - t0;
    state.PauseTiming();
    stage.Close();
    state.ResumeTiming();
  }
  state.counters["fraction_of_a_frame"] =
      openTime / FrameNanoseconds / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}
BENCHMARK(BM_MapScreenOpening)->Unit(benchmark::kMicrosecond);

void BM_MapScreenSteadyFrame(benchmark::State& state) {
  MapScreenStage stage;
  stage.Open();
  std::vector<std::uint8_t> a(FrameBytes, 1), b(FrameBytes, 2);
  double frameTime = 0, copyTime = 0;
  for (auto _ : state) {
    const double t0 = Now();
    RunTasks();
    PresentFrame();
    benchmark::ClobberMemory();
    const double t1 = Now();
    state.PauseTiming();
    CopyThreeFrames(a, b);
    copyTime += Now() - t1;
    state.ResumeTiming();
    frameTime += t1 - t0;
  }
  state.counters["ratio_to_3_copies"] = frameTime / (copyTime > 0 ? copyTime : 1);
  stage.Close();
}
BENCHMARK(BM_MapScreenSteadyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
