/*
 * Places single items and weapons in a small world built by hand and checks which container each
 * one reaches. The fixture fills the global tables and the scenario header and only then builds
 * the containers. A test next sets the levels or availability of the rows it needs, seeds the
 * generator where a draw matters, and calls the placement or lookup function directly. Results are
 * read back through container counts, the instance's state and the balance between towns and
 * dungeons, all of them global state that placements change.
 */
#include <gtest/gtest.h>

#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/gen/items/DistributeItems.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace {

// Ten towns (town 3 keeps a stock), and dungeons whose floors all qualify
// for treasure: the surface exit placed, its corridor start a chest.
class DistributeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocItemTable(&Items, ItemCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    ScenarioHeader& h = g_ScenarioHeader;
    h.townCount = 10;
    h.towns.resize(10);
    h.towns[3].facilityBits = 8;
    h.dungeonCount = 10;
    h.dungeons.resize(10);
    for (int d = 0; d < 10; ++d) {
      DungeonRecord& dg = h.dungeons[static_cast<std::size_t>(d)];
      dg.level = d + 20;  // no dungeon of levels 0-9 but the ones a test sets
      dg.floorCount = 4;
      dg.floors.resize(4);
      for (FloorRecord& f : dg.floors) {
        f.head.width = 3;
        f.head.height = 3;
        f.cells.assign(9, DungeonCell{});
        f.head.exitState = 1;
        f.head.exitStartX = 1;
        f.head.exitStartY = 1;
        // Cell 4 is the exit's corridor start: x 1 + y 1 * width 3.
        f.cells[4].type = CellChestExit;
      }
    }
    BuildItemContainers();
    // The balance is global and steers the next placement, so a count left by an earlier test
    // would change where items go.
    g_DistributionBalance = {};
  }
  void TearDown() override {
    FreeItemTable(&Items);
    FreeWeaponTable(&Weapons);
  }
  ItemRecord& Row(int n) { return Items.Rows[n]; }
};

TEST_F(DistributeTest, BalancedCountsSendTheNextItemToATownWithoutADraw) {
  Row(10).Level = 6;  // town 3 (+ the third bonus: 3 or 4)
  Row(10).ScrollFlag = 1;
  SeedRandom(1);
  ResetRandomDrawCount();
  PlaceItemByLevel(ItemKindScroll, 10);
  EXPECT_EQ(RandomDrawCount(), 1u) << "only the third bonus";
  EXPECT_EQ(g_DistributionBalance.towns, 1);
  // Town 3 has a stock and town 4 has none, so the list that receives the item depends on the
  // bonus drawn. Adding both counts accepts either result.
  const int inStock = BeginTownStock(3);
  const int inTreasure = BeginTownItems(4);
  ASSERT_EQ(inStock + inTreasure, 1);
  // Goods of a store are ready to use; a town's hidden treasure is sealed.
  EXPECT_EQ(ItemState(0), inStock == 1 ? ItemStateReady : ItemStateSealed);
}

TEST_F(DistributeTest, AFloorHoldingFourIsNeverChosen) {
  Row(20).Level = 4;  // dungeon level 2
  g_ScenarioHeader.dungeons[5].level = 2;
  // Floors 3 and 2 are searched (from the last down); floor 3 is full.
  for (int i = 0; i < 4; ++i) AddFloorItem(5, 3, 100 + i);
  AddFloorItem(5, 2, 200);
  // One town placement ahead makes a dungeon the next choice; the loop restores this state after
  // each seed.
  g_DistributionBalance = {1, 0};
  for (int seed = 0; seed < 40; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    const int before = BeginFloorItems(5, 2);
    PlaceItemByLevel(ItemKindItem, 20);
    if (g_DistributionBalance.dungeons > 0) {
      EXPECT_EQ(BeginFloorItems(5, 3), 4);
      // Once floor 2 holds four as well, neither searched floor may grow, so an increase is
      // expected only below that.
      if (before < 4) {
        EXPECT_EQ(BeginFloorItems(5, 2), before + 1);
      }
      g_DistributionBalance = {1, 0};
    } else {
      g_DistributionBalance.towns = 1;
    }
  }
  // Floor 2 starts with one item, so the forty seeds must add exactly three and then stop.
  EXPECT_EQ(BeginFloorItems(5, 2), 4);
  EXPECT_EQ(BeginFloorItems(5, 3), 4);
}

TEST_F(DistributeTest, LooseFloorsOfOneFloorDungeonsAreFloorZero) {
  Row(30).Level = 18;  // dungeon level 9: dungeon 9, one floor
  g_ScenarioHeader.dungeons[9].level = 9;
  g_ScenarioHeader.dungeons[9].floorCount = 1;
  g_ScenarioHeader.dungeons[9].floors.resize(1);
  ResetItems();
  const int fallbacks = DistributionFallbackCount();  // what the generator counted before this step
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    g_DistributionBalance = {1, 0};
    PlaceItemByLevel(ItemKindItem, 30);
  }
  EXPECT_GT(BeginFloorLooseItems(9, 0), 0);
  // Each of the twenty placements must end in one of these three lists; a smaller sum means that
  // an item went elsewhere.
  EXPECT_EQ(BeginFloorLooseItems(9, 0) + BeginTownItems(9) + BeginLevelBandItems(9), 20);
  EXPECT_EQ(DistributionFallbackCount(), fallbacks);
}

TEST_F(DistributeTest, StoreGoodsOfLevelZeroGoToTheFirstTown) {
  struct Case {
    int level, town;
  };
  // The town is level - 1, held between 0 and 9: level 9 gives town 8, level 20 gives 19 and is
  // cut to 9.
  for (const Case& c : {Case{0, 0}, Case{1, 0}, Case{9, 8}, Case{10, 9}, Case{20, 9}}) {
    Row(40).Level = static_cast<std::uint8_t>(c.level);
    const std::int32_t s = CreateItemInstance(ItemKindItem, 40, ItemStateItem, 0);
    StockItemByLevel(40, s);
    ASSERT_GE(BeginTownStock2(c.town), 1) << c.level;
    // Towns 0 and 9 are each used by two cases, so the newest entry is compared, not the first.
    EXPECT_EQ(TownStock2At(BeginTownStock2(c.town) - 1), s) << c.level;
  }
}

TEST_F(DistributeTest, NeverPlacedWeaponsAndLeaderRows) {
  PlaceItemByLevel(ItemKindWeapon, 495);
  MakeItemForPlace(ItemKindClass22, 499);
  EXPECT_EQ(ItemRegistryCount(), IsDeluxe ? 0 : 2);
  // Rows exist for 214 to 227 only; 213 and 228 test both sides of that range.
  EXPECT_EQ(LeaderWeaponRow(213), -1);
  EXPECT_EQ(LeaderWeaponRow(214), 458);
  EXPECT_EQ(LeaderWeaponRow(225), 457);
  EXPECT_NE(LeaderWeaponRow(226), -1);
  EXPECT_NE(LeaderWeaponRow(227), -1);
  EXPECT_EQ(LeaderWeaponRow(228), -1);
}

TEST_F(DistributeTest, DungeonOfALevelSharedOnlyInTheSecondWorldAnswersZero) {
  for (int d : {4, 6}) {
    g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].level = 3;
    g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].secondWorld = 1;
  }
  EXPECT_EQ(PickDungeonOfLevel(3), 0);
  g_ScenarioHeader.dungeons[6].secondWorld = 0;
  SeedRandom(9);
  // Dungeon 6 is now the only one of level 3 outside the second world, so the seed cannot change
  // the answer.
  EXPECT_EQ(PickDungeonOfLevel(3), 6);
  EXPECT_EQ(PickDungeonOfLevel(30), 0);
  // The fixture gives dungeon d level d + 20, so 25 means dungeon 5 and 30 matches none.
  EXPECT_EQ(PickDungeonOfLevel(25), 5);
}

TEST_F(DistributeTest, CandidateFiltersByAvailability) {
  Row(1).Availability = 0;
  Row(2).Availability = 1;
  Row(3).Availability = 2;
  EXPECT_EQ(CollectItemCandidates(4, 1, 3), 2);
  // Only the first argument differs from the call above, yet one candidate fewer remains.
  EXPECT_EQ(CollectItemCandidates(1, 1, 3), 1);
  EXPECT_EQ(CollectItemCandidates(3, 3, 0xffff), 1);
  EXPECT_EQ(CollectItemCandidates(5, 0, 399), 0);
  Weapons.Rows[455].Class = 1;
  Weapons.Rows[455].Level = 18;
  Weapons.Rows[455].Availability = 2;
  Weapons.Rows[437].Class = 6;
  Weapons.Rows[437].Level = 12;
  Weapons.Rows[437].Availability = 2;
  EXPECT_EQ(CollectWeaponCandidates(1, 4, 13, 20), 1) << "455 is reserved for kind 1";
  EXPECT_EQ(CollectWeaponCandidates(1, 3, 12, 0), 1);
  EXPECT_EQ(CollectWeaponCandidates(2, 3, 12, 0), 0);
}

}  // namespace
