#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <vector>

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "battle/turn/Timeline.h"
#include "edition/Edition.h"

namespace {

class TimelineTest : public ::testing::Test {
 protected:
  UnitRecord records[BattleSlotCount]{};

  void TearDown() override { ResetBattleState(); }

  void Place(int k, int speed) {
    BattleUnit* u = Unit(k);
    u->fighter = &records[k];
    u->present = 1;
    u->inTimeline = 1;
    u->active = k < FirstAllySlot;
    records[k].working[ValAgility] = static_cast<std::uint16_t>(static_cast<std::int16_t>(speed));
  }
  // Runs n turns (each charges its actor once) and counts who acted.
  static std::map<int, int> Run(int n, std::vector<int>* order = nullptr) {
    std::map<int, int> acted;
    for (int i = 0; i < n; ++i) {
      int k = -1;
      if (!PickNextActor(&k)) break;
      ++acted[k];
      if (order != nullptr) order->push_back(k);
      ChargeActionTime(k);
    }
    return acted;
  }
};

TEST_F(TimelineTest, SpeedsShareTheTurns) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> units;  // slot, speed
    int turns;
    std::map<int, int> acted;
  } cases[] = {
      {"equal counters: the lower slot first, then in turn", {{3, 20}, {1, 20}, {6, 20}}, 6, {{1, 2}, {3, 2}, {6, 2}}},
      {"three to one", {{0, 100}, {5, 0}}, 8, {{0, 6}, {5, 2}}},
      {"maximum speed 1 still takes turns", {{0, 1}, {5, 1}}, 10, {{0, 5}, {5, 5}}},
      {"negative speeds: bases of at least 1", {{0, -40}, {5, -10}}, 52, {{0, 2}, {5, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetBattleState();
    for (auto [k, speed] : c.units) Place(k, speed);
    InitTimeline();
    EXPECT_EQ(Run(c.turns), c.acted);
  }
}

TEST_F(TimelineTest, EqualCountersGoToTheLowestSlot) {
  Place(9, 10);
  Place(2, 10);
  InitTimeline();
  std::vector<int> order;
  Run(4, &order);
  EXPECT_EQ(order, (std::vector<int>{2, 9, 2, 9}));
}

// The pick in one pass agrees with the plain way: drop every counter by the
// least, then take the lowest slot at zero. Counters with ties, below zero
// and large; slots out of the timeline keep their counters.
TEST_F(TimelineTest, PickMatchesDropThenLowestAtZero) {
  std::uint32_t seed = 12345;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
  };
  const std::int32_t values[] = {0, 1, 5, 5, 17, -3, -3, 1000000000, 40};
  for (int round = 0; round < 2000; ++round) {
    ResetBattleState();
    for (int k = 0; k < BattleSlotCount; ++k) {
      Unit(k)->present = next(4) != 0;
      Unit(k)->inTimeline = next(4) != 0;
      g_BattleState.timeline[k].counter = values[next(9)];
    }
    std::int32_t expected[BattleSlotCount];
    std::int32_t least = INT32_MAX;
    bool any = false;
    for (int k = 0; k < BattleSlotCount; ++k)
      if (Unit(k)->present && Unit(k)->inTimeline) {
        least = std::min(least, g_BattleState.timeline[k].counter);
        any = true;
      }
    int expectedPick = NoSlot;
    for (int k = 0; k < BattleSlotCount; ++k) {
      const bool in = Unit(k)->present && Unit(k)->inTimeline;
      expected[k] = g_BattleState.timeline[k].counter - (in ? least : 0);
      if (in && expected[k] == 0 && expectedPick == NoSlot) expectedPick = k;
    }
    int k = -1;
    ASSERT_EQ(PickNextActor(&k), any ? 1 : 0) << round;
    if (!any) continue;
    ASSERT_EQ(k, expectedPick) << round;
    for (int s = 0; s < BattleSlotCount; ++s) ASSERT_EQ(g_BattleState.timeline[s].counter, expected[s]) << round;
  }
}

TEST_F(TimelineTest, MultipliersAndAddedUnits) {
  Place(0, 60);
  Place(5, 60);
  InitTimeline();  // T = 90, bases 30
  EXPECT_EQ(g_BattleState.timelineBase, 90);
  SetActionMultiplier(0, 3);
  EXPECT_EQ(ActionTimeCost(0), 120);
  SetActionMultiplier(0, 9);  // clamped
  EXPECT_EQ(ActionTimeCost(0), 120);
  SetActionMultiplier(0, 0);
  int k = -1;
  ASSERT_EQ(PickNextActor(&k), 1);
  EXPECT_EQ(k, 0);
  ChargeActionTime(0);  // counters 30 and 0
  // A fast unit joins: T = 150, bases 90, 90 and 50; elapsed time keeps its share.
  Place(7, 100);
  g_BattleState.timeline[7].counter = 0;
  RetimeTimeline();
  EXPECT_EQ(g_BattleState.timelineBase, 150);
  EXPECT_EQ(g_BattleState.timeline[0].base, 90);
  EXPECT_EQ(g_BattleState.timeline[0].counter, 90);  // E = 0
  EXPECT_EQ(g_BattleState.timeline[5].counter, 0);   // E = 30 of 30
  EXPECT_EQ(g_BattleState.timeline[7].counter, 50);  // no old base: the full cost
  ASSERT_EQ(PickNextActor(&k), 1);
  EXPECT_EQ(k, 5);
}

TEST_F(TimelineTest, ElapsedWaitByMultiplier) {
  // Bases 30; the unit has 7 left to wait of its action.
  struct Case {
    int multiplier;
    std::int32_t deluxe, standard;
  } cases[] = {{0, 23, 23}, {1, 53, 27}, {2, 83, 28}, {3, 113, 29}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    ResetBattleState();
    Place(0, 60);
    Place(5, 60);
    InitTimeline();
    SetActionMultiplier(0, c.multiplier);
    g_BattleState.timeline[0].counter = 7;
    const std::int32_t elapsed = IsDeluxe ? c.deluxe : c.standard;
    EXPECT_EQ(ElapsedWait(0), elapsed);
    // A fast unit joins: T = 150, base 90; the kept wait is scaled by 3.
    Place(7, 100);
    RetimeTimeline();
    EXPECT_EQ(g_BattleState.timeline[0].counter, 90 * (c.multiplier + 1) - 3 * elapsed);
  }
}

TEST_F(TimelineTest, EndTestOutcomes) {
  for (int s = 0; s < 10; ++s) Place(s, 10);
  std::uint8_t outcome = 99;
  EXPECT_EQ(EndTest(&outcome), 0);
  EXPECT_EQ(outcome, 99);
  g_BattleRunFlags.battleKind = BattleKindScene;
  Unit(6)->eventMode = 1;
  EXPECT_EQ(EndTest(&outcome), 0);
  Unit(6)->present = 0;
  EXPECT_EQ(EndTest(&outcome), 1);  // no unit of event mode 1 or 2 is left
  EXPECT_EQ(outcome, OutcomeWon);
  g_BattleRunFlags.battleKind = BattleKindPlain;
  AddLeftField(0);
  EXPECT_EQ(EndTest(&outcome), 1);
  EXPECT_EQ(outcome, OutcomeFled);
  AddFallen(0);
  EXPECT_EQ(EndTest(&outcome), 1);
  EXPECT_EQ(outcome, OutcomeLost);
}

}  // namespace
