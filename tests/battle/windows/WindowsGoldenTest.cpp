// Golden frames of the meeting menu and of the two in-battle windows over
// the battle field, in the edition's default control mode.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/BattleGoldenDisplay.h"
#include "battle/input/CommandInput.h"
#include "battle/input/InputWidgets.h"
#include "battle/meeting/MeetGroup.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "battle/windows/BattleWindowRequests.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "ui/hud/FieldHud.h"
#include "support/ToolkitTestKit.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;
using battle_stage::Kinds;

// The display is built from this list, so a cell that the windows draw has to be in it: the
// battlefield's own cells come first, then the windows' runs and the message window's cells are
// appended.
std::vector<int> WindowScreenCells() {
  std::vector<int> cells = BattleFieldCells();
  battle_cells::AddRun(cells, 2867, 37);  // buttons and menu rows
  battle_cells::AddRun(cells, 2925, 3);   // the caption bar
  battle_cells::AddRun(cells, 2916, 2);   // the title
  for (int c : toolkit::MessageWindowCells()) cells.push_back(c);
  return cells;
}

class WindowsGoldenTest : public BattleGoldenTest {
 protected:
  WindowsGoldenTest() : BattleGoldenTest("tests/battle/windows/golden", true) {}
  UnitRecord records[3]{};

  // The base sets up first, then the 200 item rows are zeroed and filled so that each row number
  // equals its index. Row 0 is named 火球 and rows 1 to 199 薬草, so a name drawn in a window tells a
  // spell row from an item row.
  void SetUp() override {
    BattleGoldenTest::SetUp();
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(DefaultControlMode);
    AllocItemTable(&Items, 200);
    for (int i = 0; i < 200; ++i) {
      ItemRecord& r = Items.Rows[i];
      std::memset(&r, 0, sizeof r);
      r.RowNumber = static_cast<std::uint16_t>(i);
      r.ScrollFlag = 2;
      std::snprintf(r.Name, sizeof r.Name, "%s", i == 0 ? "火球" : "薬草");
    }
    SetPlaceContext(4);
  }
  void TearDown() override {
    FreeItemTable(&Items);
    SetPlaceContext(0);
    BattleGoldenTest::TearDown();
  }
  static void Clear() { ClearField(); }
  // The windows stand over the hidden field, as the command input opens them.
  static void HideField() {
    HideAllUnitSprites();
    HideBattlefield();
    SetHudModeA1();
    SetHudModeB4();
  }
  // The arrays run in parallel: index 2 is エルフ in slot 5 at 7, 3, put with a 3 where the other two
  // get 1. The slot lists are built once the units are in their slots.
  void Stage() {
    const char* names[3] = {"アレン", "ベル", "エルフ"};
    const int slots[3] = {0, 1, 5};
    const int cells[3][2] = {{7, 9}, {9, 10}, {7, 3}};
    for (int i = 0; i < 3; ++i)
      PutNamedUnit(records[i], slots[i], Kinds[i], cells[i][0], cells[i][1], i == 2 ? 3 : 1, names[i]);
    BuildPresentSlotLists();
    ForestWorld();
    battle_stage::StageField(LocationWorldMap);
  }
  // 96 is the key code of keypad 0, so digit 3 sends 99. Press and release go in separate frames,
  // and three more pass before the next digit so that the menu can react.
  static void Keys(ToolkitFrames& frames, std::initializer_list<int> digits) {
    for (int d : digits) {
      frames.Frame({events::KeyDown(96 + d)});
      frames.Frame({events::KeyUp(96 + d)});
      frames.Frames(3);
    }
  }
};

TEST_F(WindowsGoldenTest, MeetingMenuBelongingsAndCastWindow) {
  ToolkitDisplay display(WindowScreenCells());
  ToolkitFrames frames;
  Stage();
  // The meeting's menu: a met character with no liking for the party says
  // nothing first.
  MeetingBlock block{};
  StartMeetGroup(&block);
  frames.Frames(4);
  Expect(display, "meeting-menu");
  Clear();

  Stage();
  UnitRecord& m = records[0];
  // -1 marks an empty slot; 0 cannot, because it is a valid row number, the one slot16[0] gets
  // below.
  for (std::int32_t& s : m.slot16) s = -1;
  for (std::int32_t& s : m.slot32) s = -1;
  std::uint32_t mask = (1u << 23) | (1u << 24);
  std::memcpy(m.templ + tpl::WeaponCategories, &mask, 4);
  m.slot16[0] = 0;
  // slot16[0] holds a row number directly, while slot32 holds the serial of an instance, here one
  // made from row 1, a 薬草.
  m.slot32[1] = CreateItemInstance(6, 1, 16, 0);
  // The digits sent by Keys need keyboard control, so this replaces the mode from SetUp for the
  // two windows; the meeting menu was captured before it.
  g_GameHeader.options.controlMode = 1;

  HideField();
  BelongingsCheckRequest check;
  check.member = &m;
  StartBelongingsCheck(&check);
  frames.Frames(3);
  Keys(frames, {3, 2});
  Expect(display, "belongings");
  Clear();

  // Clear took the last scene down, so the field is staged anew; m still refers to the fixture's
  // own record.
  Stage();
  HideField();
  SpellItemRequest cast;
  cast.member = &m;
  StartSpellItemSelect(&cast);
  frames.Frames(3);
  Keys(frames, {1});
  Expect(display, "cast-window");
  Clear();
}

}  // namespace
