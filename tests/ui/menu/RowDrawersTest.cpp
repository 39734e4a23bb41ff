// The row-drawing family: which cell, text place, font and priority each
// member gives the rows, the key hints and the marks.

#include <gtest/gtest.h>

#include <string>

#include "edition/Edition.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "support/MenuTestKit.h"
#include "ui/menu/RowDrawers.h"
#include "world/tables/CharaTable.h"
#include "world/state/Party.h"

namespace menutest {
namespace {

// Indexed by the option digit; digits without a place stand at -1, -1. Check measures sprite and
// text places from this table.
const RowPos kDrawerRows[MenuRowCount] = {
    {-1, -1}, {100, 100}, {100, 140}, {100, 180}, {100, 220}, {100, 260}, {-1, -1}, {-1, -1}, {-1, -1}, {100, 400},
};
// The same texts in two forms, for drawers that take RowText arrays and those that take pointers.
// Check compares with this table in both cases, so the two must agree.
const RowText kFixed[MenuRowCount] = {"", "One", "Two", "Three", "Four", "Five", "", "", "", "Back"};
const char* const kPointers[MenuRowCount] = {nullptr, "One", "Two", "Three", "Four", "Five",
                                             nullptr, nullptr, nullptr, "Back"};

struct DrawnRow {
  int row;
  bool image;
  int cell;  // checked when image
  int textDx;  // text x relative to the row; -1: no text
  int font;
  unsigned priority;
};

// A row expected to be blank must still have a sprite. A missing one ends this check before its
// look is compared, but not the calling test.
void Check(SpriteHandle* const* sprites, const DrawnRow& e) {
  SCOPED_TRACE("row " + std::to_string(e.row));
  const SpriteLook look = LookOf(sprites[e.row]);
  ASSERT_TRUE(look.exists);
  EXPECT_EQ(look.image, e.image);
  if (e.image) {
    EXPECT_EQ(look.cell, e.cell);
    EXPECT_EQ(look.x, kDrawerRows[e.row].x);
    EXPECT_EQ(look.y, kDrawerRows[e.row].y);
  }
  if (e.textDx < 0) {
    EXPECT_EQ(look.text, "");
  } else {
    EXPECT_EQ(look.text, kFixed[e.row]);
    // A textDx of 60 on row 2 means x 100 + 60 = 160 and y 140 + 6 = 146.
    EXPECT_EQ(look.textX, kDrawerRows[e.row].x + e.textDx);
    EXPECT_EQ(look.textY, kDrawerRows[e.row].y + 6);
    EXPECT_EQ(look.font, e.font);
  }
  EXPECT_EQ(look.priority, e.priority);
}

// Draws the same menu in each mode: numbered frames where keys work, the plain frame in mode 0.
// Rows are cleared at the end of a pass so that the next mode starts without them.
TEST(RowDrawers, FramesFollowTheControlModeAndDisabledRowsShowOnlyText) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    MenuScreenRig rig(mode);
    const bool keys = mode != 0;
    DrawOptionMenuWithHints("12349", "3", kDrawerRows, kFixed);
    Check(MenuSprites.optionRows, {1, true, keys ? RowFrameCell(1) : MenuCell(PlainFrameCell), 46, 0, 5000});
    Check(MenuSprites.optionRows, {3, false, 0, 46, 0, 5000});
    // Row 5 has a place and a text in the tables, but the key string leaves it out, so its sprite
    // is blank.
    Check(MenuSprites.optionRows, {5, false, 0, -1, 0, 5000});
    Check(MenuSprites.optionRows, {9, true, keys ? RowFrameCell(9) : MenuCell(PlainFrameCell), 46, 0, 5000});
    // Key hints under the member panels, in the keyboard modes only.
    if (!keys) {
      EXPECT_EQ(MenuSprites.keyHints[0], nullptr);
    } else {
      const SpriteLook hint1 = LookOf(MenuSprites.keyHints[0]);
      EXPECT_EQ(hint1.cell, RowFrameCell(1));
      EXPECT_EQ(hint1.x, 186);
      EXPECT_EQ(hint1.y, 612);
      EXPECT_EQ(hint1.priority, 1000u);
      EXPECT_FALSE(LookOf(MenuSprites.keyHints[2]).image);  // member 3 is disabled
      EXPECT_FALSE(LookOf(MenuSprites.keyHints[4]).image);  // member 5 is not shown
    }
    // Forced keyed frames in mouse mode too.
    DrawOptionRowsEx("1", kDrawerRows, kPointers, 1);
    Check(MenuSprites.optionRows, {1, true, RowFrameCell(1), 46, 0, 5000});
    // Row 9 had a frame from the first drawing; a key string without it blanks the sprite but
    // keeps it.
    Check(MenuSprites.optionRows, {9, false, 0, -1, 0, 5000});
    ClearOptionRows();
    EXPECT_EQ(MenuSprites.optionRows[1], nullptr);
    EXPECT_EQ(MenuSprites.keyHints[0], nullptr);
  }
}

TEST(RowDrawers, TextPlacesFontsAndPriorities) {
  MenuScreenRig rig(0);
  const int plain = MenuCell(PlainFrameCell);
  // The last argument moves the text of row 9: 46 pixels in with 0, 38 with 1.
  DrawOptionMenuMarked("129", kDrawerRows, kPointers, 0);
  Check(MenuSprites.optionRows, {1, true, plain, 38, 0, 5000});
  Check(MenuSprites.optionRows, {9, true, plain, 46, 0, 5000});
  DrawOptionMenuMarked("129", kDrawerRows, kPointers, 1);
  Check(MenuSprites.optionRows, {9, true, plain, 38, 0, 5000});
  // The text place passed in holds for row 2 but not for the cancel row, which keeps 46.
  DrawOptionMenuHighlighted("129", kDrawerRows, kFixed, 60, 6);
  Check(MenuSprites.optionRows, {2, true, plain, 60, 0, 5000});
  Check(MenuSprites.optionRows, {9, true, plain, 46, 0, 5000});
  DrawOptionMenuItems("129", kDrawerRows, kFixed, 3000);
  Check(MenuSprites.optionRows, {1, true, plain, 46, 0, 3000});
  Check(MenuSprites.optionRows, {9, true, plain, 46, 0, 1000});
  DrawOptionRowsSmall("129", kDrawerRows, kPointers);
  Check(MenuSprites.optionRows, {2, true, plain, 46, 8, 1000});
  DrawOptionRowAt(4, kDrawerRows, kPointers, 70, 6);
  Check(MenuSprites.optionRows, {4, true, plain, 70, 0, 5000});
  // Redrawing takes the rows away that the keys no longer name.
  RedrawOptionMenu("1", kDrawerRows, kPointers);
  // The small drawing gave row 2 priority 1000; 5000 here means that blanked rows get their
  // priority set too.
  Check(MenuSprites.optionRows, {2, false, 0, -1, 0, 5000});
  ClearOptionRows();

  // The drawer makes its rows in a set that the caller holds and must free. Unlike in the
  // highlighted drawing, the text place passed in holds for row 9 too.
  MenuRowSet* set = nullptr;
  DrawNumberedMenu(&set, "19", kDrawerRows, kPointers, 2000, 50, 6);
  ASSERT_NE(set, nullptr);
  Check(set->rows, {1, true, plain, 50, 0, 2000});
  Check(set->rows, {9, true, plain, 50, 0, 1000});
  FreeSpriteArray10(&set);
  EXPECT_EQ(set, nullptr);
}

// Runs in mode 1 because option rows have numbered frames there, so a plain frame tells the two
// families apart.
TEST(RowDrawers, MenuRowsAndTheirMark) {
  MenuScreenRig rig(1);
  DrawSubMenuMarked("1249", "4", kDrawerRows, kFixed, 2);
  Check(MenuSprites.menuRows, {1, true, MenuCell(PlainFrameCell), 46, 0, 5000});  // plain in every mode
  Check(MenuSprites.menuRows, {4, false, 0, 46, 0, 5000});
  const SpriteLook mark = LookOf(MenuSprites.mark);
  EXPECT_EQ(mark.cell, MenuCell(MarkCell));
  EXPECT_EQ(mark.y, kDrawerRows[2].y);
  EXPECT_EQ(mark.text, "Two");
  EXPECT_EQ(mark.font, 6);
  // Index -1 marks no row, so the image and the text of the mark must both go.
  DrawSubMenuIndexed("1249", kDrawerRows, kPointers, -1);
  EXPECT_FALSE(LookOf(MenuSprites.mark).image);
  EXPECT_EQ(LookOf(MenuSprites.mark).text, "");
  RetextMenuRows("1", kDrawerRows, kPointers);
  Check(MenuSprites.menuRows, {1, true, MenuCell(PlainFrameCell), 46, 0, 5000});
  ClearMenuRows();
  EXPECT_EQ(MenuSprites.menuRows[1], nullptr);
  EXPECT_EQ(MenuSprites.mark, nullptr);
}

// Row n shows the wages of party slot n - 1. Slot 0 holds unit 7, whose table must be allocated
// before its wages are written.
TEST(RowDrawers, GoldColumnShowsTheMembersWages) {
  MenuScreenRig rig(0);
  ASSERT_TRUE(AllocCharaTable());
  InitPartyState();
  SetPartySlot(0, 7);
  GetCharaUnit(7)->wages = 42;
  DrawOptionMenuWithGold("129", "", kDrawerRows, kFixed);
  const SpriteLook gold = LookOf(MenuSprites.goldColumn[1]);
  // The number is padded to six places, so 42 has four spaces before it.
  EXPECT_EQ(gold.text, "    42Ｇ");
  EXPECT_EQ(gold.textX, kDrawerRows[1].x + 198);
  EXPECT_EQ(LookOf(MenuSprites.goldColumn[2]).text, "");  // party slot 1 is empty
  ClearOptionMenuWithGold();
  EXPECT_EQ(MenuSprites.goldColumn[1], nullptr);
  ReleasePartyState();
  FreeCharaTable();
}

}  // namespace
}  // namespace menutest
