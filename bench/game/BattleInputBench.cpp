// The paused battle's busiest frame: the field with ten units, ten command
// buttons, ten sub-buttons, five digit markers, three cell highlights, the
// 30-cell cross, the caption bar and a speech bubble, rendered and presented
// against three copies of a 1024 x 768 x 2-byte frame in the same run
// (target: at most 4 times); and a frame of the command input task with
// nothing to do (the pause button waiting while the turns run, a menu open
// with nothing pressed) against that frame (target: under 1 %).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "ScreenBenchKit.h"
#include "battle/BattleStage.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "battle/lines/BattleLines.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "ui/pictures/PictureIds.h"
#include "world/records/WorldRecord.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

using screen_bench::CopyThreeFrames;
using screen_bench::FrameBytes;
using screen_bench::Now;

void AddRun(std::vector<int>& cells, int first, int count) {
  for (int i = 0; i < count; ++i)
    if (EditionCell(first + i) >= 0) cells.push_back(EditionCell(first + i));
}

std::vector<int> SceneCells() {
  std::vector<int> cells;
  AddRun(cells, 2107, 34);    // the world backdrop by day
  AddRun(cells, 2419, 136);   // obstacles
  AddRun(cells, 1426, 640);   // cell pictures
  AddRun(cells, 2867, 37);    // buttons
  AddRun(cells, 2925, 3);     // caption bar
  AddRun(cells, 3096, 54);    // sub-buttons
  AddRun(cells, 3477, 117);   // shadows
  AddRun(cells, 0, 9);        // message window
  AddRun(cells, 38471, 16);   // next cursors
  std::vector<int> figures;
  battle_stage::AddKindFigures(figures);
  for (int cell : figures) AddRun(cells, cell, 1);
  return cells;
}

// The paused battle on the world map, every widget showing.
class PausedBattle {
 public:
  PausedBattle() : folder_("orv-bench-input", SceneCells()) {
    AllocCharaTable();
    ResetTaskScheduler();
    ResetBattleState();
    StageField();
    StageWidgets();
    PresentFrame();
  }
  ~PausedBattle() {
    KillAllTasks();
    ReleaseInputWidgets();
    HideHudCaption();
    DestroyBattlefieldSprites();
    DestroyUnitSprites();
    ResetBattleState();
    FreeCharaTable();
    g_World = WorldRecord{};
  }
  PausedBattle(const PausedBattle&) = delete;
  PausedBattle& operator=(const PausedBattle&) = delete;

  Screen& screen() { return folder_.screen(); }

 private:
  void StageField() {
    g_World = WorldRecord{};
    g_World.width = g_World.height = 20;
    g_World.cellCount = 400;
    g_World.cells.assign(400, WorldCell{32, 32, 0, 20});
    g_SceneBlock.worldX = 10;
    g_SceneBlock.worldY = 9;
    for (int k = 0; k < 10; ++k) {
      std::snprintf(records_[k].name, sizeof records_[k].name, "unit%d", k);
      battle_stage::PutUnit(records_[k], k, battle_stage::Kinds[k % 3], 3 + (k % 5) * 2,
                            k < FirstGroupSlot ? 12 : 3, k < FirstGroupSlot ? 1 : 3);
    }
    BuildPresentSlotLists();
    battle_stage::StageField(LocationWorldMap);
  }

  void StageWidgets() {
    ResetInputWidgets();
    const char* labels[10] = {"個別", "攻撃", "防御", "撤退", "魔法", "移動", "防衛", "持替", "道具", "取消"};
    for (int row = 0; row < 10; ++row)
      SetUpCommandButton(row, row == 0 ? LookTitle : LookNormal, row == 0 ? NoShortcut : row, 0, labels[row], 0);
    ShowPanelAt(600, 250);
    for (int i = 0; i < 10; ++i) SetUpSubButton(i, i, 0);
    PlaceSubButtonPanel(10, 0);
    for (int i = 0; i < 5; ++i) SetUpUnitMarker(i, LookNormal, i + 1, FirstGroupSlot + i);
    MarkCellCursor(0, 5 * 16 + 5);
    MarkCellTarget(1, Unit(0)->cell);
    MarkCellDestination(2, 6 * 16 + 9);
    ShowCellCross(Unit(0)->cell);
    ShowHudCaption("ユニット０への命令は？", 0);
    // A speech bubble over the second member's panel.
    speaker_.templ[tpl::Speech] = 0;
    g_BattleLineRequest = BattleLineRequest{};
    g_BattleLineRequest.code = 17;
    g_BattleLineRequest.speaker = &speaker_;
    g_BattleLineRequest.position = 1;
    g_BattleLineRequest.running = 1;
    StartTask([](std::uintptr_t) { SayBattleLine(&g_BattleLineRequest); }, 0);
    for (int i = 0; i < 4; ++i) RunTasks();
  }

  screen_bench::ScreenFolder folder_;
  UnitRecord records_[10]{};
  UnitRecord speaker_{};
};

void BM_PausedBattleBusiestFrame(benchmark::State& state) {
  PausedBattle battle;
  std::vector<std::uint8_t> a(FrameBytes, 1), b(FrameBytes, 2);
  double frameTime = 0, copyTime = 0;
  for (auto _ : state) {
    const double t0 = Now();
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
}
BENCHMARK(BM_PausedBattleBusiestFrame)->Unit(benchmark::kMicrosecond);

// One pass of the tasks with the command input idle: range 0 the pause
// button waiting while the turns run, range 1 the main menu open with nothing
// pressed; against the busiest frame measured in the same run.
void BM_IdleCommandInputFrame(benchmark::State& state) {
  PausedBattle battle;
  KillAllTasks();
  ResetInputWidgets();
  g_GameHeader.options.controlMode = 2;
  g_CommandInput = CommandInputState{};
  StartTask(
      [](std::uintptr_t mode) {
        for (;;) RunInputMode(static_cast<int>(mode));
      },
      static_cast<std::uintptr_t>(state.range(0) == 0 ? ModePauseButton : ModeMainMenu));
  PollInput();
  RunTasks();
  double frameTime = 0;
  for (int i = 0; i < 20; ++i) {
    const double t0 = Now();
    PresentFrame();
    frameTime += Now() - t0;
  }
  frameTime /= 20;
  double taskTime = 0;
  std::int64_t passes = 0;
  for (auto _ : state) {
    const double t0 = Now();
    PollInput();
    RunTasks();
    taskTime += Now() - t0;
    ++passes;
  }
  state.counters["percent_of_frame"] = 100.0 * (taskTime / static_cast<double>(passes > 0 ? passes : 1)) / frameTime;
}
BENCHMARK(BM_IdleCommandInputFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
