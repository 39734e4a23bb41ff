#include "engine/program/SceneWords.h"
#include <gtest/gtest.h>

#include <cstring>

#include "hooks/FieldHooks.h"
#include "shell/GameHeader.h"
#include "ui/common/KeyString.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace {

class ItemListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameHeader();
    InitPartyState();
    ASSERT_TRUE(AllocCharaTable());
    AllocItemTable(&Items, ItemCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    ClearScenarioHeader();
    g_ScenarioHeader.townCount = 2;
    g_ScenarioHeader.towns.resize(2);
    ResetItems();
    ResetKeyTable();
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 1;
  }
  void TearDown() override {
    g_SceneBlock = SceneBlock{};
    FreeKeyTable();
    FreeItems();
    ClearScenarioHeader();
    FreeItemTable(&Items);
    FreeWeaponTable(&Weapons);
    FreeCharaTable();
    ReleasePartyState();
  }
};

TEST_F(ItemListsTest, BuildersWriteOnlyTheRoomTheyWereGiven) {
  Items.Rows[5].ScrollFlag = 0;   // sold by ten: two rows in the magic house
  Items.Rows[6].ScrollFlag = 1;
  Items.Rows[5].Price = 30;
  Items.Rows[6].Price = 10;
  AddTownStock2(1, CreateItemInstance(ItemKindItem, 5, ItemStateItem, 0));
  AddTownStock2(1, CreateItemInstance(ItemKindScroll, 6, ItemStateReady, 2));
  ASSERT_EQ(CountStockItems(2), 3);
  ListEntry rows[4];
  for (ListEntry& r : rows) r = {77, 9, 77};
  BuildStockList(rows, 2, 2);  // the count the screen asked for differs
  for (const ListEntry& r : rows) EXPECT_EQ(r.serial, 77);
  BuildStockList(rows, 3, 2);
  EXPECT_EQ(rows[0].kind, RowKindScroll);
  EXPECT_EQ(rows[0].id, 6);
  EXPECT_EQ(rows[1].kind, RowKindItem);
  EXPECT_EQ(rows[2].kind, RowKindBundle);
  EXPECT_EQ(rows[2].id, 5);
  EXPECT_EQ(rows[3].serial, 77) << "nothing past the room";
  EXPECT_EQ(ItemPrice(rows[2]), 300);
  EXPECT_EQ(CountStockItems(0), 0) << "the store's first list is empty";
}

TEST_F(ItemListsTest, BelongingsLeaveSealedScrollsOutWhenAsked) {
  AddPartyItem(CreateItemInstance(ItemKindScroll, 1, ItemStateSealed, 1));
  AddPartyItem(CreateItemInstance(ItemKindScroll, 2, ItemStateReady, 1));
  AddPartyItem(CreateItemInstance(ItemKindItem, 3, ItemStateItem, 0));
  EXPECT_EQ(CountBelongings(0, 0), 3);
  EXPECT_EQ(CountBelongings(0, 1), 2);
  EXPECT_EQ(ListPartyItemsByKind(2, 0, -1), 1) << "spells: unsealed scrolls";
  EXPECT_EQ(ListPartyItemsByKind(3, 0, -1), 1);
  ListEntry rows[1];
  BuildPartyItemList(rows, 1, 2, 0, -1);
  EXPECT_EQ(rows[0].id, 2);
}

TEST_F(ItemListsTest, KeyListAndSlotPage) {
  AllocKeys(3);
  for (int i = 0; i < 3; ++i) g_KeyTable.keys[static_cast<std::size_t>(i)].id = static_cast<std::uint16_t>(i);
  TakeKey(2);
  EXPECT_EQ(KeyListCount(-1), 1);
  ASSERT_EQ(KeyListCount(0), 2);
  std::int16_t ids[2] = {};
  FillKeyList(ids, 2, 0);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 0);

  PagedList page;
  char keys[KeyStringCapacity] = "123456789";
  const std::int32_t slots[8] = {11, 12, 13, -1, CreateItemInstance(ItemKindScroll, 40, ItemStateReady, 1), -1, -1, -1};
  SetupSlotListPage(&page, keys, slots, 2);
  EXPECT_STREQ(keys, "12359");
  EXPECT_EQ(page.count, 8);
  EXPECT_EQ(page.rows[1].kind, RowKindInnateSpell);
  EXPECT_EQ(page.rows[1].id, 11);
  EXPECT_EQ(page.rows[5].kind, RowKindScroll);
  EXPECT_EQ(page.rows[5].id, 40);
  EXPECT_EQ(page.rows[4].id, EmptyListId);
}

TEST_F(ItemListsTest, RoomIsCheckedOnlyWhenTheBagIsFull) {
  SetPartySlot(0, 0);
  UnitRecord* u = GetCharaUnit(0);
  for (std::int32_t& s : u->slot32) s = 5;
  SetPartySlot(1, 1);
  for (std::int32_t& s : GetCharaUnit(1)->slot32) s = -1;
  const std::int32_t potion = CreateItemInstance(ItemKindItem, 1, ItemStateItem, 0);
  for (int i = 0; i < 98; ++i) AddPartyItem(potion);
  char keys[KeyStringCapacity] = "012345";
  StrikeMembersWithoutRoom(keys, potion);
  EXPECT_STREQ(keys, "012345");
  AddPartyItem(potion);
  StrikeMembersWithoutRoom(keys, potion);
  EXPECT_STREQ(keys, "2") << "option 0, the member without a free item slot and the empty slots";
}

TEST_F(ItemListsTest, NameRowsAndSlots) {
  SetPartySlot(0, 0);
  SetPartySlot(2, 5);
  std::strcpy(GetCharaUnit(5)->name, "Bob");
  char rows[10][NameRowBytes];
  char keys[KeyStringCapacity] = "12345";
  PartyNameRows(rows, keys);
  EXPECT_STREQ(keys, "13");
  EXPECT_STREQ(rows[3], "Bob");
  EXPECT_EQ(CountPartySlotsUsed(), 2);
  EXPECT_EQ(PartySlotOfChara(5), 2);
  EXPECT_EQ(PartySlotOfChara(0xffff), -1);
  const char* menu[UseMenuRowCount];
  UseMenuRow(menu, 0, -1);
  EXPECT_STREQ(menu[0], "使う");
  EXPECT_STREQ(menu[9], "戻る");
  Items.Rows[3].UseVerb = 4;
  UseMenuRow(menu, 1, 3);
  EXPECT_STREQ(menu[0], "飲む");
  EXPECT_STREQ(menu[8], "道具８");
}

TEST_F(ItemListsTest, LetterRowsTellTheSenderAndWhetherItWasRead) {
  const std::int32_t serial = CreateLetter(0, "A", "Bob", "", "text");
  ASSERT_NE(serial, -1);
  QueueSentLetter(serial);
  ASSERT_EQ(LetterListCount(), 1);
  std::int32_t serials[1] = {};
  FillLetterList(serials, 1);
  EXPECT_EQ(serials[0], serial);
  LetterRowText row;
  ASSERT_EQ(LetterRowTexts(serial, &row), 1);
  EXPECT_STREQ(row.sender, "Bob");
  EXPECT_STREQ(row.readState, "未読");
  SetSentLetterField(serial, 1);
  LetterRowTexts(serial, &row);
  EXPECT_STREQ(row.readState, "既読");
  EXPECT_EQ(LetterRowTexts(serial + 100, &row), 0);
  ResetLetters();
}

}  // namespace
