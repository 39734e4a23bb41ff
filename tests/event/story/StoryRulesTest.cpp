// The fixed story scenes' decisions: the castle gate, the final dialogue's
// situations and the riddle statue's months; and the scenes run to their
// end in a task.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>
#include <set>

#include "engine/common/TaskScheduler.h"
#include "event/story/StoryEvents.h"
#include "event/story/StoryRules.h"
#include "event/story/StoryTestKit.h"
#include "event/screens/ScriptScreens.h"
#include "support/fakes/ScriptScreensFake.h"
#include "world/state/SceneWords.h"
#include "town/hall/AudienceRules.h"
#include "world/records/GameHeader.h"
#include "support/SampleScenarioFixture.h"
#include "world/items/ItemContainers.h"
#include "world/lists/ItemLists.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

TEST(CastleGateTest, LineAndWayOnBySituationAndCase) {
  struct Case {
    // Each row is one call CastleGate(s, c, type, queenOrder) with the outcome it must give. The
    // two rows for (1, 3) differ only in queenOrder: the guard's words change, the way stays shut.
    int s, c, type, queenOrder;
    GateScene scene;
    const char* line;
    int wayOn;
  } cases[] = {
      {1, 1, 0, 0, GateScene::Guard, "王様が勇者を捜しておられる。", 1},
      {1, 3, 0, 0, GateScene::Guard, "王様は今、誰にもお会いしません。", 0},
      {1, 3, 0, 1, GateScene::Guard, "お妃様のご命令で通せません。", 0},
      {2, 2, 0, 0, GateScene::Guard, "王様のご命令で通すわけにいかん。", 0},
      {1, 4, 0, 0, GateScene::EmptyGate, nullptr, 1},
      {2, 3, 0, 0, GateScene::EmptyGate, nullptr, 1},
      {3, 2, 0, 0, GateScene::EmptyGate, nullptr, 1},
      {1, 2, 0, 0, GateScene::Audience, nullptr, 0},
      {2, 1, 0, 0, GateScene::Audience, nullptr, 0},
      {0, 1, 0, 0, GateScene::Guard, "王様は今、誰にもお会いしません。", 0},  // no situation: shut
      {1, 2, 5, 0, GateScene::EmptyGate, nullptr, 1},  // a town of type 5 always stands empty
      {0, 0, 5, 0, GateScene::EmptyGate, nullptr, 1},
  };
  for (const Case& k : cases) {
    const GateOutcome g = CastleGate(k.s, k.c, k.type, k.queenOrder);
    EXPECT_EQ(g.scene, k.scene) << k.s << "," << k.c << "," << k.type;
    EXPECT_EQ(g.wayOn, k.wayOn) << k.s << "," << k.c << "," << k.type;
    // Rows without a line check only the scene and the way on; what guardLine holds for them is
    // left open.
    if (k.line != nullptr) {
      EXPECT_STREQ(g.guardLine, k.line) << k.s << "," << k.c;
    }
  }
}

TEST(RiddleMonthsTest, StepByTwoWrapAndGuardAnEmptyCalendar) {
  // The calendar fields are global and this test has no fixture to restore them, so it keeps a
  // copy and puts it back at the end.
  const GameHeader saved = g_GameHeader;
  g_GameHeader.monthsPerYear = 12;
  g_GameHeader.doubleMonth = 11;
  int m[8] = {};
  ASSERT_TRUE(RiddleMonths(m));
  // The row starts at the double month and wraps past 12: 11 + 2 = 13 becomes 1, and after 9 come
  // 11 and 1 again.
  const int expected[8] = {11, 1, 3, 5, 7, 9, 11, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m[i], expected[i]) << i;
  // A false proposal is neither the true next nor the one after it.
  for (int draw = 0; draw < 200; ++draw) {
    int truth = -1;
    // p runs from 2 to 6, so m[p + 1] reaches the last entry, m[7], and no further.
    const int p = 2 + draw % 5;
    const int proposal = RiddleProposal(m, p, &truth);
    if (truth) {
      EXPECT_EQ(proposal, m[p + 1]);
    } else {
      // The month after the true next is worked out here because m[p + 2] would leave the array at
      // p = 6. For p = 5 the next is 11, and 11 + 2 = 13 gives 1.
      const int after = m[p + 1] + 2 > 12 ? m[p + 1] - 10 : m[p + 1] + 2;
      EXPECT_TRUE(proposal != m[p + 1] && proposal != after && proposal >= 1 && proposal <= 12) << p;
    }
  }
  int positions[4] = {};
  RiddlePositions(positions);
  // Compared as a set: the order of the four positions is free, but each of 3 to 6 must come up
  // exactly once.
  EXPECT_EQ(std::set<int>(positions, positions + 4), (std::set<int>{3, 4, 5, 6}));
  // No calendar drawn: no riddle can be asked.
  g_GameHeader.monthsPerYear = 0;
  EXPECT_FALSE(RiddleMonths(m));
  g_GameHeader = saved;
}

class FinalDialogueTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
  }
  static void Set(int id, int state, int sub) {
    GetCharaRecord(id)->state = static_cast<std::uint8_t>(state);
    GetCharaRecord(id)->subState = static_cast<std::uint8_t>(sub);
  }
};

TEST_F(FinalDialogueTest, ChildTravellingWithThePartyOrAsFollower) {
  for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
  PartyAdd(0, 0);
  ClearFollowers();
  // Both children meet the class and state conditions from the start, so the first -1 can only
  // come from neither of them travelling along.
  SetTplByte(GetCharaRecord(4)->unit, tpl::Class, 14);
  SetTplByte(GetCharaRecord(5)->unit, tpl::Class, 14);
  Set(4, 4, 4);
  Set(5, 4, 4);
  EXPECT_EQ(FinalDialogueChild(), -1);  // nobody travels with the party
  PartyAdd(1, 5);
  EXPECT_EQ(FinalDialogueChild(), 5);
  Set(5, 3, 3);  // under an alias: no accusation
  EXPECT_EQ(FinalDialogueChild(), -1);
  // Character 5 leaves the slot and 4 joins as a follower instead, so the next result must come
  // from the follower list and not from the party slots.
  PartyRemove(1);
  AddFollower(4);
  EXPECT_EQ(FinalDialogueChild(), 4);
  SetTplByte(GetCharaRecord(4)->unit, tpl::Class, 3);  // not of the royal class
  EXPECT_EQ(FinalDialogueChild(), -1);
}

// A princess at the final dialogue asks after her sister, held captive, by
// the sister's name (each sister the one who accuses).
TEST_F(FinalDialogueTest, TheAccusingPrincessNamesHerSister) {
  for (const int child : {4, 5}) {
    // Each child needs a fresh scenario within one test body, so the fixture's SetUp and TearDown
    // are called by hand around each pass.
    SetUp();
    const int other = child == 4 ? 5 : 4;
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    ClearFollowers();
    SetTplByte(GetCharaRecord(child)->unit, tpl::Class, 14);
    // Everyone but the sister is at 4/4 and she is at 2/2. For child 4 this is the row of
    // AccusationAndReplySituations that expects 9 for the accusation and 10 for the reply.
    for (int id : {2, 3, 6, child}) Set(id, 4, 4);
    Set(other, 2, 2);
    PartyAdd(1, child);
    ASSERT_EQ(FinalDialogueChild(), child);
    std::vector<std::string> said;
    ASSERT_TRUE(storytest::RunInTask([&] {
      // A second task listens while the dialogue runs. It looks once a frame and stores a text
      // only when it differs from the last one stored, since a message stays open over many
      // frames.
      StartTask(
          [](std::uintptr_t a) {
            auto* lines = reinterpret_cast<std::vector<std::string>*>(a);
            for (;;) {
              const char* text = IsScriptMessageOpen() ? LastScriptMessage().Text : nullptr;
              if (text != nullptr && (lines->empty() || lines->back() != text)) lines->emplace_back(text);
              WaitFrames(1);
            }
          },
          reinterpret_cast<std::uintptr_t>(&said));
      RunFinalDialogue();
    }));
    // The listener loops for ever and holds a pointer to said. RunInTask ends leftover tasks only
    // when it runs out of frames, so after a normal end they must be stopped here, before said
    // goes out of scope.
    KillAllTasks();
    const std::string sister = GetCharaUnit(other)->name;
    const std::string self = GetCharaUnit(child)->name;
    bool named = false, selfNamed = false;
    for (const std::string& line : said) {
      // The name must stand directly before the question, so a line that merely mentions a sister
      // does not count. Either of the two wordings will do.
      named = named || line.find(sister + "は今どこにいるのですか") != std::string::npos ||
              line.find(sister + "をどこへやったのですか") != std::string::npos;
      selfNamed = selfNamed || line.find(self + "は今どこにいるのですか") != std::string::npos ||
                  line.find(self + "をどこへやったのですか") != std::string::npos;
    }
    EXPECT_TRUE(named) << "child " << child;
    EXPECT_FALSE(selfNamed) << "child " << child;
    TearDown();
  }
  // Leaves a built scenario behind for the TearDown that the test framework calls after the body.
  SetUp();
}

TEST_F(FinalDialogueTest, AccusationAndReplySituations) {
  // m is character 6 unless its record is empty (state 5).
  struct Case {
    // Pairs of state and sub-state for characters 2, 3, 6 and 5, in that order; the accuser is
    // character 4. t is the expected result of FinalSituationChild and u that of
    // FinalSituationReply.
    int king[2], queen[2], regent[2], other[2];
    int t, u;
  } cases[] = {
      {{4, 5}, {4, 4}, {4, 5}, {4, 4}, 1, 13},
      {{2, 2}, {4, 4}, {2, 2}, {4, 4}, 2, 2},
      {{1, 1}, {4, 4}, {6, 10}, {4, 4}, 3, 3},
      {{4, 4}, {4, 4}, {4, 7}, {4, 4}, 4, 4},
      {{4, 4}, {4, 4}, {4, 8}, {4, 4}, 6, 6},
      {{4, 7}, {4, 4}, {4, 4}, {4, 4}, 7, 8},
      {{4, 4}, {4, 4}, {4, 4}, {2, 2}, 9, 10},
      {{4, 4}, {4, 4}, {4, 4}, {4, 4}, 10, 13},
      {{4, 4}, {4, 4}, {4, 4}, {4, 5}, 11, 11},
      {{4, 6}, {4, 4}, {4, 6}, {4, 5}, 1, 1},
      {{4, 7}, {4, 10}, {5, 5}, {4, 5}, 7, 12},
  };
  for (const Case& c : cases) {
    // Every row writes all four records, so nothing carries over from the row before.
    Set(2, c.king[0], c.king[1]);
    Set(3, c.queen[0], c.queen[1]);
    Set(6, c.regent[0], c.regent[1]);
    Set(5, c.other[0], c.other[1]);
    EXPECT_EQ(FinalSituationChild(4), c.t) << c.t << "/" << c.u;
    EXPECT_EQ(FinalSituationReply(4), c.u) << c.t << "/" << c.u;
  }
}

class StoryEventTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    ResetTaskScheduler();
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
  }
  void TearDown() override {
    // Tasks go first, so that no scene is left running once the scenario under it is taken down.
    KillAllTasks();
    SampleScenarioFixture::TearDown();
  }
  // Starts a scene on the block and waits until the scene sets block.state back to 0. A scene that
  // never does so uses up the frame limit and gives false. The block can be used again for the
  // next run, as its state is then 0.
  static bool Run(void (*start)(StoryTaskBlock*), StoryTaskBlock& block, std::deque<int> keys = {}) {
    return storytest::RunInTask(
        [&] {
          start(&block);
          while (block.state != 0) WaitFrames(1);
        },
        std::move(keys));
  }
};

TEST_F(StoryEventTest, StatueStaysStoneWithoutTheBellAndAsksWithIt) {
  StoryTaskBlock block{};
  ASSERT_TRUE(Run(StartRiddleStatue, block));
  EXPECT_EQ(TestScenarioFlag(60), 0);
  EXPECT_EQ(g_GameHeader.storySwitch116, 0);
  // With the golden bell the statue wakes, greets and asks five questions.
  AddPartyItem(NewInstanceOf(InstanceKindOf(293, 0), 293));
  std::deque<int> answers;
  // Alternates the key 2 and Enter, 2 first. If the scene outlasts the 40 keys, RunInTask goes on
  // with Enter. The test asks only for flag 60, not for right answers.
  for (int i = 0; i < 40; ++i) answers.push_back(i % 2 ? storytest::Enter : storytest::Key2);
  ASSERT_TRUE(Run(StartRiddleStatue, block, answers));
  EXPECT_EQ(TestScenarioFlag(60), 1);
}

TEST_F(StoryEventTest, GrailWorksOnlyInTheDoubleMonthAndTheFerryIsSeenOnce) {
  StoryTaskBlock block{};
  // The month is first one short of the double month, then equal to it; nothing else changes
  // between the two runs, so the switch depends on that match alone.
  g_GameHeader.doubleMonth = 3;
  g_GameHeader.month = 2;
  ASSERT_TRUE(Run(StartGrailPlaced, block));
  EXPECT_EQ(g_GameHeader.storySwitch108, 0);
  g_GameHeader.month = 3;
  ASSERT_TRUE(Run(StartGrailPlaced, block));
  EXPECT_EQ(g_GameHeader.storySwitch108, 1);
  ASSERT_TRUE(Run(StartFerry, block));
  EXPECT_EQ(TestScenarioFlag(62), 1);
  ASSERT_TRUE(Run(StartSealedStone, block));
  EXPECT_EQ(TestScenarioFlag(61), 1);
}

TEST_F(StoryEventTest, TheStatueGreetsOnceThenWithOneOfItsLaterLines) {
  // What the statue says, line by line, while its scene runs.
  auto visit = [&](std::vector<std::string>* said) {
    StoryTaskBlock block{};
    std::deque<int> answers;
    for (int i = 0; i < 60; ++i) answers.push_back(i % 2 ? storytest::Enter : storytest::Key2);
    return storytest::RunInTask(
        [&] {
          StartRiddleStatue(&block);
          while (block.state != 0) {
            const ScriptMessageShown m = LastScriptMessage();
            if (m.Text != nullptr && (said->empty() || said->back() != m.Text)) said->push_back(m.Text);
            WaitFrames(1);
          }
        },
        std::move(answers));
  };
  // Finds a whole line, not a part of one, so the greetings must match to the last mark.
  auto shown = [](const std::vector<std::string>& said, const char* line) {
    return std::find(said.begin(), said.end(), std::string(line)) != said.end();
  };
  const char* const later[] = {"懲りずに、またのこのこと。", "今度こそ、まともな返事をもって来たのだろうねぇ？",
                               "おや、またおでましかい？"};
  AddPartyItem(NewInstanceOf(InstanceKindOf(293, 0), 293));
  std::vector<std::string> first;
  ASSERT_TRUE(visit(&first));
  EXPECT_TRUE(shown(first, "この先へ進みたくば、わらわの問いに答えてみせよ。"));
  for (const char* line : later) EXPECT_FALSE(shown(first, line)) << line;
  // Later visits need no bell: the statue knows the party and asks again.
  g_ItemContainers.partyItems.serials.clear();
  // Collects the greetings over all six visits, while greeted below counts those of a single
  // visit.
  std::set<std::string> greetings;
  for (int visitNumber = 0; visitNumber < 6; ++visitNumber) {
    std::vector<std::string> again;
    ASSERT_TRUE(visit(&again));
    EXPECT_FALSE(shown(again, "この先へ進みたくば、わらわの問いに答えてみせよ。"));
    int greeted = 0;
    for (const char* line : later)
      if (shown(again, line)) {
        ++greeted;
        greetings.insert(line);
      }
    // Exactly one of the three later lines per visit: neither silence nor two greetings in a row
    // will pass.
    EXPECT_EQ(greeted, 1);
    bool asked = false;
    for (const std::string& line : again) asked = asked || line.find("それでは、") != std::string::npos;
    EXPECT_TRUE(asked);
  }
  EXPECT_GT(greetings.size(), 1u);  // drawn, not fixed
}

TEST_F(StoryEventTest, ARefusedTidyAtTheGateStopsTheFirstAudiencesRewards) {
  // The king away (sub-state 7), the rest of the family at home: the gate
  // audience of the second kind, with the first audience's rewards.
  for (int id : {3, 4, 5, 6}) {
    GetCharaRecord(id)->state = 4;
    GetCharaRecord(id)->subState = 4;
  }
  GetCharaRecord(2)->state = 4;
  GetCharaRecord(2)->subState = 7;
  // With flag 0 clear the first audience is still to come; the scene sets the flag when it ends.
  ClearScenarioFlag(0);
  // Makes sure the records above really lead to situation 2, case 1, before the scene runs.
  // CastleGateTest has the same pair as an Audience with the way on at 0, which is what
  // block.value must show at the end.
  ASSERT_EQ(AudienceSituation(), 2);
  ASSERT_EQ(AudienceCase(2), 1);
  LocationKind = LocationTown;
  g_SceneBlock.worldPlaceIndex = 0;
  // Fills the party's items to the last place, so that a reward weapon finds no room and the
  // question of tidying comes up. The loop relies on each added item raising the count.
  while (g_ItemContainers.partyItems.Count() < PartyItemCapacity)
    AddPartyItem(NewInstanceOf(InstanceKindOf(293, 0), 293));
  const std::int32_t gold = g_PartyRecord.gold;
  g_ScriptServiceAnswers = {};
  g_ScriptServiceAnswers.scripted = 1;
  g_ScriptServiceAnswers.tidyAccepted = 0;
  StoryTaskBlock block{};
  ASSERT_TRUE(Run(StartCastleAudience, block));
  EXPECT_EQ(g_ScriptServiceAnswers.tidyScreens, 0);  // refused: the tidy screen never opened
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), PartyItemCapacity);  // no weapon came
  EXPECT_EQ(g_PartyRecord.gold, gold);                                // nor the gold after it
  EXPECT_EQ(TestScenarioFlag(0), 1);                                  // the audience is over all the same
  EXPECT_EQ(block.value, 0);                                          // and the way stays closed
  g_ScriptServiceAnswers = {};
}

}  // namespace
