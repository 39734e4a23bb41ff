// What companions say: each generator's group and its draws, the fallbacks,
// the story rules and the fortune teller's hint.

#include <gtest/gtest.h>

#include <cstring>

#include "support/CampScreenFixture.h"
#include "camp/talk/Conversation.h"
#include "camp/talk/TalkLines.h"
#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "support/CurrentWorld.h"
#include "world/common/GameRandom.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/GameTables.h"

namespace {

class ConversationTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    SeedRandom(12345);
  }
  static UnitRecord& Mia() { return Unit(kCompanion); }
  // Reading also resets the counter, so a result covers just the draws since the previous call.
  // Call it once before the code under test to throw away what the setup drew.
  static int Draws() {
    const int n = static_cast<int>(RandomDrawCount());
    ResetRandomDrawCount();
    return n;
  }
  // Checks the group number and also that the line's index lies in the group's half-open span,
  // start up to but not including start + size.
  static bool InGroup(const TalkLine& line, int group) {
    const TalkGroupSpan g = TalkGroups[group];
    return line.group == group && line.index >= g.start && line.index < g.start + g.size;
  }
};

TEST_F(ConversationTest, TheTableHoldsItsGroupsInOrder) {
  EXPECT_STREQ(TalkLines[TalkGroups[TalkPeaceful].start], "無理してまで戦いたくない②。");
  EXPECT_STREQ(TalkLines[TalkGroups[TalkMistyTown].start + 4], "霧の中を漂うって、まるで町が動き回ってるような言い方⑩。");
  EXPECT_STREQ(TalkLines[TalkGroups[TalkMirageTown].start], "荒野に浮かぶ、蜃気楼のような町か……きっと①達なら辿り着ける②。");
  EXPECT_STREQ(TalkLines[TalkLineCount - 1], "宿屋の⑤と占い師の⑦は、実は付き合ってるって噂④。応援して⑨。");
}

TEST_F(ConversationTest, AboutTheCompanion) {
  struct Case {
    const char* what;
    int which;
    void (*setUp)(UnitRecord&);
    int group;  // -1 nothing to say
    // Random draws the call must use. A topic with nothing to say takes none, so it leaves the
    // generator's sequence unchanged for whatever is drawn next.
    int draws;
  } cases[] = {
      {"aptitudes all 5 or less", 3, [](UnitRecord& u) { std::memset(u.templ + tpl::Growth, 5, 8); }, -1, 0},
      {"the highest aptitude", 3,
       [](UnitRecord& u) {
         std::memset(u.templ + tpl::Growth, 3, 8);
         u.templ[tpl::Growth + 6] = 9;
       },
       TalkDexterity, 2},
      {"weakness to fire", 1, [](UnitRecord& u) { SetTplByte(u, tpl::Affinity2, 1); }, TalkWeakFire, 1},
      {"no weakness", 1, [](UnitRecord& u) { SetTplByte(u, tpl::Affinity2, 7); }, -1, 0},
      {"a monster type without a name keeps its marker", 1,
       [](UnitRecord& u) {
         SetTplByte(u, tpl::Affinity2, 12);
         SetTplU16(u, tpl::AffinityTemplate2, 0xffff);
       },
       TalkWeakMonsterType, 1},
      {"no disliked monster", 2, [](UnitRecord& u) { SetTplU16(u, tpl::Rival, 0xffff); }, -1, 0},
      {"high spirits", 4, [](UnitRecord& u) { u.morale = 150; }, TalkHighSpirits, 1},
      {"low spirits", 4, [](UnitRecord& u) { u.morale = 49; }, TalkLowSpirits, 1},
      {"ordinary spirits", 4, [](UnitRecord& u) { u.morale = 100; }, -1, 0},
      {"combative", 0, [](UnitRecord& u) { SetTplByte(u, tpl::Personality2, 1); }, -2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one record that is not reset between them, so changes pile up. A new row must
    // set every field its own topic reads.
    c.setUp(Mia());
    Draws();
    const TalkLine line = SelfLine(1, c.which);
    EXPECT_EQ(Draws(), c.draws);
    // The draw count has been checked by now; only the group is left open for this row.
    if (c.group == -2) continue;  // which personality depends on the draw
    EXPECT_EQ(line.group, c.group);
    if (c.group >= 0) {
      EXPECT_TRUE(InGroup(line, c.group));
    }
    if (c.group == TalkWeakMonsterType) {
      // The template number 0xffff yields no name to put in, so the marker must still stand in the
      // finished text.
      EXPECT_NE(line.text.find("■"), std::string::npos);
    }
  }
}

TEST_F(ConversationTest, AboutTheCompanionsWithTwoMembers) {
  UnitRecord& hero = Unit(kHero);
  // Mia likes the hero, the hero dislikes Mia.
  Mia().relation[kHero] = 200;
  hero.relation[kCompanion] = 10;
  Draws();
  // Mia's 200 for the hero is not enough here: the hero's byte for her is 10, and this topic needs
  // both sides.
  EXPECT_EQ(CompanionsLine(1, 0).group, -1);  // not mutual
  EXPECT_EQ(Draws(), 0);                       // no candidate: no draw
  const TalkLine likes = CompanionsLine(1, 1);
  EXPECT_TRUE(InGroup(likes, TalkLikes));
  EXPECT_NE(likes.text.find("Hero"), std::string::npos);
  // Only the speaker's own feelings count: the hero's 10 for Mia gives her nothing to say, as her
  // own byte for him is 200.
  EXPECT_EQ(CompanionsLine(1, 2).group, -1);
  // The least liked is Mia herself (one relation byte, 10): nothing to say.
  EXPECT_EQ(CompanionsLine(1, 3).group, -1);
  // The most liked is the hero (200).
  const TalkLine most = CompanionsLine(1, 4);
  EXPECT_TRUE(InGroup(most, TalkMostLiked));
  // Alone, the averages have nobody to divide by.
  g_PartyRecord.slots[1] = 0xffff;
  EXPECT_EQ(CompanionsLine(0, 3).group, -1);
  EXPECT_EQ(CompanionsLine(0, 4).group, -1);
}

TEST_F(ConversationTest, EveryTopicFallsBackToItsGeneralLines) {
  std::memset(Mia().templ + tpl::Growth, 0, 8);
  SetTplByte(Mia(), tpl::Affinity2, 0);
  SetTplU16(Mia(), tpl::Rival, 0xffff);
  // Morale 100 lies between the low (49) and high (150) spirits of the table above, so neither of
  // those lines applies.
  Mia().morale = 100;
  Mia().relation[kHero] = 100;  // neither liked nor disliked
  Unit(kHero).relation[kCompanion] = 100;
  // The topic's generator is picked by chance, so forty seeds are tried to reach the different
  // branches. The setup empties aptitudes, weakness, rival and spirits but not personality, which
  // is why the self topic may also answer with a group up to TalkTimid.
  for (int seed = 1; seed <= 40; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    const TalkLine self = ComposeTalkLine(1, TopicSelf);
    EXPECT_TRUE(self.group == TalkSelfGeneral || self.group <= TalkTimid) << seed;
    const TalkLine others = ComposeTalkLine(1, TopicCompanions);
    EXPECT_EQ(others.group, TalkCompanionsGeneral) << seed;
  }
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(ConversationTest, TheStoryAndTheFortuneTellersHint) {
  // These globals outlive the test, so they are copied here and put back at its end. The checks
  // between are EXPECTs, which do not return early and skip that.
  const auto savedDungeons = g_ScenarioHeader.dungeons;
  const auto savedSlots = g_EventSlots;
  const GameHeader savedHeader = g_GameHeader;
  g_ScenarioHeader.dungeons.assign(10, DungeonRecord{});
  g_GameHeader.lastGuidedTown = g_GameHeader.lastGuidedDungeon = -1;
  g_GameHeader.strongholdTold = g_GameHeader.wayClosed = 0;
  EXPECT_EQ(StoryTalkLine().group, -1);
  g_GameHeader.lastGuidedDungeon = 4;  // a dungeon still to be visited
  EXPECT_EQ(StoryTalkLine().group, TalkNextDungeon);
  // Once the guided dungeon is visited the hint has nothing left to say, although
  // lastGuidedDungeon still holds 4.
  g_ScenarioHeader.dungeons[4].visited = 1;
  EXPECT_EQ(StoryTalkLine().group, -1);
  // Index 9 is the last of the ten dungeons; visiting it switches the story to the final battle.
  g_ScenarioHeader.dungeons[9].visited = 1;
  EXPECT_EQ(StoryTalkLine().group, TalkFinalBattleNear);
  g_ScenarioHeader.dungeons[9].visited = 0;
  g_GameHeader.wayClosed = 1;
  g_OtherWorldBlock.tripState = 3;
  EXPECT_EQ(StoryTalkLine().group, TalkTripStage34);
  g_OtherWorldBlock.tripState = 0;

  // Quest slot 1 holds event 40 on page 2; the teller pointed at its page 3.
  for (EventSlot& s : g_EventSlots.Slots) s.EventIndex = -1;
  g_EventSlots.Slots[1].EventIndex = 40;
  g_EventSlots.Slots[1].State = 1;
  g_EventSlots.Slots[1].Page = 2;
  // The word packs the event in its low 16 bits and the page above them: 40 | (3 << 16) is 196648.
  // The slot is on page 2, so the page pointed at is still ahead.
  g_GameHeader.questHintTold[1] = 40 | (3 << 16);
  SetCurrentWorld(1);
  EXPECT_EQ(QuestHintLine().group, -1);  // never in the second world
  // The refusal in the second world must leave the stored word alone: the same word gives the hint
  // again back in world 0.
  SetCurrentWorld(0);
  EXPECT_EQ(QuestHintLine().group, TalkFortuneHint);
  // The quest was replaced: the word is cleared when the topic looks at it.
  g_EventSlots.Slots[1].EventIndex = 41;
  EXPECT_EQ(QuestHintLine().group, -1);
  EXPECT_EQ(g_GameHeader.questHintTold[1], -1);
  g_ScenarioHeader.dungeons = savedDungeons;
  g_EventSlots = savedSlots;
  g_GameHeader = savedHeader;
}
#endif

}  // namespace
