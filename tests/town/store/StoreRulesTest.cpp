// The general store's rules: open hours, prices, the purchase into the
// belongings, the stock after buying and selling.

#include <gtest/gtest.h>

#include <climits>

#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "support/QuestRoleSeam.h"
#include "town/store/GoodsScreens.h"
#include "town/store/StoreRules.h"
#include "ui/lists/ListRows.h"
#include "ui/lists/ListTestTables.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

using namespace liststest;

namespace {

// Exercises the store's opening hours, prices, purchases and sales directly against the global
// item containers and party record. The fixture rebuilds two towns' stock, stands the party in
// town 1 and fills its purse. Tests then create item instances, put them into stock, storage or
// the belongings, and hand Purchase a list row naming the instance by serial. Results are read
// back from the gold and the containers, so a refused purchase can be seen to change nothing.
constexpr int kCharm = 10;  // class 22: an accessory, one piece like any other

class StoreRulesTest : public ::testing::Test {
 protected:
  // Runs after tables_ is constructed, so the charm row is written into tables that already exist.
  // Town 1 must be both the current place and the index given to the stock calls, because prices
  // look at the place while purchases take the index.
  void SetUp() override {
    g_ItemContainers = ItemContainers{};
    g_ItemContainers.townStock.resize(2);
    g_ScenarioHeader.towns.resize(2);
    g_ScenarioHeader.townCount = 2;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 1;
    WeaponRecord& charm = Weapons.Rows[kCharm];
    charm.RowNumber = kCharm;
    charm.Class = 22;
    charm.Price = 3;
    g_PartyRecord.gold = 100000;
  }
  // PriceTable ends on a case with a quest waiting, which would double the prices of a later test
  // if it stayed set.
  void TearDown() override { quest_role_seam::Clear(); }
  static std::int32_t Weapon(int row) {
    return CreateItemInstance(row == kCharm ? ItemKindClass22 : ItemKindWeapon, row, ItemStateEquipment, 0);
  }
  static std::int32_t Item(int row) { return CreateItemInstance(ItemKindItem, row, ItemStateItem, 0); }
  static void FillBelongings(int n) {
    g_ItemContainers.partyItems = CountedItemList{};
    for (int i = 0; i < n; ++i) AddPartyItem(Item(kPotion));
  }
  // Builds a row by hand, so a test can offer a bundle or a serial that was never created.
  static ListEntry Row(std::int32_t serial, int kind, int id) {
    return {serial, static_cast<std::int16_t>(kind), static_cast<std::int16_t>(id)};
  }
  // The goods row of an instance as the stock list shows it.
  static ListEntry Goods(std::int32_t serial) {
    // Relies on the equipment kinds being numbered up to and including class 22.
    const bool equipment = ItemSlotKind(serial) <= ItemKindClass22;
    return Row(serial, equipment ? RowKindEquipment : RowKindItem, ItemTableNumber(serial));
  }

  ListTables tables_;
};

TEST_F(StoreRulesTest, OpenByDayClosedAtNight) {
  const int expected[4] = {1, 1, 2, 0};
  for (int part = 0; part < 4; ++part) {
    // A day is 800 ticks in four parts of 200. Part 2 gives 2400 + 400 + 7 = 2807, which is 407
    // into the day, and 407 / 200 = 2. State 2 is the hour when the keeper still answers but sells
    // nothing; at 0 nobody answers.
    g_GameHeader.clock = 800 * 3 + static_cast<std::uint32_t>(part) * 200 + 7;
    EXPECT_EQ(StorePartOfDay(), part);
    EXPECT_EQ(StoreOpenState(4), expected[part]) << part;
    EXPECT_EQ(StoreOpenState(8), expected[part]) << part;
  }
}

// A goods row costs what its list shows: ten times for the bundle row,
// the storage fee in storage mode, doubled while a quest waits on the
// town's options (what the shop pays is never doubled).
TEST_F(StoreRulesTest, PriceTable) {
  // The storage fee is a hundredth of the price, rounded down but at least 1, and is doubled only
  // afterwards. The sword at 150 costs 1, or 2 with a quest; doubling first would give 300 / 100 =
  // 3.
  const std::int32_t sword = Weapon(kSword), charm = Weapon(kCharm), potion = Item(kPotion), cheap = Item(kCheapItem),
                     big = Item(kBigPrice);
  const struct {
    const char* what;
    int mode;
    ListEntry row;
    bool quest;
    std::int64_t price;
  } cases[] = {
      {"weapon", GoodsNormal, Row(sword, RowKindEquipment, kSword), false, 150},
      {"accessory", GoodsNormal, Row(charm, RowKindEquipment, kCharm), false, 3},
      {"bundle row", GoodsMagicHouse, Row(potion, RowKindBundle, kPotion), false, 1500},
      {"rare item", GoodsRare, Row(potion, RowKindItem, kPotion), false, 150},
      {"storage fee", GoodsStorage, Row(sword, RowKindEquipment, kSword), false, 1},
      {"storage fee at least 1", GoodsStorage, Row(cheap, RowKindItem, kCheapItem), false, 1},
      {"storage fee of a dear piece", GoodsStorage, Row(big, RowKindItem, kBigPrice), false, 40000000},
      {"price beyond 32 bits never wraps", GoodsNormal, Row(big, RowKindItem, kBigPrice), false, 4000000000LL},
      {"weapon, quest", GoodsNormal, Row(sword, RowKindEquipment, kSword), true, 300},
      {"storage fee, quest", GoodsStorage, Row(sword, RowKindEquipment, kSword), true, 2},
  };
  for (const auto& c : cases) {
    // The role stays set between iterations, so cases without a quest must clear it. Town 1 is bit
    // 2 of the mask.
    if (c.quest) quest_role_seam::Role(RoleOptionsWaiting, 1 << (1 + 1));  // a quest waits on town 1
    else quest_role_seam::Clear();
    EXPECT_EQ(GoodsPrice(c.mode, c.row), c.price) << c.what;
    // The amount charged and the amount displayed come from separate functions and must agree in
    // every mode.
    EXPECT_EQ(GoodsPrice(c.mode, c.row), ShownPrice(c.row.kind, c.row.id, GoodsPriceMode(c.mode))) << c.what;
    // Selling pays half of one piece, at least 1.
    EXPECT_EQ(SellPrice(sword), 75);
    EXPECT_EQ(SellPrice(cheap), 1);
    // 3 / 2 rounds down to 1. These sale checks run in every iteration, so they hold with and
    // without a quest.
    EXPECT_EQ(SellPrice(charm), 1);
    EXPECT_EQ(SellPrice(big), 2000000000);
  }
}

// The sale is worth 2000000000, far more than the 10 gold of room left in 32 bits. The gold stops
// at the maximum and the item is still handed over.
TEST_F(StoreRulesTest, SellingAtTheGoldCeilingSaturates) {
  const std::int32_t big = Item(kBigPrice);
  AddPartyItem(big);
  g_PartyRecord.gold = INT32_MAX - 10;
  SellItem(big);
  EXPECT_EQ(g_PartyRecord.gold, INT32_MAX);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
}

// A bundle is taken whole or not at all: 89 + 10 = 99 fits, while 90 + 10 is refused and leaves
// 90, with no gold spent.
TEST_F(StoreRulesTest, BelongingsTakeUpToNinetyNine) {
  const struct {
    int held;
    bool tens;
    PurchaseResult result;
    int after;
  } cases[] = {
      {89, true, PurchaseResult::Bought, 99},  // the bundle row brings ten
      {90, true, PurchaseResult::BelongingsFull, 90},
      {98, false, PurchaseResult::Bought, 99},
      {99, false, PurchaseResult::BelongingsFull, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    FillBelongings(c.held);
    const std::int32_t goods = Item(kPotion);
    AddTownStock2(1, goods);
    const std::int32_t gold = g_PartyRecord.gold;
    const ListEntry row = Row(goods, c.tens ? RowKindBundle : RowKindItem, kPotion);
    EXPECT_EQ(Purchase(GoodsMagicHouse, 1, row, HolderBelongings, 0), c.result);
    EXPECT_EQ(g_ItemContainers.partyItems.Count(), c.after);
    const bool bought = c.result == PurchaseResult::Bought;
    EXPECT_EQ(g_PartyRecord.gold, gold - (bought ? (c.tens ? 1500 : 150) : 0));
    // Goods remain in this list after a refusal, and ordinary goods after a purchase too, so it is
    // emptied for the next case.
    g_ItemContainers.townStock[1][1] = CountedItemList{};
  }
}

TEST_F(StoreRulesTest, NotEnoughGoldBuysNothing) {
  const std::int32_t sword = Weapon(kSword);
  AddTownStock(1, sword);
  g_PartyRecord.gold = 149;
  EXPECT_EQ(Purchase(GoodsNormal, 1, Goods(sword), HolderBelongings, 0), PurchaseResult::NotEnoughGold);
  EXPECT_EQ(g_PartyRecord.gold, 149);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
  EXPECT_EQ(g_ItemContainers.townStock[1][0].Count(), 1);
  // The gold is still one short of 150 here, yet the answer is NoSuchItem: the stock is searched
  // before the purse is checked.
  EXPECT_EQ(Purchase(GoodsNormal, 1, Row(12345, RowKindEquipment, kSword), HolderBelongings, 0),
            PurchaseResult::NoSuchItem);
}

TEST_F(StoreRulesTest, RareStockLeavesNormalStockStays) {
  // Availability 2 makes the bow a rare piece, which leaves the stock when bought and returns to
  // it when sold.
  Weapons.Rows[kBow].Availability = 2;
  const std::int32_t sword = Weapon(kSword), bow = Weapon(kBow);
  AddTownStock(1, sword);
  AddTownStock(1, bow);
  ASSERT_EQ(Purchase(GoodsNormal, 1, Goods(sword), HolderBelongings, 0), PurchaseResult::Bought);
  ASSERT_EQ(Purchase(GoodsRare, 1, Goods(bow), HolderBelongings, 0), PurchaseResult::Bought);
  const CountedItemList& stock = g_ItemContainers.townStock[1][0];
  ASSERT_EQ(stock.Count(), 1);
  // The buyer receives the original instance, so the shelf needs a new serial for the same table
  // row; otherwise one serial would sit in two containers.
  EXPECT_NE(stock.serials[0], sword);  // a fresh copy of the ordinary goods
  EXPECT_EQ(ItemTableNumber(stock.serials[0]), kSword);
  EXPECT_EQ(ItemSlotKind(stock.serials[0]), ItemKindWeapon);
  // The rare bow sold back reappears among the rare goods; the sword does not.
  SellItem(bow);
  // The count stays at 2 after this sale: the replacement sword and the returned bow. The sold
  // sword is not added.
  SellItem(sword);
  EXPECT_EQ(stock.Count(), 2);
  EXPECT_EQ(stock.serials[1], bow);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
}

// Unlike ordinary goods, a stored piece moves out under its own serial and leaves no copy behind.
// The price is the fee, 150 / 100 = 1, not the value of the sword.
TEST_F(StoreRulesTest, StorageWithdrawalEmptiesTheStorage) {
  const std::int32_t sword = Weapon(kSword);
  AddStoredItem(sword);
  ASSERT_EQ(Purchase(GoodsStorage, 1, Goods(sword), HolderBelongings, 0), PurchaseResult::Bought);
  EXPECT_EQ(g_ItemContainers.storedItems.Count(), 0);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, std::vector<std::int32_t>{sword});
  EXPECT_EQ(g_PartyRecord.gold, 100000 - 1);
}

TEST_F(StoreRulesTest, PromptsAndSlots) {
  EXPECT_STREQ(GoodsPrompt(1), "どれにするんだい？");
  EXPECT_STREQ(GoodsPrompt(5), "何を売っていただけますか？");
  EXPECT_STREQ(GoodsPrompt(7), "");
  EXPECT_EQ(ArmamentSlotForKind(ItemKindWeapon), 0);
  EXPECT_EQ(ArmamentSlotForKind(ItemKindClass20), 2);
  EXPECT_EQ(ArmamentSlotForKind(ItemKindClass22), 4);
  // A member slot that holds nobody takes nothing.
  const std::int32_t sword = Weapon(kSword);
  AddTownStock(1, sword);
  // Gold and stock both suffice, so the refusal comes from the holder alone, and the sword stays
  // on sale.
  EXPECT_EQ(Purchase(GoodsNormal, 1, Goods(sword), 5, 0), PurchaseResult::SlotRefused);
  EXPECT_EQ(g_ItemContainers.townStock[1][0].Count(), 1);
}

}  // namespace
