// The tavern's rules: open hours, prices, rowdiness, the bill.

#include <gtest/gtest.h>

#include "world/state/SceneWords.h"
#include "event/runtime/RoleQueries.h"
#include "world/records/GameHeader.h"
#include "support/QuestRoleSeam.h"
#include "town/tavern/TavernRules.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"

namespace {

// Checks the tavern's rules by setting shared globals and calling the rule functions directly. The
// fixture builds three one-cell towns of levels 0 to 2 and puts the party in town 2, so rules that
// look up the current town find level 2. Quest role answers are cleared before and after each
// test, so a waiting quest cannot change another test's prices.
class TavernRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ScenarioHeader.towns.resize(3);
    for (int i = 0; i < 3; ++i) {
      TownRecord& t = g_ScenarioHeader.towns[static_cast<std::size_t>(i)];
      t.level = i;
      t.width = t.height = 1;
      t.cells.resize(1);
    }
    g_ScenarioHeader.townCount = 3;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 2;
    quest_role_seam::Clear();
  }
  void TearDown() override { quest_role_seam::Clear(); }
  // Part 2 gives 5600 + 400 + 5 = 6005: 405 units into an 800-unit day, which is the third
  // 200-unit part.
  static void Part(int part) { g_GameHeader.clock = UnitsPerDayForTest * 7 + static_cast<std::uint32_t>(part) * 200 + 5; }
  static constexpr std::uint32_t UnitsPerDayForTest = 800;
};

TEST_F(TavernRulesTest, OpenAtNightUnlessRefused) {
  const int expected[4] = {0, 2, 1, 1};
  for (int part = 0; part < 4; ++part) {
    Part(part);
    EXPECT_EQ(TavernPartOfDay(), part);
    EXPECT_EQ(TavernOpenState(), expected[part]) << part;
  }
  *TavernWord(TavernWordRefusal) = RefusalThrownOut;
  // The clock still stands in part 3, which gave 1 in the loop, so only the refusal can turn the
  // state to 2.
  EXPECT_EQ(TavernOpenState(), 2);
  // The state is the town's of the level byte: a level naming no town has none.
  g_ScenarioHeader.towns[2].level = 7;
  EXPECT_EQ(TavernWord(TavernWordRefusal), nullptr);
  EXPECT_EQ(TavernOpenState(), 2);
  g_ScenarioHeader.towns[2].level = 0x100;  // read as a byte: town 0
  EXPECT_EQ(TavernWord(TavernWordRefusal), &g_ScenarioHeader.towns[0].facilityState[TavernWordRefusal]);
}

TEST_F(TavernRulesTest, DrinkPricesByLevelAndQuest) {
  // Town of level 2: n = 3.
  EXPECT_EQ(DrinkPrice(1), 10);
  EXPECT_EQ(DrinkPrice(2), 50);
  EXPECT_EQ(DrinkPrice(3), 140);
  EXPECT_EQ(DrinkPrice(4), 0);
  // The value is a mask with town n at bit n + 1: 1 << 3 doubles town 2's prices, while 1 << 2
  // below leaves them alone.
  quest_role_seam::Role(RoleOptionsWaiting, 1 << (2 + 1));  // a quest waits on town 2
  EXPECT_EQ(DrinkPrice(1), 20);
  EXPECT_EQ(DrinkPrice(3), 280);
  quest_role_seam::Role(RoleOptionsWaiting, 1 << (1 + 1));  // another town
  EXPECT_EQ(DrinkPrice(2), 50);
}

TEST_F(TavernRulesTest, RowdinessChancesAndBounds) {
  // Rise is 0 at d 3 and calm is 0 at d -2, which keeps NextRowdiness within its bounds.
  const struct {
    int d, grade, rise, calm;
  } cases[] = {{2, 1, 60, 0}, {0, 1, 40, 0}, {-2, 1, 20, 0}, {3, 1, 0, 0},  {0, 2, 10, 10},
               {2, 2, 30, 0}, {-2, 2, 0, 0}, {-2, 3, 0, 0},  {1, 3, 0, 20}, {3, 3, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(RowdinessRiseChance(c.d, c.grade), c.rise) << c.d << " " << c.grade;
    EXPECT_EQ(RowdinessCalmChance(c.d, c.grade), c.calm) << c.d << " " << c.grade;
  }
  // Over many draws: -2 never goes lower, 3 never higher, and 2 with grade 1
  // reaches 3 about 60 times in 100.
  SeedRandom(12345);
  int brawls = 0;
  for (int i = 0; i < 2000; ++i) {
    EXPECT_GE(NextRowdiness(-2, 3), -2);
    EXPECT_LE(NextRowdiness(3, 1), 3);
    brawls += NextRowdiness(2, 1) == 3 ? 1 : 0;
  }
  // 2000 draws at 60 in 100 make 1200; the margin of 120 is over five standard deviations of about
  // 22.
  EXPECT_NEAR(brawls, 1200, 120);
}

TEST_F(TavernRulesTest, TheFifthUnpaidVisitBringsTheBouncer) {
  g_PartyRecord.gold = 0;
  for (int visit = 1; visit <= 5; ++visit) {
    const BillOutcome out = SettleBill(30);
    EXPECT_FALSE(out.paid);
    EXPECT_EQ(out.bouncer, visit == 5) << visit;
    EXPECT_EQ(g_PartyRecord.gold, 0);
  }
  EXPECT_EQ(*TavernWord(TavernWordUnpaid), 5);
  g_PartyRecord.gold = 100;
  const BillOutcome paid = SettleBill(30);
  EXPECT_TRUE(paid.paid);
  EXPECT_EQ(g_PartyRecord.gold, 70);
  g_PartyRecord.gold = 20;
  SettleBill(30);
  EXPECT_EQ(g_PartyRecord.gold, 0);  // never below 0
  g_PartyRecord.gold = INT32_MAX;
  // Cut to 32 bits this bill would be 0 and leave the gold untouched, so it has to stay 64 bits
  // wide until compared.
  SettleBill(INT64_C(1) << 40);  // a bill past the gold ceiling
  EXPECT_EQ(g_PartyRecord.gold, 0);
}

TEST_F(TavernRulesTest, DrinkingTime) {
  EXPECT_EQ(DrinkingTime(1, 0), 80u);
  EXPECT_EQ(DrinkingTime(3, 0), 240u);
  g_GameHeader.daysPerMonth = 20;
  // A quarter of the 16000-unit month is 4000, and 80 more makes 4080.
  EXPECT_EQ(DrinkingTime(2, 5), 800u * 20 / 4 + 80);
}

}  // namespace
