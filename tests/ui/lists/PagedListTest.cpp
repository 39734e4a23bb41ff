// The list drawers, prices, sub-menu placement and the paged-list controller.

#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/display/CellTable.h"
#include "event/screens/Notices.h"
#include "field/route/RouteMarkers.h"
#include "support/QuestRoleSeam.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListRows.h"
#include "ui/lists/ListTestTables.h"
#include "ui/lists/PagedLists.h"
#include "ui/lists/SubMenuPlacement.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuSprites.h"
#include "support/MenuTestKit.h"
#include "ui/menu/RowDrawers.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

using namespace liststest;
using menutest::LookOf;

namespace {

const RowPos kPagedRows[MenuRowCount] = {{-1, -1},  {340, 120}, {340, 152}, {340, 184}, {340, 216},
                                    {340, 248}, {340, 280}, {340, 312}, {340, 344}, {340, 420}};
const char* const kPagedTexts[MenuRowCount] = {};

// Gives each test a menu rig and filled tables. TearDown runs before these members are destroyed,
// so the sprites are cleared while the rig and tables still exist; the columns are global and
// would otherwise carry over into the next test.
class ListsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ClearListColumns();
    ClearSideColumn();
    ClearItemRows();
    ClearOptionRows();
    HideOptionHighlight();
  }
  menutest::MenuScreenRig rig_{0};
  ListTables tables_;
};

bool KeysHold(const char* keys, char c) { return std::strchr(keys, c) != nullptr; }

// Row 6 has an id with no table row and must show dashes and no image, which the icon value 0
// stands for below. Rows are 32 pixels apart, with the text 6 below the icon: row 2 has its icon
// at y 184 and its text at 190.
TEST_F(ListsTest, RowsShowIconsNamesAndDashes) {
  std::vector<ListEntry> e = SampleEntries(8);
  e[6] = {0, 2, 9999};  // an id outside the table
  DrawItemListPanel(e.data(), 0, 8, 0);
  struct Row {
    int i, icon;
    const char* name;
  } rows[] = {{0, 2935, "鋼の剣"}, {1, 2956, "傷薬"}, {2, 2949, "短弓"}, {3, 2956, "傷薬×10"},
              {4, 2955, "封印された巻物"}, {5, 2952, "革の鎧"}, {6, 0, "－－－－－"}};
  for (const Row& r : rows) {
    const auto look = LookOf(ListSprites.nameColumn[r.i]);
    EXPECT_EQ(look.text, r.name) << r.i;
    EXPECT_EQ(look.textX, 494);
    EXPECT_EQ(look.textY, 126 + 32 * r.i);
    EXPECT_EQ(look.image, r.icon != 0) << r.i;
    if (r.icon != 0) {
      EXPECT_EQ(look.cell, EditionCell(r.icon)) << r.i;
      EXPECT_EQ(look.x, 448);
      EXPECT_EQ(look.y, 120 + 32 * r.i);
    }
  }
  // A class beyond the icon table falls back to 2956, which is also the potion's icon.
  EXPECT_EQ(WeaponClassIcon(40), 2956);
  EXPECT_EQ(ItemKindIcon(3), 2956);
  // Names measure 8 pixels a byte: the bundle's name counts as 8 bytes, so 64. An id of -1 has no
  // name and measures 0.
  EXPECT_EQ(ListEntryNameWidth(4, kPotion), 8 * 8);
  EXPECT_EQ(ListEntryNameWidth(1, -1), 0);
}

// Mode 0 is the full price, mode 1 half and mode 2 a hundredth, with a floor of 1. A kind 4 bundle
// counts ten pieces before the mode is applied: 150 * 10 / 2 = 750. A waiting option doubles modes
// 0 and 2 but not mode 1, and the doubling comes after the division: 150 / 100 gives 1, then 2,
// where doubling first would give 3. An id outside the table gives -1.
TEST_F(ListsTest, PricesByModeBundleAndOptionWait) {
  struct Case {
    int kind, id, mode;
    bool waits;
    long long price;
  } cases[] = {
      {1, kSword, 0, false, 150},    {1, kSword, 1, false, 75},       {1, kSword, 2, false, 1},
      {1, kBow, 1, false, 1},        {2, kCheapItem, 2, false, 1},    {4, kPotion, 0, false, 1500},
      {4, kPotion, 0, true, 3000},   {1, kSword, 1, true, 75},        {1, kSword, 2, true, 2},
      {2, kBigPrice, 0, true, 8000000000LL}, {4, kBigPrice, 0, true, 80000000000LL}, {2, 9999, 0, false, -1},
      // A bundle's fee and what a shop pays come from the price of all ten pieces.
      {4, kPotion, 2, false, 15},    {4, kPotion, 2, true, 30},       {4, kPotion, 1, true, 750},
  };
  for (const Case& c : cases) {
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 3;
    // The role value is a bit mask in which a place has the bit above its index: index 3 sets bit
    // 4.
    if (c.waits)
      quest_role_seam::Role(RoleOptionsWaiting, 1 << (3 + 1));
    else
      quest_role_seam::Clear();
    EXPECT_EQ(ShownPrice(c.kind, c.id, c.mode), c.price) << c.kind << " " << c.id << " " << c.mode;
  }
  // The role and the location are global and the fixture does not reset them; left set, they would
  // double the prices drawn below.
  quest_role_seam::Clear();
  LocationKind = 0;
  std::vector<ListEntry> e = {{1, 1, kSword}, {2, 4, kPotion}};
  DrawPricedItemList(e.data(), 0, 0, 2, 0);
  EXPECT_EQ(LookOf(ListSprites.priceColumn[0]).text, "   150Ｇ");
  EXPECT_EQ(LookOf(ListSprites.priceColumn[0]).textX, 592);
  EXPECT_EQ(LookOf(ListSprites.priceColumn[1]).text, "  1500Ｇ");
  EXPECT_EQ(LookOf(ListSprites.nameColumn[1]).textX, 424);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).x, 378);
  EXPECT_EQ(LookOf(ListSprites.priceColumn[2]).text, "");
}

// Pick 18 turns to the next page and 19 back. With 20 entries the pages hold 8, 8 and 4, so the
// last one opens rows 1 to 4 and the - option. A row pick becomes a 0-based index: row 3 on page 2
// is 8 + 3 - 1 = 10. With 9 entries page 2 has one row, and an empty list stays on page 1 through
// its three picks.
TEST_F(ListsTest, PagingByCountAndPicks) {
  struct Case {
    int count;
    std::vector<int> picks;
    int page;
    const char* present;  // options that must be there
    const char* absent;   // options that must not
    int chosen;
  } cases[] = {
      {8, {}, 1, "12345678", "+-", -1},
      {9, {18}, 2, "1-", "2345678+", -1},
      {9, {18, 19}, 1, "12345678+", "-", -1},
      {20, {18}, 2, "12345678+-", "", -1},
      {20, {18, 18}, 3, "1234-", "5678+", -1},
      {20, {18, 18, 19}, 2, "12345678+-", "", -1},
      {20, {18, 3}, 2, "", "", 10},
      {9, {18, 2}, 2, "", "", -1},  // beyond the end: nothing chosen
      {0, {18, 19, 1}, 1, "", "12345678+-", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<ListEntry> entries = SampleEntries(c.count);
    PagedList list;
    char keys[KeyStringCapacity] = "9";
    OpenPagedList(kPagedRows, kPagedTexts, keys, entries.data(), c.count, &list, 0, 0);
    EXPECT_EQ(MenuSprites.nextPage != nullptr, c.count > 8);
    int result = -1;
    for (int pick : c.picks) result = RunPagedList(pick, kPagedRows, kPagedTexts, keys, entries.data(), &list, 0, 0);
    EXPECT_EQ(list.page, c.page);
    EXPECT_GE(list.page, 1);
    for (const char* p = c.present; *p; ++p) EXPECT_TRUE(KeysHold(keys, *p)) << *p << " in " << keys;
    for (const char* p = c.absent; *p; ++p) EXPECT_FALSE(KeysHold(keys, *p)) << *p << " in " << keys;
    EXPECT_EQ(list.chosen, c.chosen);
    EXPECT_EQ(result, c.chosen);
    if (c.chosen >= 0) {
      EXPECT_EQ(list.rows[0].serial, entries[static_cast<std::size_t>(c.chosen)].serial);
      EXPECT_NE(ItemDetailSprites.icon, nullptr);
      EXPECT_NE(MenuSprites.highlight, nullptr);
      // Set by hand so that the check below shows the close clearing it.
      HudItemFocus.flag = 1;
      ClosePagedList(keys, &list.chosen);
      EXPECT_EQ(list.chosen, -1);
      EXPECT_EQ(ItemDetailSprites.icon, nullptr);
      EXPECT_EQ(MenuSprites.highlight, nullptr);
      EXPECT_EQ(HudItemFocus.flag, 0);
      EXPECT_FALSE(KeysHold(keys, '0'));
    }
    // TearDown runs once after the whole loop, so each case clears its own columns before the next
    // one.
    ClearListColumns();
  }
}

// Nine entries leave one on page 2. The turn must blank the rows below it, names and prices alike,
// and swap the next button for the previous one; turning back must bring the eighth name again.
// Entry 8 shows the sword because the samples repeat after eight.
TEST_F(ListsTest, PageTurnsRedrawTheRowsAndTheButtons) {
  std::vector<ListEntry> entries = SampleEntries(9);
  PagedList list;
  char keys[KeyStringCapacity] = "9";
  OpenPagedList(kPagedRows, kPagedTexts, keys, entries.data(), 9, &list, 1, 0);
  EXPECT_EQ(MenuSprites.previousPage, nullptr);
  EXPECT_EQ(LookOf(MenuSprites.nextPage).cell, MenuCell(NextPageCell));
  EXPECT_EQ(LookOf(MenuSprites.nextPage).x, 506);
  RunPagedList(18, kPagedRows, kPagedTexts, keys, entries.data(), &list, 1, 0);
  EXPECT_EQ(LookOf(MenuSprites.previousPage).x, 466);
  EXPECT_EQ(MenuSprites.nextPage, nullptr);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).text, "鋼の剣");  // entry 8
  EXPECT_EQ(LookOf(ListSprites.nameColumn[1]).text, "");
  EXPECT_EQ(LookOf(ListSprites.priceColumn[1]).text, "");
  RunPagedList(19, kPagedRows, kPagedTexts, keys, entries.data(), &list, 1, 0);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[7]).text, "小石");
}

TEST_F(ListsTest, CharacterListTurnsPages) {
  ASSERT_TRUE(AllocCharaTable());
  std::vector<std::int16_t> ids;
  for (int id = 4; id < 14; ++id) {
    ids.push_back(static_cast<std::int16_t>(id));
    std::snprintf(GetCharaUnit(id)->name, NameSize, "人%d", id);
  }
  std::memset(GetCharaUnit(13)->name, 'x', NameSize);  // no terminator in its field
  CharaPagedList list;
  list.count = static_cast<int>(ids.size());
  list.pageCount = ListPageCount(list.count);
  char keys[KeyStringCapacity] = "12345678+9";
  // Copies as many bytes as list.ids holds, so ids must be at least that long.
  std::memcpy(list.ids, ids.data(), sizeof list.ids);
  DrawCharaNameColumn(list.ids, 0, list.count, 0);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).text, "人4");
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).textX, 496);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).textY, 128);
  EXPECT_EQ(TurnCharaListPage(18, kPagedRows, kPagedTexts, keys, ids.data(), &list), PickNone);
  EXPECT_EQ(list.page, 2);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).text, "人12");
  // The name fills its whole field, so the drawer must stop at NameSize instead of looking for a
  // terminator.
  EXPECT_EQ(LookOf(ListSprites.nameColumn[1]).text, std::string(NameSize, 'x'));
  EXPECT_EQ(LookOf(ListSprites.nameColumn[2]).text, "");
  EXPECT_FALSE(KeysHold(keys, '3'));
  EXPECT_TRUE(KeysHold(keys, '-'));
  // Row 5 comes back although page 2 has two names: this function does not check the row, and it
  // is the keys string that keeps such picks out.
  EXPECT_EQ(TurnCharaListPage(5, kPagedRows, kPagedTexts, keys, ids.data(), &list), 5);
  FreeCharaTable();
}

// The sub-menu of a filled row goes 28 down, and right by the name width, an amount set by kind
// and 8 more: row 1 with kind 1 moves 48 + 94 + 8 = 150. An x of 600 takes the place of the name's
// end and gives 608. An empty entry leaves its row where it was, and rows 0 and 9 stay put.
TEST_F(ListsTest, SubMenuPlacements) {
  ListEntry entries[9] = {};
  for (ListEntry& e : entries) e = EmptyListEntry;
  entries[1] = {1, 1, kSword};   // name 6 bytes: 48 pixels
  entries[2] = {2, 4, kPotion};  // "傷薬×10": 64 pixels
  RowPos out[MenuRowCount];
  struct Case {
    int kind, x, row, dx;
  } cases[] = {{1, -1, 1, 48 + 94 + 8}, {3, -1, 2, 64 + 166 + 8}, {0, -1, 1, 48 + 8}, {0, 600, 2, 600 - 340 + 8},
               {1, -1, 3, 0}};
  for (const Case& c : cases) {
    PlaceSubMenuRows(kPagedRows, out, c.kind, entries, c.x);
    EXPECT_EQ(out[c.row].x, kPagedRows[c.row].x + c.dx) << c.kind << " " << c.row;
    EXPECT_EQ(out[c.row].y, kPagedRows[c.row].y + (c.dx != 0 ? 28 : 0));
    EXPECT_EQ(out[0].x, -1);
    EXPECT_EQ(out[9].x, kPagedRows[9].x);
  }
  const int ids[8] = {kSword, -1, -1, -1, -1, -1, -1, -1};
  // Here ids[0] belongs to row 1, and a row without an id still moves: row 1 goes to 340 + 48 +
  // 174 = 562, row 2 with no name width to 514.
  PlaceSubMenuRowsByValue(kPagedRows, out, 0, ids);
  EXPECT_EQ(out[1].x, kPagedRows[1].x + 48 + 174);
  EXPECT_EQ(out[2].x, kPagedRows[2].x + 174);
  ShiftSubMenuRows(kPagedRows, out, 500, 10);
  EXPECT_EQ(out[4].x, 508);
  EXPECT_EQ(out[4].y, kPagedRows[4].y + 10);
  EXPECT_EQ(out[0].x, -1);
}

// Slots 0 and 1 share a table row and differ in kind: kind 2 shows the spell icon, kind 0 the
// scroll's. An empty slot shows dashes, and a slot past the count shows nothing.
TEST_F(ListsTest, SlotListAndIdColumn) {
  ListEntry slots[8] = {{1, 2, kScroll}, {2, 0, kScroll}, EmptyListEntry, {3, 1, kSword}};
  DrawSlotList(slots, 4);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).cell, EditionCell(SpellRowIcon));
  EXPECT_EQ(LookOf(ListSprites.nameColumn[1]).cell, EditionCell(2955));
  EXPECT_EQ(LookOf(ListSprites.nameColumn[2]).text, "－－－－－");
  EXPECT_EQ(LookOf(ListSprites.nameColumn[4]).text, "");
  const int weapons[] = {kSword, -1};
  // dashed is one past the last dashed row, so kind 0 fills rows 0 and 1 and kind 1 rows 0 to 4.
  // The array has two elements, so reading must stop at its -1 and the rest be dashed without it.
  struct Case {
    int kind, dashed;
  } cases[] = {{0, 2}, {1, 5}, {2, 8}, {3, 8}, {7, 0}};
  for (const Case& c : cases) {
    ShowIdColumn(weapons, c.kind);
    for (int i = 1; i < 8; ++i)
      EXPECT_EQ(LookOf(ListSprites.sideColumn[i]).text, i < c.dashed ? "－－－－－" : "") << c.kind << " " << i;
  }
  ShowIdColumn(weapons, 0);
  EXPECT_EQ(LookOf(ListSprites.sideColumn[0]).x, 176);
  EXPECT_EQ(LookOf(ListSprites.sideColumn[0]).textX, 224);
  EXPECT_EQ(LookOf(ListSprites.sideColumn[0]).textY, 128);
  // With kind 2 the icon depends on the row: for the same id, row 2 shows the spell icon and row 3
  // the scroll's.
  const int items[] = {kScroll, kScroll, kScroll, kScroll, -1};
  ShowIdColumn(items, 2);
  EXPECT_EQ(LookOf(ListSprites.sideColumn[2]).cell, EditionCell(SpellRowIcon));
  EXPECT_EQ(LookOf(ListSprites.sideColumn[3]).cell, EditionCell(2955));
  // The item lists (the use screen's among them) show every row by its scroll
  // flag: a spell the member knows, of a scroll's row, shows the scrolls' icon
  // there, in the item panel and in the priced list alike.
  DrawItemListPanel(slots, 0, 2, 0);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).cell, EditionCell(2955));
  EXPECT_EQ(LookOf(ListSprites.nameColumn[1]).cell, EditionCell(2955));
  DrawPricedItemList(slots, 0, 0, 2, 0);
  EXPECT_EQ(LookOf(ListSprites.nameColumn[0]).cell, EditionCell(2955));
}

}  // namespace
