/*
 * Checks the shared battle state through its free functions: the candidate queries, the list of
 * present slots, the per-unit effect, destination and hit records, and the reset. The fixture
 * points each unit of the global state at a record of its own, so a test changes a record and
 * reads the outcome back through the functions. A query leaves its hits in shared storage that
 * CandidateAt reads, so they must be read before the next query runs.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/field/BattleGrid.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"

namespace {

class BattleStateTest : public ::testing::Test {
 protected:
  UnitRecord records[BattleSlotCount]{};

  void SetUp() override {
    for (int k = 0; k < BattleSlotCount; ++k) {
      BattleUnit* u = Unit(k);
      u->fighter = &records[k];
      u->present = 1;
      u->active = k < FirstAllySlot;
      u->side = k < FirstGroupSlot || k >= FirstAllySlot ? SideParty : SideOpposing;
      records[k].working[ValHp] = static_cast<std::uint16_t>(50 + k);
      records[k].working[ValMp] = 10;
    }
  }
  // The units point into this fixture's records, so the reset has to drop those pointers before
  // the fixture is destroyed.
  void TearDown() override { ResetBattleState(); }
};

TEST_F(BattleStateTest, HpAndMpQueriesTreatAlliesApart) {
  records[12].working[ValHp] = 1;  // an ally never counts for the lowest HP
  records[7].working[ValHp] = 3;
  records[8].working[ValHp] = 3;
  EXPECT_EQ(ListLowestHp(NoSlot), 2);
  // Slots 7 and 8 tie at 3 HP, so both are listed, in slot order; reading past the last gives
  // NoSlot.
  EXPECT_EQ(CandidateAt(0), 7);
  EXPECT_EQ(CandidateAt(1), 8);
  EXPECT_EQ(CandidateAt(2), NoSlot);
  // All tied: every eligible slot in slot order, here the opponents of slot 6.
  for (auto& r : records) r.working[ValHp] = 9;
  EXPECT_EQ(ListLowestHp(6), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CandidateAt(i), i);
  // The allies of slots 10-15 are never active: no query lists them, even
  // with the most MP.
  records[14].working[ValMp] = 80;
  records[3].working[ValMp] = 40;
  EXPECT_EQ(ListHighestMp(5), 1);
  EXPECT_EQ(CandidateAt(0), 3);
  records[3].working[ValMp] = 10;
  EXPECT_EQ(ListHighestMp(5), 5);  // slots 0-4
  for (int i = 0; i < 5; ++i) EXPECT_EQ(CandidateAt(i), i);
  EXPECT_EQ(CandidateAt(5), NoSlot);
  Unit(13)->command = CommandDefend;
  EXPECT_EQ(ListDefenders(5), 0);
}

TEST_F(BattleStateTest, PresentSlotHalvesMoveUpOnRemoval) {
  Unit(1)->present = 0;
  Unit(9)->present = 0;
  BuildPresentSlotLists();
  // Slots 0-4 and 5-9 each have five places, packed to the front and filled up with 255. Removing
  // slot 0 shifts its own half only, so slot 5 stays at place 5.
  const int built[10] = {0, 2, 3, 4, 255, 5, 6, 7, 8, 255};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g_BattleState.presentSlots[i], built[i]) << i;
  RemoveFromPresentSlotList(0);
  const int removed[10] = {2, 3, 4, 255, 255, 5, 6, 7, 8, 255};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(g_BattleState.presentSlots[i], removed[i]) << i;
  AddToPresentSlotList(9);
  AddToPresentSlotList(12);  // not a listed slot
  EXPECT_EQ(g_BattleState.presentSlots[9], 9);
  EXPECT_EQ(g_BattleState.presentSlots[3], 255);
}

TEST_F(BattleStateTest, UnitListsAndRecords) {
  EXPECT_EQ(AddUnitEffect(3, 40, 1, 5, 6), 1);
  // A repeated effect number merges into the unit's entry and returns 0: a becomes 5 + 1 = 6, b 6
  // + 2 = 8.
  EXPECT_EQ(AddUnitEffect(3, 40, 1, 1, 2), 0);
  UsedEffect e{};
  ASSERT_EQ(FindUnitEffect(3, 40, &e), 1);
  EXPECT_EQ(e.a, 6);
  EXPECT_EQ(e.b, 8);
  EXPECT_EQ(CountUnitEffects(3), 1);
  // Entries by position, in the order added; none past the last.
  EXPECT_EQ(AddUnitEffect(3, 12, 2, 0, 0), 1);
  for (const auto& [n, number] : std::vector<std::pair<int, int>>{{0, 40}, {1, 12}, {2, -1}, {-1, -1}}) {
    SCOPED_TRACE(n);
    UsedEffect got{};
    EXPECT_EQ(GetUnitEffect(3, n, &got), number >= 0 ? 1 : 0);
    if (number >= 0) {
      EXPECT_EQ(got.number, number);
    }
  }
  EXPECT_EQ(GetUnitEffect(4, 0, &e), 0);

  EXPECT_EQ(PushDestination(2, 17), 1);
  EXPECT_EQ(PushDestination(2, 18), 1);
  // Two destinations fill the queue, so the third is refused; the pop gives the oldest.
  EXPECT_EQ(PushDestination(2, 19), 0);
  int cell = 0;
  EXPECT_EQ(PopDestination(2, &cell), 1);
  EXPECT_EQ(cell, 17);

  AddHitRecord(6, 0, 1, 10);
  // Damage adds up, 10 + 5 = 15, while each flag stays set though just one call passed it.
  AddHitRecord(6, 1, 0, 5);
  HitRecord hit{};
  ASSERT_EQ(FindHitRecord(6, &hit), 1);
  EXPECT_EQ(hit.damage, 15);
  EXPECT_EQ(hit.critical, 1);
  EXPECT_EQ(hit.hit, 1);
  AddFallen(6);
  AddFallen(6);
  EXPECT_EQ(g_BattleState.fallen.size(), 1u);
  EXPECT_EQ(g_BattleState.fallen[0].record, &records[6]);
}

TEST_F(BattleStateTest, ResetKeepsTheSceneWordsOnly) {
  g_BattleState.sceneState = SceneStateIdle;
  g_BattleState.hideFieldRequest = 1;
  g_BattleState.leaderTurnCount = 7;
  g_BattleGrid.terrain[4] = TerrainWard;
  g_BattleRunFlags.battleEnded = 1;
  ResetBattleState();
  EXPECT_EQ(g_BattleState.sceneState, SceneStateIdle);
  EXPECT_EQ(g_BattleState.hideFieldRequest, 1);
  EXPECT_EQ(g_BattleState.leaderTurnCount, 0);
  EXPECT_EQ(Unit(3)->fighter, nullptr);
  // Not zero: clearing the unit's bytes alone would fail here.
  EXPECT_EQ(Unit(3)->copySource, 255);
  EXPECT_EQ(g_BattleGrid.terrain[4], 0);
  EXPECT_EQ(g_BattleRunFlags.battleEnded, 0);
}

}  // namespace
