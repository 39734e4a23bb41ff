#pragma once
// The display set-up the battle field's golden frames share: the field test
// scenario with a fresh battle state at the slowest animation, the picture
// cells of the field and of the three unit kinds, the world map of forest
// round the party, and goldens named by edition under one folder. With the
// battle panels, the HUD shows the group on top and the party below, and
// the command input waits for the test's own input.

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleCells.h"
#include "battle/BattleStage.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "ui/hud/FieldHud.h"
#include "support/ToolkitTestKit.h"
#include "world/state/Unit.h"

// The field's cells and the figures of the three unit kinds.
inline std::vector<int> BattleFieldCells() {
  std::vector<int> cells = battle_cells::BattleCells();
  battle_stage::AddKindFigures(cells);
  return cells;
}

class BattleGoldenTest : public FieldScenario {
 protected:
  // `folder`: the goldens' folder in the source tree.
  BattleGoldenTest(std::string folder, bool battlePanels) : folder_(std::move(folder)), panels_(battlePanels) {}

  void SetUp() override {
    FieldScenario::SetUp();
    g_GameHeader.battlefieldSkip = 0;
    g_GameHeader.options.animationSpeed = 1;
    // A battle fought earlier in the process leaves its input stopped.
    g_CommandInput = CommandInputState{};
    if (panels_) {
      SetCommandInputAutopilot(0);
      SetHudModeA2();
      SetHudModeB3();
    }
  }
  void TearDown() override {
    KillAllTasks();
    DestroyBattlefieldSprites();
    DestroyUnitSprites();
    ResetBattleState();
    if (panels_) {
      SetHudModeA1();
      SetHudModeB3();
    }
    FieldScenario::TearDown();
  }

  // Every task, widget, caption, marker and sprite goes, while the display
  // is still there.
  static void ClearField() {
    KillAllTasks();
    ReleaseInputWidgets();
    HideHudCaption();
    HideMemberMarker();
    HidePickMarker();
    DestroyBattlefieldSprites();
    DestroyUnitSprites();
  }

  // The world map all forest (tile 20), the party at (10, 9).
  static void ForestWorld() {
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) g_World.At(x, y).tile = 20;
    g_SceneBlock.worldX = 10;
    g_SceneBlock.worldY = 9;
  }

  // A unit of 50 hit points with a name and no target.
  static BattleUnit* PutNamedUnit(UnitRecord& r, int slot, int kind, int column, int row, int facing,
                                  const char* name) {
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.working[ValMaxHp] = r.working[ValHp] = 50;
    BattleUnit* u = battle_stage::PutUnit(r, slot, kind, column, row, facing);
    u->target = NoSlot;
    return u;
  }

  // The display against the golden "<edition>-<name>".
  void Expect(toolkit::ToolkitDisplay& display, const std::string& name) const {
    ExpectGolden(folder_, std::string(IsDeluxe ? "deluxe" : "standard") + "-" + name, display.RenderRgb());
  }

 private:
  std::string folder_;
  bool panels_;
};
