// The widgets' hit tests and looks in tables: hover widths, unlabelled and
// disabled buttons, held shortcuts, the pop-up panel's clamps, the cells a
// unit may enter, the button and sub-button pictures by mode and edition.

#include <string>

#include "battle/input/HitTests.h"
#include "battle/input/InputRig.h"
#include "battle/input/Pollers.h"
#include "edition/Edition.h"
#include "engine/display/CellTable.h"

namespace {

using namespace inputrig;

class InputWidgetsTest : public InputRig {
 protected:
  void Mouse(int x, int y) { frames->Frame({events::MoveTo(x, y)}); }
};

TEST_F(InputWidgetsTest, HoverWidthsFollowTheLabel) {
  struct Case {
    int control;
    bool labelled;
    int disabled;
    int dx, dy;
    int hovered;
  } cases[] = {
      // "全体命令": 8 bytes, 28 + 8 x 8 + 4 = 96 pixels wide, 28 high.
      {0, true, 0, 0, 0, 1},
      {0, true, 0, 95, 27, 1},
      {0, true, 0, 96, 10, 0},
      {0, true, 0, 10, 28, 0},
      {0, true, 0, -1, 10, 0},
      {2, true, 0, 95, 10, 1},
      {0, true, 1, 10, 10, 0},   // disabled
      // An unlabelled (unit slot) button: 28 x 28, never in keyboard-and-mouse mode.
      {0, false, 0, 27, 27, 1},
      {0, false, 0, 28, 10, 0},
      {2, false, 0, 10, 10, 0},
  };
  for (const Case& c : cases) {
    if (!IsDeluxe && c.control == 2) continue;
    SetControlMode(c.control);
    ReleaseAllCommandButtons();
    int x = 0, y = 0;
    if (c.labelled) {
      SetUpCommandButton(2, LookNormal, 2, TextNormal, "全体命令", c.disabled);
      x = 32 + 96 * 2;
      y = 616;
    } else {
      SetUpPartyUnitButton(2, LookNormal, 1, 0, c.disabled);
      x = 76;
      y = 728;
    }
    Mouse(x + c.dx, y + c.dy);
    EXPECT_EQ(IsButtonHovered(2), c.hovered) << c.control << " " << c.labelled << " " << c.dx << "," << c.dy;
    EXPECT_EQ(FindHoveredButton(), c.hovered ? 2 : FreeRow);
  }
}

TEST_F(InputWidgetsTest, ShortcutKeysAndTheLargestHeldDigit) {
  SetControlMode(1);
  for (int row = 1; row <= 5; ++row) SetUpCommandButton(row, LookNormal, row, TextNormal, "x", row == 4 ? 1 : 0);
  SetUpCommandButton(9, LookNormal, 9, TextNormal, "取消", 0);
  struct Case {
    std::vector<int> keys;
    int held;
  } cases[] = {
      {{99, 101}, 5},          // keypad 3 and 5: the row with shortcut 5
      {{'L', 'I'}, 5},         // the letters of 3 and 5
      {{'J'}, 1},
      {{'1'}, 1},              // the top-row 1, as in every menu
      {{'U'}, FreeRow},        // row 4 is disabled
      {{'U', 'K'}, 2},
      {{'9'}, 9},
      {{105}, 9},
      {{'M'}, FreeRow},        // no row has 0
  };
  for (const Case& c : cases) {
    Frame down, up;
    for (int vk : c.keys) {
      down.push_back(events::KeyDown(vk));
      up.push_back(events::KeyUp(vk));
    }
    frames->Frame(down);
    EXPECT_EQ(FindHeldShortcutButton(), c.held) << c.keys[0];
    int out = 0;
    EXPECT_EQ(PollMenuKeys(1, 9, FreeRow, &out), 0);
    EXPECT_EQ(out, c.held);
    if (c.held != FreeRow) {
      EXPECT_EQ(g_InputWidgets.buttons[c.held].look, LookHighlighted);
    }
    EXPECT_EQ(g_InputWidgets.buttons[4].look, LookNormal);  // the disabled row keeps its look
    frames->Frame(up);
    if (c.held != FreeRow) {
      EXPECT_EQ(IsButtonShortcutTriggered(c.held), 1);
      EXPECT_EQ(PollMenuKeys(1, 9, c.held, &out), 1);
      EXPECT_EQ(out, c.held);
    }
  }
}

TEST_F(InputWidgetsTest, ThePanelStaysOnScreen) {
  struct Case {
    int x, y, n, compass;
    int wantX, wantY;
  } cases[] = {
      {1020, 600, 4, 0, 950, 608 - 23 * 4},
      {1020, 600, 8, 0, 950, 608 - 23 * 8},
      {500, 100, 4, 0, 500, 128},
      {500, 300, 4, 0, 500, 300},
      {10, 100, 4, 1, 37, 128},
      {1020, 600, 4, 1, 913, 539},
      {500, 300, 4, 1, 500, 300},
  };
  for (const Case& c : cases) {
    ShowPanelAt(c.x, c.y);
    for (int i = 0; i < c.n; ++i) {
      if (c.compass) SetUpCompassSubButton(i, SubImageSouth, 0);
      else SetUpSubButton(i, SubImageAct, 0);
    }
    PlaceSubButtonPanel(c.n, c.compass);
    EXPECT_EQ(g_InputWidgets.panel.x, c.wantX) << c.x << "," << c.y << " " << c.n << " " << c.compass;
    EXPECT_EQ(g_InputWidgets.panel.y, c.wantY) << c.x << "," << c.y << " " << c.n << " " << c.compass;
    ReleaseAllSubButtons();
  }
  // The compass: south below, west and east beside, north on top.
  ShowPanelAt(500, 300);
  for (int i = 0; i < 4; ++i) SetUpCompassSubButton(i, SubImageSouth + i, i == 1 ? 1 : 0);
  PlaceSubButtonPanel(4, 1);
  struct Hit {
    int x, y, sub;
  } hits[] = {{505, 350, 0}, {505, 330, FreeRow}, {545, 325, 2}, {505, 305, 3}, {470, 325, FreeRow}};
  for (const Hit& h : hits) {
    Mouse(h.x, h.y);
    EXPECT_EQ(FindHoveredSubButton(), h.sub) << h.x << "," << h.y;
  }
  HideSubButtonPanel();
  Mouse(505, 350);
  EXPECT_EQ(FindHoveredSubButton(), FreeRow);
}

TEST_F(InputWidgetsTest, CellsAUnitMayEnter) {
  Member(0, 5, 5);
  Wall(6, 5);
  Big(8, 8);
  Wall(5, 6, TerrainWard);
  struct Case {
    int unit;
    bool flyer;
    int column, row;
    int can;
  } cases[] = {
      {0, false, 4, 5, 1},
      {0, false, 5, 5, 0},   // its own cell
      {0, false, 6, 5, 0},   // a small obstacle
      {0, false, 9, 9, 0},   // a big one
      {0, false, 8, 8, 0},
      {0, false, 5, 6, 1},   // the ward is no obstacle
      {0, true, 6, 5, 1},    // a flyer goes over
      {0, true, 5, 5, 0},    // but never onto its own cell
      {NoSlot, false, 5, 5, 1},
      {NoSlot, false, 6, 5, 0},
  };
  for (const Case& c : cases) {
    Fighter(0)->templ[tpl::Attribute] = c.flyer ? 1 : 0;
    EXPECT_EQ(CanEnterCell(c.unit, CellOf(c.column, c.row)), c.can) << c.unit << " " << c.column << "," << c.row;
  }
}

TEST_F(InputWidgetsTest, PicturesByModeAndEdition) {
  const int normal = IsDeluxe ? 2867 : 2002, title = IsDeluxe ? 2878 : 2013, hover = IsDeluxe ? 2889 : 2024;
  struct Case {
    int control, look, shortcut;
    int cell;
  } cases[] = {
      {0, LookNormal, 3, normal},    {0, LookTitle, NoShortcut, title}, {0, LookHighlighted, 3, hover},
      {1, LookNormal, 3, normal + 4}, {1, LookTitle, 0, title + 1},     {1, LookHighlighted, 9, hover + 10},
      {1, LookNormal, NoShortcut, normal},
  };
  for (const Case& c : cases) {
    SetControlMode(c.control);
    EXPECT_EQ(CommandButtonCell(c.look, c.shortcut), c.cell) << c.control << " " << int(c.look) << " " << c.shortcut;
  }
  EXPECT_EQ(EditionCell(SubButtonFirstCell + 3 * SubImageItem + SubLookDisabled), (IsDeluxe ? 3096 : 2224) + 53);
  // Highlight kinds 1-4 on tile sets 1, 2, 3 and 0.
  EXPECT_EQ(HighlightTileSet(HighlightCursor), 1);
  EXPECT_EQ(HighlightTileSet(HighlightTarget), 2);
  EXPECT_EQ(HighlightTileSet(HighlightBlocked), 3);
  EXPECT_EQ(HighlightTileSet(HighlightDestination), 0);
  EXPECT_EQ(HighlightTileSet(HighlightNone), -1);
  // The cross: the row and column but the cell.
  ShowCellCross(CellOf(3, 4));
  EXPECT_EQ(g_InputWidgets.crossCount, 30);
  for (int i = 0; i < 30; ++i) {
    const int cell = g_InputWidgets.cross[i].cell;
    EXPECT_NE(cell, CellOf(3, 4));
    EXPECT_TRUE(cell / 16 == 4 || cell % 16 == 3) << cell;
  }
}

TEST_F(InputWidgetsTest, KeyboardAndMouseModeMirrorsAHoveredUnitOntoItsButtonAndMarker) {
  if (!IsDeluxe) GTEST_SKIP() << "no keyboard-and-mouse mode";
  SetControlMode(2);
  Member(0, 7, 9);
  Member(5, 7, 3);
  Member(6, 11, 4);
  Unit(6)->eventMode = 6;
  g_CommandInput.unitPos = 0;
  // The attack target menu of unit 0, held open.
  struct Run {
    bool done = false;
  } run;
  StartTask([](std::uintptr_t a) {
    RunInputMode(ModeAttackTarget);
    reinterpret_cast<Run*>(a)->done = true;
  }, reinterpret_cast<std::uintptr_t>(&run));
  frames->Frame();
  EXPECT_FALSE(IsRowFree(2));
  EXPECT_EQ(g_InputWidgets.buttons[3].disabled, 1);  // the scene actor's row
  EXPECT_EQ(g_InputWidgets.markers[1].row, FreeRow);  // and no marker
  // The slot button itself never counts as hovered; hovering the unit
  // highlights the button and the marker.
  Mouse(76 + 5, 88 + 5);
  EXPECT_EQ(IsButtonHovered(2), 0);
  Mouse(500, 700);
  EXPECT_EQ(g_InputWidgets.buttons[2].look, LookNormal);
  const GridPoint foe = CellPoint(CellOf(7, 3));
  Mouse(foe.x, foe.y);
  EXPECT_EQ(g_InputWidgets.buttons[2].look, LookHighlighted);
  EXPECT_EQ(g_InputWidgets.markers[0].look, LookHighlighted);
  EXPECT_EQ(g_InputWidgets.highlights[CursorHighlight].kind, HighlightCursor);
  // The masked unit: cursor kind 4, the first one back to normal.
  const GridPoint actor = CellPoint(CellOf(11, 4));
  Mouse(actor.x, actor.y);
  EXPECT_EQ(g_InputWidgets.highlights[CursorHighlight].kind, HighlightDestination);
  EXPECT_EQ(g_InputWidgets.buttons[2].look, LookNormal);
  EXPECT_EQ(g_InputWidgets.markers[0].look, LookNormal);
  KillAllTasks();
  EXPECT_FALSE(run.done);
}

}  // namespace

namespace {

TEST_F(InputWidgetsTest, AControlByteBeyondTheEditionsModesReadsAsItsLastMode) {
  // Standard: 2 or more reads as the keyboard; deluxe: 3 or more as keys and mouse.
  struct Case {
    int byte, mode;
  } cases[] = {{0, 0}, {1, 1}, {2, IsDeluxe ? 2 : 1}, {3, ControlModeCount - 1}, {255, ControlModeCount - 1}};
  const std::uint8_t before = g_GameHeader.options.controlMode;
  for (const Case& c : cases) {
    SetControlMode(c.byte);
    EXPECT_EQ(InputControlMode(), c.mode) << c.byte;
  }
  g_GameHeader.options.controlMode = before;
}

}  // namespace
