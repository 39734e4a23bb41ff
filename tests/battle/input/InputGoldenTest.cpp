// Golden frames of the order menus over the battle field: the main menu in
// every control mode of the edition, the pop-up panel, the one-unit menu
// with its cross and member marker, the cell choice and the withdrawal
// compass.

#include <string>
#include <vector>

#include "battle/BattleGoldenDisplay.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "ui/hud/FieldHud.h"
#include "ui/common/GridTables.h"
#include "support/ToolkitTestKit.h"
#include "world/state/Unit.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;

using battle_stage::Kinds;

std::vector<int> InputScreenCells() {
  std::vector<int> cells = BattleFieldCells();
  battle_cells::AddRun(cells, 1426, 640);  // the grid's cell pictures, five sets
  battle_cells::AddRun(cells, 2867, 37);   // buttons
  battle_cells::AddRun(cells, 2925, 3);    // the caption bar
  battle_cells::AddRun(cells, 3096, 54);   // sub-buttons
  return cells;
}

class InputGoldenTest : public BattleGoldenTest {
 protected:
  InputGoldenTest() : BattleGoldenTest("tests/battle/input/golden", true) {}
  UnitRecord records[4]{};

  static void Clear() { ClearField(); }

  void Stage() {
    PutNamedUnit(records[0], 0, Kinds[0], 7, 9, 1, "アレン");
    PutNamedUnit(records[1], 1, Kinds[1], 9, 10, 1, "ベル");
    PutNamedUnit(records[2], 5, Kinds[2], 7, 3, 3, "オーガ");
    PutNamedUnit(records[3], 6, Kinds[1], 11, 4, 3, "ゴブリン");
    BuildPresentSlotLists();
    ForestWorld();
    g_GameHeader.partOfDay = 0;
    battle_stage::StageField(LocationWorldMap);
  }

  // Runs a mode in a task until the test is done with it.
  void Open(ToolkitFrames& frames, int mode, const std::vector<std::vector<plat::Event>>& input = {},
            bool panel = false) {
    KillAllTasks();
    ResetInputWidgets();
    if (panel) ShowPanelAt(500, 300);
    HideMemberMarker();
    HidePickMarker();
    g_CommandInput.inputMode = mode;
    StartTask([](std::uintptr_t m) { RunInputMode(static_cast<int>(m)); }, static_cast<std::uintptr_t>(mode));
    frames.Frame();
    for (const auto& f : input) frames.Frame(f);
    frames.Frame();
  }

};

TEST_F(InputGoldenTest, Menus) {
  ToolkitDisplay display(InputScreenCells());
  ToolkitFrames frames;
  Stage();

  // The main menu in every control mode, with a row under the mouse.
  const GridPoint row2{32 + 96 * 2 + 10, 626};
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(mode);
    Open(frames, ModeMainMenu, {{events::MoveTo(row2.x, row2.y)}});
    Expect(display, "main-menu-mode" + std::to_string(mode));
  }

  // The pop-up panel opened by a right click on the field.
  g_GameHeader.options.controlMode = 0;
  Open(frames, ModeMainMenu,
       {{events::MoveTo(600, 420)}, {events::Press(2, 600, 420)}, {events::Release(2, 600, 420)},
        {events::MoveTo(610, 420 + 23 + 8)}});
  Expect(display, "popup");

  // The one-unit menu: cross, target cell, member marker and, with the mouse,
  // the panel beside the unit.
  const int control = IsDeluxe ? 2 : 0;
  g_GameHeader.options.controlMode = static_cast<std::uint8_t>(control);
  g_CommandInput.unitPos = 0;
  Open(frames, ModeUnitOrder);
  Expect(display, "unit-menu");
  if (IsStandard) {
    // By keys: digits on the buttons and beside the units, no panel.
    g_GameHeader.options.controlMode = 1;
    Open(frames, ModeUnitOrder);
    Expect(display, "unit-menu-mode1");
  }

  // The cell choice by keys, two rows down and one right.
  g_GameHeader.options.controlMode = 1;
  Open(frames, ModeUnitMove,
       {{events::KeyDown(98)}, {events::KeyUp(98)}, {events::KeyDown(98)}, {events::KeyUp(98)},
        {events::KeyDown(102)}, {events::KeyUp(102)}});
  Expect(display, "cell-choice");

  // The withdrawal compass with the south exit closed, opened on アレン's
  // figure: it stands above the figure, the pointer on its east button.
  g_GameHeader.options.controlMode = 0;
  g_BattleGrid.exits[ExitSouth] = 0;
  Open(frames, ModeAllWithdraw, {{events::MoveTo(545, 286)}}, true);
  Expect(display, "withdraw-compass");
  Clear();
}

}  // namespace
