/*
 * Checks how a list is cut into pages of eight rows and how a speaking party member is picked at
 * random. Unused page rows are marked with EmptyListId, and a pick without candidates gives -1.
 * The speaker tests go through the global character table and party slots, so the table is
 * allocated before members are placed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/lists/ListPages.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

TEST(ListPages, FillStopsAtTheCountAndAtAnEmptyRow) {
  ListEntry rows[12];
  for (int i = 0; i < 12; ++i) rows[i] = {100 + i, 3, static_cast<std::int16_t>(i)};
  // This gap ends the page starting at 8 after two rows, although row 11 is filled.
  rows[10].id = EmptyListId;
  struct Case {
    int first, count, filled;
  } cases[] = {{0, 12, 8}, {8, 12, 2}, {8, 9, 1}, {0, 0, 0}, {-8, 12, 0}, {11, 12, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    ListEntry page[8];
    // The fill makes a page row that was skipped, not marked empty, visible.
    std::memset(page, 0x5a, sizeof page);
    FillListPage(page, rows, c.first, c.count);
    for (int i = 0; i < 8; ++i) {
      if (i < c.filled) {
        EXPECT_EQ(page[i].id, rows[c.first + i].id);
        EXPECT_EQ(page[i].serial, rows[c.first + i].serial);
      } else {
        EXPECT_EQ(page[i].id, EmptyListId);
      }
    }
  }
}

TEST(ListPages, PageCountIsAtLeastOne) {
  EXPECT_EQ(ListPageCount(0), 1);
  EXPECT_EQ(ListPageCount(8), 1);
  EXPECT_EQ(ListPageCount(9), 2);
  EXPECT_EQ(ListPageCount(17), 3);
}

class SpeakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
  }
  void Member(int slot, int id, int speech) {
    SetPartySlot(slot, id);
    SetTplByte(*GetCharaUnit(id), tpl::Speech, static_cast<std::uint8_t>(speech));
  }
};

TEST_F(SpeakerTest, OnlyMembersWhoSpeakAreChosen) {
  Member(0, 0, 0);
  Member(1, 4, 1);
  Member(2, 5, 0);
  Member(3, 6, 1);
  for (int i = 0; i < 20; ++i) {
    const int slot = RandomSpeakingMember();
    // The result is a party slot, not a character number: characters 4 and 6 sit in slots 1 and 3.
    EXPECT_TRUE(slot == 1 || slot == 3) << slot;
  }
}

TEST_F(SpeakerTest, NobodyToSpeakGivesMinusOneWithoutADraw) {
  Member(0, 0, 0);
  ResetRandomDrawCount();
  EXPECT_EQ(RandomSpeakingMember(), -1);
  EXPECT_EQ(RandomDrawCount(), 0u);
}

TEST_F(SpeakerTest, UnitNameOfACharacter) {
  std::strcpy(GetCharaUnit(7)->name, "アルス");
  EXPECT_STREQ(GetCharaUnitName(7), "アルス");
  EXPECT_STREQ(GetCharaUnitName(-1), "");
  EXPECT_STREQ(GetCharaUnitName(CharaCount), "");
}

}  // namespace
