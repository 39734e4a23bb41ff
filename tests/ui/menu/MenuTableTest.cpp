// A menu's table of rows: the option strings, positions and texts it hands
// the drawing and choose functions.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "ui/menu/MenuTable.h"

namespace {

MenuTable SampleMenu() {
  return MenuTable{
      {.key = 3, .pos = {10, 30}, .text = "three", .starts = 33},
      {.key = 1, .pos = {10, 10}, .text = "one", .offered = false},
      {.key = 2, .pos = {10, 20}, .text = "two", .shown = false},
      {.key = 9, .pos = {10, 90}, .text = "back"},
  };
}

TEST(MenuTable, OptionStringsFollowShownAndOfferedInTheOrderRowsWereAdded) {
  MenuTable menu = SampleMenu();
  EXPECT_STREQ(menu.Shown(), "319");
  EXPECT_STREQ(menu.Keys(), "39");
  EXPECT_STREQ(menu.Disabled(), "1");
  // Each string shows the rows as they stand at the call.
  menu.SetShown(2, true);
  menu.SetOffered(1, true);
  menu.SetOffered(9, false);
  EXPECT_STREQ(menu.Shown(), "3129");
  EXPECT_STREQ(menu.Keys(), "312");
  EXPECT_STREQ(menu.Disabled(), "9");
  // A key without a row is left alone.
  menu.SetOffered(5, true);
  EXPECT_STREQ(menu.Shown(), "3129");
}

TEST(MenuTable, DigitsWithoutARowAreHiddenAndBlank) {
  const MenuTable menu = SampleMenu();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  struct Case {
    int key;
    RowPos pos;
    const char* text;
  };
  // A row not shown keeps its place and text; only the option strings leave it out.
  const Case cases[] = {{0, {-1, -1}, ""},  {1, {10, 10}, "one"}, {2, {10, 20}, "two"},
                        {3, {10, 30}, "three"}, {4, {-1, -1}, ""}, {9, {10, 90}, "back"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(rows[c.key].x, c.pos.x);
    EXPECT_EQ(rows[c.key].y, c.pos.y);
    EXPECT_STREQ(texts[c.key], c.text);
  }
  EXPECT_EQ(menu.Starts(3), 33);
  EXPECT_EQ(menu.Starts(1), StartsNothing);
  EXPECT_EQ(menu.Starts(4), StartsNothing);
}

TEST(MenuTable, ARowOfAKeyAlreadyThereTakesItsPlace) {
  MenuTable menu = SampleMenu();
  menu.Add({.key = 1, .pos = {50, 50}, .text = "again"});
  // In its place in the strings, and offered now.
  EXPECT_STREQ(menu.Shown(), "319");
  EXPECT_STREQ(menu.Keys(), "319");
  EXPECT_EQ(menu.Positions()[1].x, 50);
  EXPECT_STREQ(menu.Texts()[1], "again");
  // Keys outside 0 to 9 have no row.
  menu.Add({.key = 10, .pos = {1, 1}, .text = "ten"});
  EXPECT_EQ(menu.Row(10), nullptr);
}

TEST(MenuTable, FixedTextsAreCutToTheRowTextSize) {
  MenuTable menu{{.key = 1, .pos = {0, 0}, .text = std::string(30, 'x')}, {.key = 9, .pos = {0, 0}, .text = "back"}};
  const RowText* fixed = menu.FixedTexts();
  EXPECT_EQ(std::strlen(fixed[1]), static_cast<std::size_t>(RowTextSize - 1));
  EXPECT_STREQ(fixed[9], "back");
  EXPECT_STREQ(fixed[0], "");
}

TEST(MenuTable, ACopyHoldsItsOwnTexts) {
  auto original = std::make_unique<MenuTable>(SampleMenu());
  original->SetText(3, "made here");
  const MenuTable copy = *original;
  original.reset();
  EXPECT_STREQ(copy.Texts()[3], "made here");
  EXPECT_STREQ(copy.Keys(), "39");
}

TEST(MenuTable, ColumnRowsStandWhereTheColumnPutsThem) {
  EXPECT_EQ(ColumnRow(0, "zero").pos.y, 90);
  EXPECT_EQ(ColumnRow(1, "one").pos.y, 122);
  EXPECT_EQ(ColumnRow(8, "eight").pos.y, 122 + 7 * 32);
  EXPECT_EQ(ColumnRow(9, "back").pos.y, 410);
  EXPECT_EQ(ColumnRow(4, "four", 640, 154).pos.x, 640);
  EXPECT_EQ(ColumnRow(4, "four", 640, 154).pos.y, 154 + 3 * 32);
}

}  // namespace
