/*
 * Exercises item instances, the container lists that hold their serials, and the return of an item
 * to a town's stock. Creating an instance yields a serial, and the lists and queries pass that
 * number around instead of the record. The lists take bare numbers, so the list tests can add
 * serials without registering them first. Reading a list takes two steps: a Begin call picks it
 * and returns its length, then an At or Next call fetches from the list picked last.
 */
#include <gtest/gtest.h>

#include <vector>

#include "edition/Edition.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemImages.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"
#include "world/common/GameRandom.h"

namespace {

// Zeroed tables, three towns (only town 2 keeps a stock) and two dungeons of
// two and one floors.
class ItemRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocItemTable(&Items, ItemCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    ScenarioHeader& h = g_ScenarioHeader;
    h.townCount = 3;
    h.towns.resize(3);
    h.towns[2].facilityBits = 8;
    h.dungeonCount = 2;
    h.dungeons.resize(2);
    h.dungeons[0].floorCount = 2;
    h.dungeons[0].floors.resize(2);
    h.dungeons[1].floorCount = 1;
    h.dungeons[1].floors.resize(1);
    // Comes after the header is filled in, because the town and floor lists get their sizes from
    // it.
    BuildItemContainers();
  }
  void TearDown() override {
    FreeItemTable(&Items);
    FreeWeaponTable(&Weapons);
  }
};

TEST_F(ItemRegistryTest, SerialsCountFromZeroAndTheOldestMatchWins) {
  EXPECT_EQ(CreateItemInstance(ItemKindItem, 12, ItemStateItem, 0), 0);
  EXPECT_EQ(CreateItemInstance(ItemKindItem, 12, ItemStateItem, 2), 1);
  EXPECT_EQ(FindItemByKind(ItemKindItem, 12), 0);
  EXPECT_EQ(FindItemByKind(ItemKindScroll, 12), NoItem);
  ItemInstance rec{};
  ASSERT_TRUE(FindItemInstance(1, &rec));
  EXPECT_EQ(rec.hasUses, 1);
  EXPECT_EQ(rec.usesLeft, 2);
  EXPECT_FALSE(FindItemInstance(2, &rec));
  EXPECT_FALSE(FindItemInstance(-1, &rec));
  // Unregistered serials answer "none" and change nothing.
  EXPECT_EQ(ItemSlotKind(7), ItemKindNone);
  // The none value differs by query: 0xffff for the table number, 0xff for the state and the uses.
  EXPECT_EQ(ItemTableNumber(7), 0xffff);
  EXPECT_EQ(ItemState(7), 0xff);
  EXPECT_EQ(ItemUsesLeft(7), 0xff);
  EXPECT_EQ(ItemHasUses(7), 0);
  EXPECT_EQ(UnsealScroll(7), 0);
  ResetItems();
  EXPECT_EQ(CreateItemInstance(ItemKindKey, 0, ItemStateKey, 0), 0);
}

// A deleted instance answers as unregistered and is no longer found by its
// kind; the registry still saves and reads back whole, and its serial is
// never given again.
TEST_F(ItemRegistryTest, ADeletedInstanceIsGoneButKeepsItsSerialsPlace) {
  const std::int32_t a = CreateItemInstance(ItemKindWeapon, 470, ItemStateEquipment, 0);
  const std::int32_t b = CreateItemInstance(ItemKindWeapon, 470, ItemStateEquipment, 0);
  DeleteItemInstance(a);
  EXPECT_FALSE(FindItemInstance(a, nullptr));
  EXPECT_EQ(ItemSlotKind(a), ItemKindNone);
  EXPECT_EQ(ItemTableNumber(a), 0xffff);
  EXPECT_EQ(ItemIsActive(a), 0);
  // With the older one deleted, the search moves on to the next instance of the same weapon.
  EXPECT_EQ(FindItemByKind(ItemKindWeapon, 470), b);
  DeleteItemInstance(b);
  EXPECT_EQ(FindItemByKind(ItemKindWeapon, 470), NoItem);
  DeleteItemInstance(b);  // twice changes nothing
  DeleteItemInstance(99);

  const std::vector<std::uint8_t> image = ItemRegistryImage();
  ClearItemRegistry();
  ASSERT_TRUE(ReadItemRegistryImage(image.data(), image.size()));
  EXPECT_FALSE(FindItemInstance(a, nullptr));
  EXPECT_FALSE(FindItemInstance(b, nullptr));
  // The two deleted records still take up places 0 and 1, so the next serial is 2.
  EXPECT_EQ(CreateItemInstance(ItemKindItem, 12, ItemStateItem, 0), 2);
}

TEST_F(ItemRegistryTest, UsesRunOutOnlyForInstancesMadeWithUses) {
  const std::int32_t scroll = CreateItemInstance(ItemKindScroll, 3, ItemStateSealed, 3);
  const std::int32_t potion = CreateItemInstance(ItemKindItem, 4, ItemStateItem, 0);
  EXPECT_EQ(ItemState(scroll), ItemStateSealed);
  EXPECT_EQ(UnsealScroll(scroll), 1);
  EXPECT_EQ(ItemState(scroll), ItemStateReady);
  // Three uses: two spends answer 1 because a use remains, the third answers 0 and leaves the
  // scroll used up.
  EXPECT_EQ(SpendItemUse(scroll), 1);
  EXPECT_EQ(SpendItemUse(scroll), 1);
  EXPECT_EQ(ItemUsable(scroll), 1);
  EXPECT_EQ(SpendItemUse(scroll), 0);
  EXPECT_EQ(ItemState(scroll), ItemStateUsedUp);
  EXPECT_EQ(ItemIsActive(scroll), 0);
  EXPECT_EQ(ItemUsable(scroll), 0);
  EXPECT_EQ(ItemUsesLeft(scroll), 0);
  // Made with 0 uses, the potion has no count to run down; 300 spends is more than a byte could
  // count.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(SpendItemUse(potion), 1);
  EXPECT_EQ(ItemState(potion), ItemStateItem);
  EXPECT_EQ(ItemIsActive(potion), 1);
}

TEST_F(ItemRegistryTest, EquipmentKindFollowsTheWeaponClass) {
  struct Case {
    int storedKind, weaponClass, expected;
  };
  // In the deluxe edition classes 20, 21 and 22 give kinds 2, 3 and 4, and classes 4 and 19 give
  // kind 1, in place of the stored one. Classes 2 and 30 keep the stored kind. Outside that
  // edition the stored kind is expected in each case.
  const Case cases[] = {{1, 20, 2}, {1, 21, 3}, {2, 22, 4}, {3, 4, 1}, {4, 19, 1}, {3, 2, 3}, {2, 30, 2}};
  for (const Case& c : cases) {
    Weapons.Rows[10].Class = static_cast<std::uint8_t>(c.weaponClass);
    const std::int32_t s = CreateItemInstance(c.storedKind, 10, ItemStateEquipment, 0);
    EXPECT_EQ(ItemSlotKind(s), IsDeluxe ? c.expected : c.storedKind) << c.weaponClass;
  }
  EXPECT_EQ(ItemSlotKind(CreateItemInstance(ItemKindKey, 10, ItemStateKey, 0)), ItemKindKey);
}

TEST_F(ItemRegistryTest, ListsKeepInsertionOrderAndRefuseBadIndexes) {
  EXPECT_EQ(AddPartyItem(5), 1);
  EXPECT_EQ(AddPartyItem(6), 2);
  EXPECT_EQ(AddPartyItem(5), 3);
  // Removes the first 5 only: 5, 6, 5 becomes 6, 5.
  RemovePartyItem(5);
  RemovePartyItem(42);
  ASSERT_EQ(BeginPartyItems(), 2);
  EXPECT_EQ(NextPartyItem(0), 6);
  EXPECT_EQ(NextPartyItem(1), 5);
  EXPECT_EQ(NextPartyItem(2), NoItem);
  EXPECT_EQ(NextPartyItem(-1), NoItem);

  EXPECT_EQ(AddFloorItem(0, 1, 9), 1);
  // Dungeon 1 has a single floor, so floor 1 names no list and the add answers -1 instead of a
  // length.
  EXPECT_EQ(AddFloorItem(1, 1, 9), -1);
  EXPECT_EQ(AddFloorLooseItem(2, 0, 9), -1);
  EXPECT_EQ(AddTownItem(3, 9), -1);
  EXPECT_EQ(AddTownStock2(-1, 9), -1);
  EXPECT_EQ(AddLevelBandItem(LevelBandCount, 9), -1);
  EXPECT_EQ(AddLevelBandItem(LevelBandCount - 1, 9), 1);
  EXPECT_EQ(BeginFloorItems(1, 1), 0);
  EXPECT_EQ(FloorItemAt(0), NoItem);
  EXPECT_EQ(BeginFloorItems(0, 1), 1);
  EXPECT_EQ(FloorItemAt(0), 9);

  AddTownStock(1, 20);
  AddTownStock(1, 21);
  ASSERT_EQ(BeginTownStock(1), 2);
  // Each take moves a cursor that BeginTownStock set to the start, and past the last entry it
  // answers NoItem.
  EXPECT_EQ(TakeNextTownStock(), 20);
  EXPECT_EQ(TakeNextTownStock(), 21);
  EXPECT_EQ(TakeNextTownStock(), NoItem);
  SetFloorItemSpot(0, 1, 4, 5);
  // Dungeon 0 has floors 0 and 1 only, so this call has no list to change.
  SetFloorItemSpot(0, 2, 4, 5);
  EXPECT_EQ(FloorItemList(0, 1)->column, 4);
  EXPECT_EQ(FloorItemList(0, 0)->column, 0);
}

TEST_F(ItemRegistryTest, PartyHasItemTypeLooksAtScrollsAndItems) {
  // Weapon 30 shares only its number with scroll 30, so the kind has to be checked as well.
  AddPartyItem(CreateItemInstance(ItemKindWeapon, 30, ItemStateEquipment, 0));
  EXPECT_EQ(PartyHasItemType(30), 0);
  AddPartyItem(CreateItemInstance(ItemKindScroll, 30, ItemStateReady, 1));
  EXPECT_EQ(PartyHasItemType(30), 1);
  EXPECT_EQ(PartyHasItemType(31), 0);
}

TEST_F(ItemRegistryTest, ReturnToPoolGoesToAStockTownUnlessClassZero) {
  Items.Rows[40].Availability = 0;
  Items.Rows[41].Availability = 1;
  const std::int32_t ordinary = CreateItemInstance(ItemKindItem, 40, ItemStateItem, 0);
  const std::int32_t rare = CreateItemInstance(ItemKindItem, 41, ItemStateItem, 0);
  SeedRandom(5);
  // Zeroed after seeding, so the count covers only what ReturnItemToPool draws.
  ResetRandomDrawCount();
  ReturnItemToPool(ordinary);
  EXPECT_EQ(RandomDrawCount(), 0u) << "no draw for class 0";
  for (int t = 0; t < 3; ++t) EXPECT_EQ(BeginTownStock(t), 0);
  ReturnItemToPool(rare);
  EXPECT_EQ(BeginTownStock(2), 1);
  EXPECT_EQ(TownStockAt(0), rare);
  EXPECT_EQ(ItemFallbackCount(), 0);

  // No town keeps a stock: the item stays in no container (counted).
  g_ScenarioHeader.towns[2].facilityBits = 0;
  // The stock still holds one entry from the earlier return, so a length of 1 means nothing was
  // added.
  ReturnItemToPool(rare);
  EXPECT_EQ(BeginTownStock(2), 1);
  EXPECT_EQ(ItemFallbackCount(), 1);
}

TEST_F(ItemRegistryTest, ContainersFollowTheScenarioSizes) {
  EXPECT_EQ(g_ItemContainers.townItems.size(), 3u);
  EXPECT_EQ(g_ItemContainers.townStock.size(), 3u);
  EXPECT_EQ(g_ItemContainers.levelBandItems.size(), static_cast<std::size_t>(LevelBandCount));
  ASSERT_EQ(g_ItemContainers.floorItems.size(), 2u);
  EXPECT_EQ(g_ItemContainers.floorItems[0].size(), 2u);
  EXPECT_EQ(g_ItemContainers.floorLooseItems[1].size(), 1u);
  FreeItems();
  // With the lists freed even town 0 has no list, so the add is refused.
  EXPECT_EQ(AddTownItem(0, 1), -1);
  EXPECT_EQ(ItemRegistryCount(), 0);
}

}  // namespace
