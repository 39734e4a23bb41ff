// The general store's rules: open hours, prices, the purchase into the
// belongings, the stock after buying and selling.

#include <gtest/gtest.h>

#include <climits>

#include "engine/program/SceneWords.h"
#include "shell/GameHeader.h"
#include "town/store/GoodsScreens.h"
#include "town/store/StoreRules.h"
#include "ui/lists/ListTestTables.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

using namespace liststest;

namespace {

constexpr int kArrows = 10;  // class 22: sold in tens

class StoreRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedHeader_ = g_GameHeader;
    savedParty_ = g_PartyRecord;
    savedLocation_ = LocationKind;
    savedPlace_ = g_SceneBlock.worldPlaceIndex;
    ClearItemRegistry();
    g_ItemContainers = ItemContainers{};
    g_ItemContainers.townStock.resize(2);
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.towns.resize(2);
    g_ScenarioHeader.townCount = 2;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 1;
    WeaponRecord& arrows = Weapons.Rows[kArrows];
    arrows.RowNumber = kArrows;
    arrows.Class = 22;
    arrows.Price = 3;
    g_PartyRecord.gold = 100000;
  }
  void TearDown() override {
    ClearItemRegistry();
    g_ItemContainers = ItemContainers{};
    g_ScenarioHeader = ScenarioHeader{};
    g_GameHeader = savedHeader_;
    g_PartyRecord = savedParty_;
    LocationKind = savedLocation_;
    g_SceneBlock.worldPlaceIndex = savedPlace_;
  }
  static std::int32_t Weapon(int row) {
    return CreateItemInstance(row == kArrows ? ItemKindClass22 : ItemKindWeapon, row, ItemStateEquipment, 0);
  }
  static std::int32_t Item(int row) { return CreateItemInstance(ItemKindItem, row, ItemStateItem, 0); }
  static void FillBelongings(int n) {
    g_ItemContainers.partyItems = CountedItemList{};
    for (int i = 0; i < n; ++i) AddPartyItem(Item(kPotion));
  }
  static ListEntry Row(std::int32_t serial, int kind, int id) {
    return {serial, static_cast<std::int16_t>(kind), static_cast<std::int16_t>(id)};
  }

  ListTables tables_;

 private:
  GameHeader savedHeader_{};
  PartyRecord savedParty_{};
  std::int32_t savedLocation_ = 0;
  std::int32_t savedPlace_ = 0;
};

TEST_F(StoreRulesTest, OpenByDayClosedAtNight) {
  const int expected[4] = {1, 1, 2, 0};
  for (int part = 0; part < 4; ++part) {
    g_GameHeader.clock = 800 * 3 + static_cast<std::uint32_t>(part) * 200 + 7;
    EXPECT_EQ(StorePartOfDay(), part);
    EXPECT_EQ(StoreOpenState(4), expected[part]) << part;
    EXPECT_EQ(StoreOpenState(8), expected[part]) << part;
  }
}

TEST_F(StoreRulesTest, PriceTable) {
  const std::int32_t sword = Weapon(kSword), arrows = Weapon(kArrows), potion = Item(kPotion), cheap = Item(kCheapItem),
                     big = Item(kBigPrice);
  const struct {
    const char* what;
    int mode;
    ListEntry row;
    std::int64_t price;
  } cases[] = {
      {"weapon", GoodsNormal, Row(sword, RowKindEquipment, kSword), 150},
      {"sold in tens", GoodsNormal, Row(arrows, RowKindEquipment, kArrows), 30},
      {"rare item", GoodsRare, Row(potion, RowKindItem, kPotion), 150},
      {"storage fee", GoodsStorage, Row(sword, RowKindEquipment, kSword), 1},
      {"storage fee at least 1", GoodsStorage, Row(cheap, RowKindItem, kCheapItem), 1},
      {"storage fee of a dear piece", GoodsStorage, Row(big, RowKindItem, kBigPrice), 40000000},
      {"price beyond 32 bits never wraps", GoodsNormal, Row(big, RowKindItem, kBigPrice), 4000000000LL},
  };
  for (const auto& c : cases) EXPECT_EQ(GoodsPrice(c.mode, c.row), c.price) << c.what;
  // Selling pays half of one piece, at least 1.
  EXPECT_EQ(SellPrice(sword), 75);
  EXPECT_EQ(SellPrice(cheap), 1);
  EXPECT_EQ(SellPrice(arrows), 1);  // one arrow, not the bundle
  EXPECT_EQ(SellPrice(big), 2000000000);
}

TEST_F(StoreRulesTest, SellingAtTheGoldCeilingSaturates) {
  const std::int32_t big = Item(kBigPrice);
  AddPartyItem(big);
  g_PartyRecord.gold = INT32_MAX - 10;
  SellItem(big);
  EXPECT_EQ(g_PartyRecord.gold, INT32_MAX);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
}

TEST_F(StoreRulesTest, BelongingsTakeUpToNinetyNine) {
  const struct {
    int held;
    bool tens;
    PurchaseResult result;
    int after;
  } cases[] = {
      {89, true, PurchaseResult::Bought, 99},
      {90, true, PurchaseResult::BelongingsFull, 90},
      {98, false, PurchaseResult::Bought, 99},
      {99, false, PurchaseResult::BelongingsFull, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.held);
    FillBelongings(c.held);
    const std::int32_t goods = c.tens ? Weapon(kArrows) : Item(kPotion);
    AddTownStock(1, goods);
    const std::int32_t gold = g_PartyRecord.gold;
    EXPECT_EQ(Purchase(GoodsNormal, 1, goods, HolderBelongings, 0), c.result);
    EXPECT_EQ(g_ItemContainers.partyItems.Count(), c.after);
    const bool bought = c.result == PurchaseResult::Bought;
    EXPECT_EQ(g_PartyRecord.gold, gold - (bought ? (c.tens ? 30 : 150) : 0));
    g_ItemContainers.townStock[1][0] = CountedItemList{};
  }
}

TEST_F(StoreRulesTest, NotEnoughGoldBuysNothing) {
  const std::int32_t sword = Weapon(kSword);
  AddTownStock(1, sword);
  g_PartyRecord.gold = 149;
  EXPECT_EQ(Purchase(GoodsNormal, 1, sword, HolderBelongings, 0), PurchaseResult::NotEnoughGold);
  EXPECT_EQ(g_PartyRecord.gold, 149);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
  EXPECT_EQ(g_ItemContainers.townStock[1][0].Count(), 1);
  EXPECT_EQ(Purchase(GoodsNormal, 1, 12345, HolderBelongings, 0), PurchaseResult::NoSuchItem);
}

TEST_F(StoreRulesTest, RareStockLeavesNormalStockStays) {
  Weapons.Rows[kBow].Availability = 2;
  const std::int32_t sword = Weapon(kSword), bow = Weapon(kBow);
  AddTownStock(1, sword);
  AddTownStock(1, bow);
  ASSERT_EQ(Purchase(GoodsNormal, 1, sword, HolderBelongings, 0), PurchaseResult::Bought);
  ASSERT_EQ(Purchase(GoodsRare, 1, bow, HolderBelongings, 0), PurchaseResult::Bought);
  const CountedItemList& stock = g_ItemContainers.townStock[1][0];
  ASSERT_EQ(stock.Count(), 1);
  EXPECT_NE(stock.serials[0], sword);  // a fresh copy of the ordinary goods
  EXPECT_EQ(ItemTableNumber(stock.serials[0]), kSword);
  EXPECT_EQ(ItemSlotKind(stock.serials[0]), ItemKindWeapon);
  // The rare bow sold back reappears among the rare goods; the sword does not.
  SellItem(bow);
  SellItem(sword);
  EXPECT_EQ(stock.Count(), 2);
  EXPECT_EQ(stock.serials[1], bow);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
}

TEST_F(StoreRulesTest, StorageWithdrawalEmptiesTheStorage) {
  const std::int32_t sword = Weapon(kSword);
  AddStoredItem(sword);
  ASSERT_EQ(Purchase(GoodsStorage, 1, sword, HolderBelongings, 0), PurchaseResult::Bought);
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
  EXPECT_EQ(Purchase(GoodsNormal, 1, sword, 5, 0), PurchaseResult::SlotRefused);
  EXPECT_EQ(g_ItemContainers.townStock[1][0].Count(), 1);
}

}  // namespace
