// Where the withdrawal compass opens: a right click on a party member's
// figure opens the pop-up panel there, and the compass of the withdrawal
// menus then stands off that figure (above it, or below its feet at the top
// of the field), near every edge of the screen and for every figure size; a
// compass that covers no one stays at the pointer.

#include <algorithm>
#include <string>

#include "battle/input/InputRig.h"
#include "battle/sprites/UnitSprites.h"

namespace {

using namespace inputrig;

// A rectangle on the screen, right and bottom exclusive.
struct Rect {
  int left, top, right, bottom;
};

bool Meet(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Show(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// A figure's square picture stands with its ground point on the cell's
// centre: (24, 38) of 48, (40, 68) of 80, (64, 112) of 128 pixels.
Rect FigureOn(int cell, int sizeClass) {
  constexpr int Side[3] = {48, 80, 128};
  constexpr int GroundY[3] = {38, 68, 112};
  const GridPoint c = CellPoint(cell);
  const int left = c.x - Side[sizeClass] / 2, top = c.y - GroundY[sizeClass];
  return {left, top, left + Side[sizeClass], top + Side[sizeClass]};
}

// The four direction buttons (74 x 23) around the panel's point: north at
// it, west and east 37 pixels to either side one button lower, south two
// buttons lower.
Rect CompassRect() {
  const SubButtonPanel& p = g_InputWidgets.panel;
  return {p.x - 37, p.y, p.x + 111, p.y + 69};
}

class CompassPlacementTest : public InputRig {
 protected:
  void SetUp() override {
    InputRig::SetUp();
    for (int k = 0; k < 16; ++k) savedClasses_[k] = g_UnitSprites[k].sizeClass;
    SetControlMode(0);
  }
  void TearDown() override {
    for (int k = 0; k < 16; ++k) g_UnitSprites[k].sizeClass = savedClasses_[k];
    InputRig::TearDown();
  }

  BattleUnit* Figure(int k, int column, int row, int sizeClass) {
    BattleUnit* u = Member(k, column, row);
    g_UnitSprites[k].sizeClass = static_cast<std::uint8_t>(sizeClass);
    return u;
  }

  // The main menu opened by a right click at the point, then 全体命令 and
  // 撤退 with the panel still shown: the compass of the withdrawal of all.
  void OpenAllWithdrawalAt(int x, int y) {
    ASSERT_EQ(Drive(ModeMainMenu, Click(x, y, Right) + ClickRow(2)), ModeAllOrders);
    ASSERT_EQ(g_InputWidgets.panel.shown, 1);
    ASSERT_EQ(Drive(ModeAllOrders, ClickRow(3)), ModeAllWithdraw);
    ASSERT_EQ(Drive(ModeAllWithdraw, {}), NoMode);
    ASSERT_EQ(g_InputWidgets.panel.shown, 1);
  }

  static void ExpectOnScreen() {
    const SubButtonPanel& p = g_InputWidgets.panel;
    EXPECT_GE(p.x, 37);
    EXPECT_LE(p.x + 111, 1024);
    EXPECT_GE(p.y, 128);
    EXPECT_LE(p.y + 69, 608);
  }

 private:
  std::uint8_t savedClasses_[16]{};
};

TEST_F(CompassPlacementTest, ARightClickOnAMemberLeavesItsFigureInSight) {
  struct Case {
    const char* name;
    int column, row, sizeClass;
    int dx, dy;  // the click, from the cell's centre
  } cases[] = {
      {"mid-field", 7, 9, 1, 0, -20},
      {"mid-field, the feet", 7, 9, 1, 0, 8},
      {"a small figure", 7, 9, 0, 0, -10},
      {"a big figure", 7, 9, 2, 0, -40},
      {"top row: no room above", 7, 0, 1, 0, -20},
      {"top row, a big figure", 8, 0, 2, 0, -60},
      {"bottom row", 7, 15, 1, 0, -20},
      {"bottom row, a big figure", 7, 15, 2, 0, 10},
      {"left edge", 0, 8, 1, 0, -20},
      {"right edge", 15, 8, 1, 0, -20},
      {"top-left corner", 0, 0, 2, 0, -60},
      {"top-right corner", 15, 0, 1, 10, -20},
      {"bottom-left corner", 0, 15, 1, -10, -20},
      {"bottom-right corner", 15, 15, 2, 0, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const int cell = CellOf(c.column, c.row);
    Figure(0, c.column, c.row, c.sizeClass);
    Figure(1, c.column < 8 ? 14 : 1, 12, 1);  // another member, far off
    const Rect figure = FigureOn(cell, c.sizeClass);
    const int x = CellPoint(cell).x + c.dx, y = CellPoint(cell).y + c.dy;
    ASSERT_TRUE(figure.left <= x && x < figure.right && figure.top <= y && y < figure.bottom);
    OpenAllWithdrawalAt(x, y);
    EXPECT_FALSE(Meet(CompassRect(), figure)) << Show(CompassRect()) << " over " << Show(figure);
    ExpectOnScreen();
    // It moves up or down only: the x is the pointer's, kept on screen.
    EXPECT_EQ(g_InputWidgets.panel.x, std::min(std::max(x, 37), 1024 - 111));
  }
}

TEST_F(CompassPlacementTest, ACompassThatCoversNoOneStaysAtThePointer) {
  struct Case {
    const char* name;
    int x, y;
    int wantX, wantY;
  } cases[] = {
      {"open field", 200, 300, 200, 300},
      {"beside the figure", 620, 370, 620, 370},
      // The main menu's list of four already lifted it to 608 - 4 x 23.
      {"at the bottom, kept on screen", 900, 600, 900, 516},
      {"at the top right, kept on screen", 1000, 140, 913, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Figure(0, 7, 9, 1);
    Figure(1, 2, 11, 0);
    OpenAllWithdrawalAt(c.x, c.y);
    EXPECT_EQ(g_InputWidgets.panel.x, c.wantX);
    EXPECT_EQ(g_InputWidgets.panel.y, c.wantY);
  }
}

TEST_F(CompassPlacementTest, TheWithdrawalOfAllLeavesEveryMemberInSight) {
  // Two members one above the other: the compass opened on the lower one
  // may not go up onto the upper one; it goes below the lower one's feet.
  Figure(0, 7, 6, 1);
  Figure(1, 7, 9, 1);
  const Rect upper = FigureOn(CellOf(7, 6), 1), lower = FigureOn(CellOf(7, 9), 1);
  OpenAllWithdrawalAt(CellPoint(CellOf(7, 9)).x, CellPoint(CellOf(7, 9)).y - 20);
  EXPECT_FALSE(Meet(CompassRect(), upper)) << Show(CompassRect()) << " over " << Show(upper);
  EXPECT_FALSE(Meet(CompassRect(), lower)) << Show(CompassRect()) << " over " << Show(lower);
  ExpectOnScreen();
}

TEST_F(CompassPlacementTest, TheOneUnitWithdrawalLeavesTheOrderedUnitAndTheOtherInSight) {
  struct Case {
    const char* name;
    int column, row, sizeClass;     // the ordered member's
    int otherColumn, otherRow;  // the other member's
  } cases[] = {
      {"mid-field", 7, 9, 1, 12, 3},
      {"a big figure on the top row", 3, 0, 2, 12, 3},
      {"the right edge", 15, 12, 1, 2, 3},
      {"the bottom-left corner", 0, 15, 0, 12, 3},
      // Above the ordered member stands the other: the compass goes below.
      {"another member above", 7, 9, 1, 8, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Figure(0, c.otherColumn, c.otherRow, 1);
    Figure(1, c.column, c.row, c.sizeClass);
    g_CommandInput.unitPos = 1;
    // The one-unit menu opens the panel beside the unit; 撤退 is its row 3.
    ASSERT_EQ(Drive(ModeUnitOrder, ClickRow(3)), ModeUnitWithdraw);
    ASSERT_EQ(g_InputWidgets.panel.shown, 1);
    ASSERT_EQ(Drive(ModeUnitWithdraw, {}), NoMode);
    const Rect figure = FigureOn(CellOf(c.column, c.row), c.sizeClass);
    const Rect other = FigureOn(CellOf(c.otherColumn, c.otherRow), 1);
    EXPECT_FALSE(Meet(CompassRect(), figure)) << Show(CompassRect()) << " over " << Show(figure);
    EXPECT_FALSE(Meet(CompassRect(), other)) << Show(CompassRect()) << " over " << Show(other);
    ExpectOnScreen();
  }
}

}  // namespace
