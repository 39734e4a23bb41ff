#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "battle/field/BattleGrid.h"
#include "battle/move/Escape.h"
#include "world/groups/EncounterGroups.h"
#include "battle/request/BattleRequest.h"
#include "battle/results/BattleResults.h"
#include "battle/results/BattleRewards.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

class BattleResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    ResetBattleState();
    const int ids[3] = {0, 4, 7};
    for (int s = 0; s < 3; ++s) {
      UnitRecord* u = GetCharaUnit(ids[s]);
      for (auto& slot : u->equip) slot = -1;
      u->rememberedWeapon = -1;
      u->morale = 100;
      SetPartySlot(s, ids[s]);
    }
    SetUpBattleUnits(BattleKindPlain);
    BuildPresentSlotLists();
    Liking(4, 150);
    Liking(7, 150);
  }
  void TearDown() override {
    ResetBattleState();
  }
  static void Liking(int c, int value) {
    for (int other : {0, 4, 7}) GetCharaUnit(c)->relation[other] = static_cast<std::uint8_t>(value);
  }
  static void Gone(int k, bool walkedOff) {
    if (walkedOff) AddLeftField(k);
    else AddFallen(k);
    ClearUnitPresence(k);
  }
};

TEST_F(BattleResultsTest, ALostBattleStillWritesEveryMember) {
  Gone(0, false);
  Gone(2, false);
  BattleRequest request{};
  WriteBattleResults(request, OutcomeLost);
  const std::uint8_t expected[5] = {MemberFell, MemberOnField, MemberFell, MemberAbsent, MemberAbsent};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(request.memberResults[i], expected[i]) << i;
  EXPECT_EQ(request.outcome, OutcomeLost);
}

TEST_F(BattleResultsTest, FleeingWithNoOpenEdgePartsOrLeavesBehind) {
  for (int e = 0; e < ExitSideCount; ++e) g_BattleGrid.exits[e] = 0;
  Gone(0, true);
  Unit(0)->leftBySide = 3;
  GetCharaUnit(7)->status = StatusAsleep;  // asleep: always left behind
  int behind = 0, parted = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SeedRandom(seed);
    const bool half = Random() % 100 < 50;
    SeedRandom(seed);
    BattleRequest request{};
    WriteBattleResults(request, OutcomeFled);
    EXPECT_EQ(request.escapeSide, 3);
    EXPECT_EQ(request.memberResults[0], MemberWalkedOff);
    EXPECT_EQ(request.memberResults[1], half ? MemberLeftBehind : MemberParted) << seed;
    EXPECT_EQ(request.memberResults[2], MemberLeftBehind);
    (half ? behind : parted)++;
  }
  EXPECT_GT(behind, 0);
  EXPECT_GT(parted, 0);
}

TEST_F(BattleResultsTest, LoyaltyOfAMemberLeftApartAfterAWin) {
  struct Case {
    int liking, threshold;
    bool partsBelow;  // parts when rand % 100 is below the threshold, else stays below it
  } cases[] = {{105, 5, true}, {45, 20, false}};
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
      // The win moves the relations of who left apart: set them each time.
      Liking(4, 0);
      GetCharaUnit(4)->relation[0] = static_cast<std::uint8_t>(c.liking);
      GetCharaUnit(4)->relation[7] = static_cast<std::uint8_t>(c.liking);
      ResetBattleState();
      SetUpBattleUnits(BattleKindPlain);
      Gone(1, true);
      SeedRandom(seed);
      const bool below = Random() % 100 < c.threshold;
      const bool parts = c.partsBelow ? below : !below;
      const bool behind = parts && Random() % 100 < 50;
      SeedRandom(seed);
      BattleRequest request{};
      WriteBattleResults(request, OutcomeWon);
      const std::uint8_t expected = parts ? (behind ? MemberLeftBehind : MemberParted) : MemberLeftApart;
      EXPECT_EQ(request.memberResults[1], expected) << c.liking << " seed " << seed;
    }
  }
}

TEST_F(BattleResultsTest, TheStoryGroupsLeaderFallingIsASpecialWin) {
  SetTplU16(*GetCharaUnit(1), 0, 321);
  const int index = CreateEncounterGroup({48, 0, 0});
  ASSERT_GE(index, 0);
  g_EncounterGroups.current = index;
  DefeatedFoe foe{321, 5, 0, 0, 0, 0};
  g_BattleState.defeatedFoes.push_back(foe);
  BattleRequest request{};
  WriteBattleResults(request, OutcomeWon);
  EXPECT_EQ(request.outcome, OutcomeSpecialWin32);
  WriteBattleResults(request, OutcomeLost);
  EXPECT_EQ(request.outcome, OutcomeLost);
}

// A battle broken off ends as a withdrawal nobody chose. The same battle,
// on a field whose exits are all closed, once left by the leader over the
// south edge and once broken off: after the withdrawal the member standing
// cannot reach an edge and parts or is left behind (always, asleep); broken
// off, the leader and that member both stand and stay with the party, whether
// awake or asleep, and lose no morale, with no draw made for them. The member
// who walked off earlier is settled alike in both, and the felled foes bring
// the same experience, gold, treasure and special win over the story group
// whose leader fell (the rewards drawn from the same generator state); no
// side was left by.
TEST_F(BattleResultsTest, ABrokenOffBattleKeepsEveryMemberStandingInTheParty) {
  struct Ending {
    BattleRequest request{};
    int morale[3] = {};
    std::uint64_t memberDraws = 0;
  };
  const int ids[3] = {0, 4, 7};
  for (const int status : {0, static_cast<int>(StatusAsleep)}) {
    SCOPED_TRACE(testing::Message() << "standing member's status " << status);
    Ending endings[2];
    for (const bool broken : {false, true}) {
      SetUp();
      ClearEncounterGroups();
      for (int e = 0; e < ExitSideCount; ++e) g_BattleGrid.exits[e] = 0;
      SetTplU16(*GetCharaUnit(1), 0, 321);
      const int index = CreateEncounterGroup({48, 0, 0});
      ASSERT_GE(index, 0);
      g_EncounterGroups.current = index;
      g_BattleState.defeatedFoes.push_back(DefeatedFoe{321, 5, 2, 3, 1, 1});
      g_BattleState.defeatedFoes.push_back(DefeatedFoe{322, 6, 1, 1, 0, 1});
      Gone(1, true);  // a member who walked off during the battle, westward
      Unit(1)->leftBySide = EscapeWest;
      Liking(4, 40);  // may well part on a loyalty roll
      GetCharaUnit(7)->status = static_cast<std::uint16_t>(status);
      if (broken) {
        g_BattleState.brokenOff = 1;
      } else {
        Gone(0, true);
        Unit(0)->leftBySide = EscapeSouth;
      }
      Ending& e = endings[broken];
      SeedRandom(5);
      ResetRandomDrawCount();
      WriteBattleResults(e.request, OutcomeFled);
      // Less the walked-off member's loyalty roll and, when it parts, the
      // roll that may leave it behind.
      e.memberDraws = RandomDrawCount() - (e.request.memberResults[1] == MemberLeftApart ? 1 : 2);
      SeedRandom(9);
      SumBattleRewards(e.request);
      for (int a = 0; a < 3; ++a) e.morale[a] = GetCharaUnit(ids[a])->morale;
    }
    const Ending& fled = endings[0];
    const Ending& broken = endings[1];
    EXPECT_EQ(fled.request.escapeSide, EscapeSouth);
    EXPECT_EQ(broken.request.escapeSide, NoEscapeSide);
    EXPECT_EQ(fled.request.memberResults[0], MemberWalkedOff);
    EXPECT_EQ(broken.request.memberResults[0], MemberOnField);
    const std::uint8_t apart[] = {MemberParted, MemberLeftBehind};
    EXPECT_NE(std::count(std::begin(apart), std::end(apart), fled.request.memberResults[2]), 0);
    if (status != 0) {
      EXPECT_EQ(fled.request.memberResults[2], MemberLeftBehind);
    }
    EXPECT_EQ(broken.request.memberResults[2], MemberOnField);
    EXPECT_EQ(broken.request.memberResults[1], fled.request.memberResults[1]);
    EXPECT_NE(broken.request.memberResults[1], MemberOnField);
    EXPECT_EQ(broken.memberDraws, 0u);
    for (int a : {0, 2}) EXPECT_EQ(broken.morale[a], 100) << a;
    EXPECT_EQ(fled.morale[0], 100);  // walked off: no morale step
    EXPECT_EQ(fled.request.outcome, OutcomeSpecialWin32);
    EXPECT_EQ(broken.request.outcome, OutcomeSpecialWin32);
    EXPECT_GT(broken.request.expSum, 0);
    EXPECT_GT(broken.request.goldSum, 0);
    EXPECT_EQ(broken.request.expSum, fled.request.expSum);
    EXPECT_EQ(broken.request.goldSum, fled.request.goldSum);
    EXPECT_EQ(broken.request.specialFlag, 1);
    EXPECT_EQ(broken.request.specialFlag, fled.request.specialFlag);
    EXPECT_EQ(broken.request.bonusFlag, fled.request.bonusFlag);
    ClearEncounterGroups();
  }
}

}  // namespace
