// One field step on the world map, alone and with the render and present of
// its frame, as a fraction of the 1/60 s frame budget (the "budget" counter;
// target at most 0.25 on one core).

#include <benchmark/benchmark.h>

#include <time.h>

#include <filesystem>
#include <string>

#include "SampleGameFolder.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "ui/hud/FieldHud.h"
#include "field/view/FieldView.h"
#include "world/maps/WorldTiles.h"
#include "world/records/TerrainCodes.h"
#include "world/tables/CharaTable.h"

#include "world/state/SceneWords.h"
#include "field/main/FieldMain.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"

namespace {

// (<chrono> does not build under the CP932 execution character set.)
double NowSeconds() {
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
  const double start = NowSeconds();
  for (auto _ : state) {
    FieldInputBlock input{0, 1, static_cast<std::uint8_t>(step++ % 2 == 0 ? CodeEast : CodeWest), 0};
    benchmark::DoNotOptimize(FieldStep(&input, &busy));
  }
  const double seconds = NowSeconds() - start;
  // The share of one 1/60 s frame that a step takes.
  state.counters["budget"] = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) * 60.0 : 0.0;
  g_World = WorldRecord{};
}
BENCHMARK(BM_FieldStep);

// One field step with the render and present of its frame: the world map
// gliding (the movement speed at its slowest, so nearly every frame is in a
// glide), the party figure, full marker lists and the status display's tasks
// with five members over the sample pictures.
void BM_FieldStepAndFrame(benchmark::State& state) {
  SampleGameFolder folder("orv-bench-field-frame");
  SampleTarget pictures;
  pictures.deluxe = IsDeluxe;
  pictures.out = std::filesystem::current_path().string();
  pictures.sourceDir = std::string(ORV_SOURCE_DIR) + "/tools/sample-data";
  WriteSampleGraphics(pictures);
  Screen screen;
  StartUpDisplay(screen);
  KillAllTasks();
  ResetTaskScheduler();
  AllocCharaTable();

  Calendar();
  g_GameHeader.options.movementSpeed = 1;
  g_World = WorldRecord{};
  g_World.width = g_World.height = 200;
  g_World.cellCount = 200 * 200;
  g_World.cells.assign(200 * 200, WorldCell{TerrainPlain, TerrainPlain, 0, 0});
  // Coast, forest, hills and mountains in stripes, so that every cell kind
  // of the layer is on screen.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      static constexpr int kCodes[] = {TerrainSea, TerrainPlain, TerrainForest, TerrainHills, TerrainMountains, TerrainPlain};
      WorldCell& c = g_World.At(x, y);
      c.terrain = c.shown = kCodes[(x / 3 + y / 4) % 6];
    }
  g_ScenarioHeader = ScenarioHeader{};
  ComputeTileGraphics();
  g_SceneBlock = SceneBlock{};
  LocationKind = CurrentScene = LocationWorldMap;
  g_SceneBlock.worldX = 100;
  g_SceneBlock.worldY = 100;
  for (int i = 0; i < 24; ++i)
    SetMarker(MarkerListA, i, 90 + i % 22, 95 + i / 22 * 8, GetCharaUnit(i % 5), i % 4, i % 2);
  SetMarker(MarkerListB, ReturnMarkerKey, 101, 101, GetCharaUnit(0), 3, 1);
  SetMarker(MarkerListB, ReturnPointMarkerKey, 99, 99, GetCharaUnit(0), 3, 1);
  SetMarker(MarkerListC, QuestTownMarkerKey, 100, 102, GetCharaUnit(0), 3, 1);
  // Five members for the status display's panels.
  for (int slot = 0; slot < 5; ++slot) PartyAdd(slot, slot);
  CenterFieldView();
  StartFieldViewTask();
  StartHudTaskA();
  StartHudTaskB();
  SetHudModeA1();
  SetHudModeB3();
  RunTasks();
  PresentFrame();

  std::int32_t busy = 0;
  int step = 0;
  const double start = NowSeconds();
  for (auto _ : state) {
    FieldInputBlock input{0, 1, static_cast<std::uint8_t>(step++ % 2 == 0 ? CodeEast : CodeWest), 0};
    benchmark::DoNotOptimize(FieldStep(&input, &busy));
    RunTasks();
    PresentFrame();
  }
  const double seconds = NowSeconds() - start;
  state.counters["budget"] = state.iterations() > 0 ? seconds / static_cast<double>(state.iterations()) * 60.0 : 0.0;
  StopFieldView();
  EndHudPanels();
  RunTasks();
  KillAllTasks();
  for (int list = 0; list < MarkerListCount; ++list) ClearMarkers(list);
  FreeCharaTable();
  ShutDownDisplay();
  g_World = WorldRecord{};
  g_ScenarioHeader = ScenarioHeader{};
}
BENCHMARK(BM_FieldStepAndFrame);

}  // namespace
