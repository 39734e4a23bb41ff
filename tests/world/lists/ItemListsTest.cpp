/*
 * Checks the lists and menus through which items, keys and letters are shown, and the filters that
 * decide which party members can be chosen. A filter works on a string of key digits and strikes
 * those that do not apply; digit 1 stands for party slot 0, and so on. A stock list is counted
 * first and then built into exactly that much room. The data comes from global tables, party slots
 * and containers, which the fixture prepares and each test fills in.
 */
#include "world/state/SceneWords.h"
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "event/screens/Notices.h"
#include "event/story/StoryEvents.h"
#include "field/route/RouteMarkers.h"
#include "support/QuestRoleSeam.h"
#include "world/records/GameHeader.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemUseTests.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListPages.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace {

// Places the party in town 1 of two, so that stock added to town 1 is what the stock lists find.
// TearDown resets the scene block and the quest roles, which would otherwise reach the next test.
class ItemListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    AllocItemTable(&Items, ItemCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    g_ScenarioHeader.townCount = 2;
    g_ScenarioHeader.towns.resize(2);
    BuildItemContainers();
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 1;
  }
  void TearDown() override {
    g_SceneBlock = SceneBlock{};
    quest_role_seam::Clear();
    FreeItemTable(&Items);
    FreeWeaponTable(&Weapons);
  }
};

// Four members in slots 0-3 (characters 0-3), slot 4 empty:
//   0 well, uses spells and items, 20 MP
//   1 asleep, uses items only, 5 MP
//   2 spells sealed, named in a quest's list B, uses spells and items, 10 MP
//   3 class 14 (renaming needs sub-state 3), uses neither, no MP
// All equipment and carrying slots empty.
void MakeParty() {
  // Bit 23 stands for spells and bit 24 for items, so 3u << 23 allows both. The loop stores the
  // mask lowest byte first: 0x01800000 becomes 00 00 80 01.
  static constexpr std::uint32_t kMask[4] = {3u << 23, 1u << 24, 3u << 23, 0};
  static constexpr std::uint16_t kStatus[4] = {0, StatusAsleep, StatusSpellSeal, 0};
  static constexpr std::uint16_t kMp[4] = {20, 5, 10, 0};
  for (int s = 0; s < 4; ++s) {
    SetPartySlot(s, s);
    UnitRecord* u = GetCharaUnit(s);
    for (int i = 0; i < 4; ++i) u->templ[tpl::WeaponCategories + i] = static_cast<std::uint8_t>(kMask[s] >> (8 * i));
    SetTplByte(*u, tpl::Class, s == 3 ? 14 : 1);
    u->status = kStatus[s];
    u->working[ValMp] = kMp[s];
    for (std::int32_t& v : u->equip) v = -1;
    // Places 0 to 2 of slot16 are for innate spells; carried scrolls start at 3, so the emptying
    // does too.
    for (int i = 3; i < 8; ++i) u->slot16[i] = -1;
    for (std::int32_t& v : u->slot32) v = -1;
  }
  quest_role_seam::ListB(2);
}

TEST_F(ItemListsTest, MemberFiltersOverASmallParty) {
  MakeParty();
  Items.Rows[1].ScrollFlag = 0;  // a plain item
  Items.Rows[2].ScrollFlag = 1;  // a spell costing 10 MP
  Items.Rows[2].CostKind = 1;
  // Against 20, 5, 10 and 0 MP, a cost of 10 keeps digits 1 and 3: having exactly the cost is
  // enough.
  Items.Rows[2].CostAmount = 10;
  Items.Rows[3].UseRestriction = 1;  // the hero's alone
  struct Case {
    const char* what;
    void (*strike)(char*);
    const char* left;
  };
  // The filters look at different things. By slot kind, status decides: sleep strikes in both
  // cases and the seal for spells, while the member who can use neither and the empty slot stay.
  // By event, ability decides: the sleeper stays for items, but the list B member, the unable one
  // and the empty slot go. Without a cost, StrikeMembersByTest keeps even the empty slot.
  const Case cases[] = {
      {"spells: only the well", [](char* k) { StrikeMembersBySlotKind(k, 2); }, "145"},
      {"items: all but the unable", [](char* k) { StrikeMembersBySlotKind(k, 3); }, "1345"},
      {"item use, a quest's list B struck", [](char* k) { StrikeMembersByEvent(k, 1, 3); }, "12"},
      {"spell use, a quest's list B struck", [](char* k) { StrikeMembersByEvent(k, 2, 2); }, "1"},
      {"hero-only item", [](char* k) { StrikeMembersByEvent(k, 3, 3); }, "1"},
      {"who can take an item", [](char* k) { StrikeMembersWhoCannotTake(k, 1); }, "12"},
      {"enough MP for the spell", [](char* k) { StrikeMembersByTest(k, 2); }, "13"},
      {"no cost: everyone", [](char* k) { StrikeMembersByTest(k, 1); }, "12345"},
      {"hero-only requirement", [](char* k) { StrikeMembersByTest(k, 3); }, "1"},
      {"rename: class 14 needs sub-state 3", [](char* k) { StrikeRenameBlocked(k); }, "123"},
      {"empty slots", [](char* k) { StrikeEmptyPartySlots(k); }, "1234"},
  };
  for (const Case& c : cases) {
    // Strikes shorten the string in place, so each case needs a fresh one.
    char keys[KeyStringCapacity] = "12345";
    c.strike(keys);
    EXPECT_STREQ(keys, c.left) << c.what;
  }
  GetCharaRecord(3)->subState = 3;
  char keys[KeyStringCapacity] = "12345";
  StrikeRenameBlocked(keys);
  EXPECT_STREQ(keys, "1234");
}

TEST_F(ItemListsTest, RoomInAFullBagIsTheSlotOfTheItemsOwnKind) {
  MakeParty();
  // With 99 entries the bag is full, and the members' own slots start to matter.
  for (int i = 0; i < 99; ++i) AddPartyItem(CreateItemInstance(ItemKindItem, 1, ItemStateItem, 0));
  // Slot 0 has only its shield slot (4) free; slot 1 a second hand and slot
  // 19 free; slot 2 only carrying room; slot 3 nothing free.
  UnitRecord* u[4] = {GetCharaUnit(0), GetCharaUnit(1), GetCharaUnit(2), GetCharaUnit(3)};
  for (UnitRecord* unit : u) {
    // Any value other than -1 serves as occupied here; 7 need not be a real item.
    for (std::int32_t& v : unit->equip) v = 7;
    for (int i = 3; i < 8; ++i) unit->slot16[i] = 7;
    for (std::int32_t& v : unit->slot32) v = 7;
  }
  u[0]->equip[4] = -1;
  u[1]->equip[1] = -1;
  u[1]->slot16[3] = -1;
  u[2]->slot32[7] = -1;
  struct Case {
    int kind;
    const char* left;
  };
  // A free slot helps only the kinds that fit it. The shield slot equip[4] keeps digit 1 for
  // ItemKindClass22, equip[1] keeps digit 2 for weapons, slot16[3] keeps it for scrolls, and
  // slot32[7] keeps digit 3 for items. Classes 20 and 21 find nothing, so their string ends up
  // empty.
  const Case cases[] = {
      {ItemKindWeapon, "2"}, {ItemKindClass20, ""},  {ItemKindClass21, ""},
      {ItemKindClass22, "1"}, {ItemKindScroll, "2"}, {ItemKindItem, "3"},
  };
  for (const Case& c : cases) {
    const std::int32_t serial = CreateItemInstance(c.kind, 1, c.kind == ItemKindItem ? ItemStateItem : 0, 0);
    char keys[KeyStringCapacity] = "012345";
    StrikeMembersWithoutRoom(keys, serial);
    EXPECT_STREQ(keys, c.left) << "kind " << c.kind;
  }
}

TEST_F(ItemListsTest, GoodsRankByKindThenClassOrSealThenPrice) {
  Weapons.Rows[10].Class = 20;  // armour
  Weapons.Rows[10].Price = 5;
  Weapons.Rows[11].Class = 3;   // a weapon dearer than the armour
  Weapons.Rows[11].Price = 90;
  Weapons.Rows[12].Class = 3;
  Weapons.Rows[12].Price = 40;
  for (int n : {20, 21, 22}) Items.Rows[n].ScrollFlag = 1;
  Items.Rows[20].Price = 1;
  Items.Rows[21].Price = 50;
  Items.Rows[22].Price = 9;
  const std::int32_t sealedCheap = CreateItemInstance(ItemKindScroll, 20, ItemStateSealed, 1);
  const std::int32_t dear = CreateItemInstance(ItemKindScroll, 21, ItemStateReady, 1);
  const std::int32_t cheap = CreateItemInstance(ItemKindScroll, 22, ItemStateReady, 1);
  const std::int32_t armour = CreateItemInstance(ItemKindClass20, 10, ItemStateEquipment, 0);
  const std::int32_t sword = CreateItemInstance(ItemKindWeapon, 11, ItemStateEquipment, 0);
  const std::int32_t knife = CreateItemInstance(ItemKindWeapon, 12, ItemStateEquipment, 0);
  for (std::int32_t s : {sealedCheap, dear, cheap, armour, sword, knife}) AddStoredItem(s);
  ASSERT_EQ(CountStockItems(4), 6);
  ListEntry rows[6];
  BuildStockList(rows, 6, 4);
  // Class 3 goes before class 20, so the weapons at 40 and 90 precede the armour at 5. Among the
  // scrolls the seal outranks the price: 9, 50, then the sealed one at 1.
  const std::int32_t expected[6] = {knife, sword, armour, cheap, dear, sealedCheap};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(rows[i].serial, expected[i]) << "row " << i;
  EXPECT_EQ(rows[5].kind, RowKindSealedScroll) << "the sealed scroll follows the unsealed ones";
}

TEST_F(ItemListsTest, SlotGroupsOfAPartySlot) {
  // Slot 1 holds character 4, so confusing slot and character numbers would give wrong results.
  SetPartySlot(1, 4);
  UnitRecord* u = GetCharaUnit(4);
  const std::int32_t axe = CreateItemInstance(ItemKindWeapon, 30, ItemStateEquipment, 0);
  const std::int32_t scroll = CreateItemInstance(ItemKindScroll, 31, ItemStateReady, 1);
  for (std::int32_t& v : u->equip) v = -1;
  for (std::int32_t& v : u->slot32) v = -1;
  u->equip[1] = axe;
  // An empty spell slot (-1) gives no row but does not end the group: the
  // scrolls after it are still listed.
  const std::int32_t spells[8] = {5, -1, 0xffff, -1, scroll, -1, -1, -1};
  std::memcpy(u->slot16, spells, sizeof spells);

  std::int32_t serials[8];
  ASSERT_EQ(GetPartySlotGroup(1, 1, serials), 5);
  EXPECT_EQ(serials[1], axe);
  EXPECT_EQ(GetPartySlotGroup(3, 1, serials), 0) << "an empty party slot";

  int numbers[8];
  struct Case {
    int kind;
    int count;
    std::array<int, 8> numbers;
  };
  // GetPartySlotGroup2 gives table numbers instead of serials: the axe becomes 30 and the scroll
  // 31, while innate spell 5 is already a number and passes through. An empty place reads 0xffff,
  // whether stored as -1 or as 0xffff. Kind 0 covers just the two hands that also open kind 1, and
  // an unknown kind gives no rows.
  const Case cases[] = {
      {0, 2, {0xffff, 30}},
      {1, 5, {0xffff, 30, 0xffff, 0xffff, 0xffff}},
      {2, 8, {5, 0xffff, 0xffff, 0xffff, 31, 0xffff, 0xffff, 0xffff}},
      {3, 8, {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff}},
      {4, 0, {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(GetPartySlotGroup2(1, c.kind, numbers), c.count) << "kind " << c.kind;
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(numbers[i], c.numbers[static_cast<std::size_t>(i)]) << "kind " << c.kind << " " << i;
  }
  EXPECT_EQ(GetPartySlotGroup2(3, 1, numbers), 0);
}

TEST_F(ItemListsTest, BuildersWriteOnlyTheRoomTheyWereGiven) {
  Items.Rows[5].ScrollFlag = 0;   // sold by ten: two rows in the magic house
  Items.Rows[6].ScrollFlag = 1;
  Items.Rows[5].Price = 30;
  Items.Rows[6].Price = 10;
  AddTownStock2(1, CreateItemInstance(ItemKindItem, 5, ItemStateItem, 0));
  AddTownStock2(1, CreateItemInstance(ItemKindScroll, 6, ItemStateReady, 2));
  // The scroll takes one row and the plain item two, single and by ten: 1 + 2 = 3.
  ASSERT_EQ(CountStockItems(2), 3);
  ListEntry rows[4];
  // The 77 marks rows that the builder leaves alone. A room of 2 against a count of 3 must write
  // nothing at all, not the first two rows.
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
  // A bundle costs ten times the single price, 10 * 30.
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
  // Room for one row is enough, since the sealed scroll is not counted under kind 2.
  BuildPartyItemList(rows, 1, 2, 0, -1);
  EXPECT_EQ(rows[0].id, 2);
}

TEST_F(ItemListsTest, KeyListAndSlotPage) {
  AllocKeys(3);
  for (int i = 0; i < 3; ++i) g_KeyTable.keys[static_cast<std::size_t>(i)].id = static_cast<std::uint16_t>(i);
  TakeKey(2);
  // The argument can name one more key to list: -1 adds none, while 0 puts key 0 after the held
  // key 2.
  EXPECT_EQ(KeyListCount(-1), 1);
  ASSERT_EQ(KeyListCount(0), 2);
  std::int16_t ids[2] = {};
  FillKeyList(ids, 2, 0);
  EXPECT_EQ(ids[0], 2);
  EXPECT_EQ(ids[1], 0);

  PagedList page;
  char keys[KeyStringCapacity] = "123456789";
  const std::int32_t slots[8] = {11, 12, 13, -1, CreateItemInstance(ItemKindScroll, 40, ItemStateReady, 1), -1, -1, -1};
  // Page rows count from 1 like the digits, so slots[0] is row 1 and slots[4] is row 5. The empty
  // slots lose their digits 4, 6, 7 and 8; digit 9 belongs to no slot and stays.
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
  // With 98 entries one place is left in the bag, so nothing is struck, not even the digits of
  // empty party slots. The 99th entry brings in the check of the members' own slots.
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
  // Rows are indexed by key digit, so the member in slot 2 is found in rows[3].
  PartyNameRows(rows, keys);
  EXPECT_STREQ(keys, "13");
  EXPECT_STREQ(rows[3], "Bob");
  EXPECT_EQ(PartyCount(), 2);
  EXPECT_EQ(PartySlotOfChara(5), 2);
  EXPECT_EQ(PartySlotOfChara(0xffff), -1);
  const char* menu[UseMenuRowCount];
  UseMenuRow(menu, 0, -1);
  EXPECT_STREQ(menu[0], "使う");
  EXPECT_STREQ(menu[9], "戻る");
  // The first menu text follows the item's verb: UseVerb 4 turns 使う (use) into 飲む (drink).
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
  // The sender comes from the letter record, the read state from the box entry, which starts as
  // unread.
  LetterRowText row;
  ASSERT_EQ(LetterRowTexts(serial, &row), 1);
  EXPECT_STREQ(row.sender, "Bob");
  EXPECT_STREQ(row.readState, "未読");
  SetSentLetterField(serial, 1);
  LetterRowTexts(serial, &row);
  EXPECT_STREQ(row.readState, "既読");
  EXPECT_EQ(LetterRowTexts(serial + 100, &row), 0);
  // Letters are global and TearDown does not clear them.
  ResetLetters();
}

}  // namespace
