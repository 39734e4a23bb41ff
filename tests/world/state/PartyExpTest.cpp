/*
 * Checks how experience is multiplied, shared among the occupied party slots and added to members,
 * and what monsters are worth. Awards depend on the difficulty and options of a scenario slot, so
 * the fixture points g_GameHeader.slotNumber at slot 0 and sets that slot up before a test places
 * its members.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "shell/save/ScenarioSlots.h"
#include "ui/caption/CaptionWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {

class PartyExpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    g_GameHeader.slotNumber = 0;
    // Difficulty 2 leaves awards unscaled.
    g_ScenarioSlots[0].difficulty = 2;
    g_ScenarioSlots[0].optionBits = 0;
  }
  void TearDown() override {
    g_ScenarioSlots[0].difficulty = 0;
  }
  UnitRecord& Member(int slot, int id, int level) {
    SetPartySlot(slot, id);
    UnitRecord& u = *GetCharaUnit(id);
    SetUnitLevelByte(u, level);
    // Starts the member at the bottom of the level, with the next threshold one level up.
    u.experience = ExpForLevel(level - 1);
    u.nextExperience = ExpForLevel(level);
    return u;
  }
};

TEST_F(PartyExpTest, SharesRoundUpAndNothingIsGainedFromZero) {
  for (int s = 0; s < 4; ++s) Member(s, s, 5);
  // 10 / 4 is 2.5, so each of the four gets 3, which pays out 12 in total.
  EXPECT_EQ(ExpShare(0, 10), 3u);
  EXPECT_EQ(ExpShare(3, 10), 3u);
  EXPECT_EQ(ExpShare(4, 10), 0u) << "an empty slot";
  const std::int32_t before = GetCharaUnit(0)->experience;
  EXPECT_EQ(AwardPartyExp(0, 0), 4);
  EXPECT_EQ(+GetCharaUnit(0)->experience, before);
  // Difficulty 3 halves 1 point to 0: nobody gains anything.
  g_ScenarioSlots[0].difficulty = 3;
  AwardPartyExp(1, 0);
  EXPECT_EQ(+GetCharaUnit(0)->experience, before);
  // Difficulty 1 and the double-rewards option each double it.
  g_ScenarioSlots[0].difficulty = 1;
  g_ScenarioSlots[0].optionBits = ScenarioOptionDoubleRewards;
  EXPECT_EQ(MultipliedExp(10), 40u);
}

TEST_F(PartyExpTest, ExperienceSaturatesAndLevelsStopAtThirty) {
  UnitRecord& u = Member(0, 0, 29);
  // A lone member gets the whole award; added to the experience already held it would pass 32
  // bits, so it stops at the top.
  AwardPartyExp(0xfffffff0u, 0);
  EXPECT_EQ(UnitLevel(u), MaxMemberLevel);
  EXPECT_EQ(static_cast<std::uint32_t>(u.experience), 0xffffffffu);
  // Wrapping would leave 99 here.
  AwardPartyExp(100, 0);
  EXPECT_EQ(static_cast<std::uint32_t>(u.experience), 0xffffffffu) << "no wrap past the top";
  EXPECT_EQ(UnitLevel(u), MaxMemberLevel);
}

TEST_F(PartyExpTest, AnnouncementNamesTheHeroAndHisCompanions) {
  toolkit::ToolkitDisplay display;
  toolkit::ToolkitFrames frames;
  std::strcpy(Member(0, 0, 3).name, "ABC");
  g_GameHeader.options.messageSpeed = 4;
  // Static so that the captureless callback can set it.
  static int done;
  for (int members : {1, 2}) {
    if (members == 2) Member(1, 1, 3);
    done = 0;
    // The announcing award runs as a task because it spans frames: the caption is up after 2 and
    // gone, with the task finished, by 72.
    ASSERT_TRUE(StartTask([](std::uintptr_t) { AwardPartyExp(7, 1); }, 0, [](std::uintptr_t) { done = 1; }, 0));
    frames.Frames(2);
    int style = -1;
    // The text gives the full 7 even with two members, whose rounded-up shares are 4 each.
    EXPECT_STREQ(GetCaptionText(&style), members == 1 ? "ABCは7の経験値を得た。" : "ABC達は7の経験値を得た。");
    frames.Frames(70);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(IsCaptionWindowOpen(), 0);
  }
}

TEST_F(PartyExpTest, MonsterValuesDrawOnceAtEveryLevel) {
  Member(0, 0, 10);
  for (int a = 0; a <= 40; ++a)
    for (int b : {0, 1, 3}) {
      SeedRandom(static_cast<std::uint32_t>(a * 7 + b));
      ResetRandomDrawCount();
      EXPECT_GE(MonsterExpValue(a, b), 1u);
      const std::uint32_t gold = MonsterGoldValue(a, b);
      // One draw per call, even when b is 0 and the gold is 0, so the random sequence moves on
      // equally in each case.
      EXPECT_EQ(RandomDrawCount(), 2u);
      if (b == 0) {
        EXPECT_EQ(gold, 0u);
      }
    }
  // A level-0 monster: only the bonus of the hero's level counts.
  SeedRandom(1);
  // Integer division makes 2 / 11 / 12 zero, leaving (0 + 100) / 10 = 10.
  EXPECT_EQ(MonsterExpValue(0, 1), (2u / 11u / 12u + 100u) / 10u);
  EXPECT_EQ(MonsterGoldValue(0, 1), 0u);
  EXPECT_EQ(WageIncrement(7), 49);
}

}  // namespace
