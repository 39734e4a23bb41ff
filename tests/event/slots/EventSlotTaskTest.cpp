/*
 * Runs the slot tasks frame by frame and checks how a quest moves between its pages and ends. A
 * test requests the begin, posts a command in the slot and runs a frame; the slot's task takes the
 * command, and the result of the page's script names the next page or ends the quest. When a quest
 * ends, a pending draw may fill the slot again. Commands work only on a begun quest here, so tests
 * call Begin before Post.
 */
#include "event/slots/EventSlotTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "event/screens/Notices.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "support/SampleScenarioFixture.h"
#include "world/common/GameRandom.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"

namespace {

// A made scenario over a table of two-page town quests, the slot tasks
// running; the script stand-in answers what each test sets.
class EventSlotTaskTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 1);
    AllocEvents(EventCount);
    for (int e = 0; e < EventCount; ++e) {
      EventRecord& r = Events.Records[e];
      r.Head.PageCount = 2;
      for (int p = 0; p < 2; ++p) {
        r.Pages[p].Head.LevelCode = 1;
        r.Pages[p].Head.PlaceKind = PlaceTown;
        r.Pages[p].Head.SceneKind = 5;
      }
    }
    SeedRandom(4);
    // The first draw needs the event table filled and the random numbers seeded, and the tasks are
    // started only once the slots hold their quests.
    ResetEventSlots();
    ResetTaskScheduler();
    StartEventSlotTasks();
    AnswerScripts(0);
  }
  void TearDown() override {
    // The tasks work on the slots and events, so they end before the scenario under them is taken
    // down.
    KillAllTasks();
    SampleScenarioFixture::TearDown();
  }
  // Every page's first script becomes "\ev(result)".
  static void AnswerScripts(int result) {
    const std::string text = "\\ev(" + std::to_string(result) + ")";
    for (int e = 0; e < EventCount; ++e)
      for (int p = 0; p < 2; ++p) {
        char*& script = Events.Records[e].Pages[p].FirstScript;
        // Tests change the answer more than once, so the old text is freed before its pointer is
        // replaced.
        delete[] script;
        script = nullptr;
        // The extra byte is for the end of the text; memcpy below copies the characters only.
        AllocTextBlock(&script, static_cast<std::uint32_t>(text.size() + 1));
        std::memcpy(script, text.c_str(), text.size());
      }
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) RunTasks();
  }
  static void Begin(int slot) {
    SlotAt(slot).State = SlotBeginRequested;
    Frames(1);
  }
  static void Post(int slot, int command) {
    SlotAt(slot).EventCommand = command;
    // With no hold the task may take the command in the next frame.
    SlotAt(slot).CommandHold = 0;
  }
};

TEST_F(EventSlotTaskTest, ABegunQuestRunsItsPagesAndSlotZeroDrawsOnce) {
  const int first = SlotAt(0).EventIndex;
  ASSERT_NE(first, -1);
  Frames(2);
  EXPECT_EQ(SlotAt(0).State, SlotWaiting);  // nothing begins by itself here
  Begin(0);
  EXPECT_EQ(SlotAt(0).State, SlotUnderWay);
  EXPECT_EQ(SlotAt(0).Page, 1);
  EXPECT_EQ(SlotAt(0).PageLevel, 1);
  EXPECT_EQ(SlotAt(0).PagePlaceKind, PlaceTown);

  AnswerScripts(2);
  Post(0, EventCommandFirstScript);
  Frames(1);
  EXPECT_EQ(SlotAt(0).Page, 2);
  EXPECT_EQ(SlotAt(0).PrevPage, 1);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandNone);

  // The quest ends: slot 0 draws its second quest, then none.
  AnswerScripts(0);
  // Result 0 ends the quest and uses slot 0's one pending draw. The finish further down finds none
  // left, so the slot stays empty.
  Post(0, EventCommandFirstScript);
  Frames(1);
  EXPECT_NE(SlotAt(0).EventIndex, -1);
  EXPECT_NE(SlotAt(0).EventIndex, first);
  EXPECT_EQ(SlotAt(0).PendingDraws, 0);
  EXPECT_EQ(SlotAt(0).State, SlotWaiting);
  Begin(0);
  Post(0, EventCommandFinish);
  Frames(1);
  EXPECT_EQ(SlotAt(0).EventIndex, -1);
}

TEST_F(EventSlotTaskTest, ALostBattleEndsWithoutADraw) {
  Begin(0);
  AnswerScripts(-1);
  Post(0, EventCommandFirstScript);
  Frames(1);
  EXPECT_EQ(SlotAt(0).EventIndex, -1);
  // Unlike result 0, a loss leaves the pending draw unused and the slot empty.
  EXPECT_EQ(SlotAt(0).PendingDraws, 1);
}

TEST_F(EventSlotTaskTest, AResultOutsideThePagesEndsTheQuest) {
  Begin(1);
  AnswerScripts(3);  // only two pages in use
  Post(1, EventCommandFirstScript);
  Frames(1);
  // Page 3 lies beyond PageCount 2, so the result counts as an end. Slot 1 has no pending draw and
  // stays empty.
  EXPECT_EQ(SlotAt(1).EventIndex, -1);
}

TEST_F(EventSlotTaskTest, AnImmediatePageLeadingToItselfEndsAfterSixteenFrames) {
  const int event = SlotAt(2).EventIndex;
  EventPageHead& second = Events.Records[event].Pages[1].Head;
  // With these settings page 2 runs its script without a posted command, and its answer 2 leads
  // back to page 2.
  second.PlaceKind = PlaceAsBefore;
  second.SceneKind = 18;
  second.ConditionKind = 0;
  Begin(2);
  AnswerScripts(2);
  Post(2, EventCommandFirstScript);
  int frames = 0;
  // The cap of 100 frames makes an endless chain fail the test instead of hanging it.
  while (SlotAt(2).EventIndex == event && frames < 100) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(SlotAt(2).EventIndex, -1);
  EXPECT_GE(frames, 15);  // a frame between two pages of the chain
  EXPECT_LT(frames, 100);
}

TEST_F(EventSlotTaskTest, DeadlineStepsBackAPageAndEndsOnPageOne) {
  Begin(0);
  AnswerScripts(2);
  Post(0, EventCommandFirstScript);
  Frames(1);
  ASSERT_EQ(SlotAt(0).Page, 2);
  const int event = SlotAt(0).EventIndex;
  Post(0, EventCommandDeadline);
  Frames(1);
  EXPECT_EQ(SlotAt(0).Page, 1);
  EXPECT_EQ(SlotAt(0).EventIndex, event);
  Post(0, EventCommandDeadline);
  Frames(1);
  // Page 1 has no page before it, so the deadline ends the quest. Slot 0 still has a draw pending,
  // hence the check for another event rather than for -1.
  EXPECT_NE(SlotAt(0).EventIndex, event);
}

TEST_F(EventSlotTaskTest, HeldCommandsWaitUntilThePosterIsIdle) {
  Begin(1);
  SlotAt(1).EventCommand = EventCommandFinish;
  SlotAt(1).CommandHold = 1;
  Frames(3);
  EXPECT_NE(SlotAt(1).EventIndex, -1);
  // The call answers 0 because a command is still waiting, and the same call lets the task take it
  // in the next frame.
  EXPECT_EQ(EventCommandsIdle(), 0);  // releases the hold
  Frames(1);
  EXPECT_EQ(SlotAt(1).EventIndex, -1);
  EXPECT_EQ(EventCommandsIdle(), 1);
}

TEST_F(EventSlotTaskTest, ACompanionWhoLeftComesBackAtTheEnd) {
  Begin(0);
  const int id = PartyMember(0);
  ASSERT_NE(id, NoPartySlot);
  SlotAt(0).LeftCompanion = id;
  // The unit is copied before PartyRemove, so the slot holds the companion as he was in the party.
  SlotAt(0).LeftCompanionUnit = *GetCharaUnit(id);
  PartyRemove(0);
  Post(0, EventCommandFinish);
  Frames(1);
  EXPECT_EQ(GetCharaRecord(id)->state, 5);
}

TEST_F(EventSlotTaskTest, TheLeftPageSetsTheDeadlineAndItsRoleLists) {
  const int event = SlotAt(0).EventIndex;
  EventPageHead& first = Events.Records[event].Pages[0].Head;
  first.DeadlineDays = 2;
  first.DeadlineSwitch = 0;
  first.RoleKind = 7;
  // The chosen roles are packed from the front of list A and closed with -1: bit 1 gives the first
  // entry, bit 6 the second. List C stays empty.
  first.RoleBits = (1 << 1) | (1 << 6);  // party slot 0 and the focus character
  Begin(0);
  SlotAt(0).FocusChara = 30;
  g_GameHeader.nextPartMarks[3] = 1000;
  g_GameHeader.unitsPerDay = 800;
  SetCurrentPage(0, 2);
  // The deadline comes from the page being left, page 1: mark 1000 plus 2 days of 800 units makes
  // 2600.
  EXPECT_EQ(SlotAt(0).Deadline, 1000 + 2 * 800);
  EXPECT_EQ(SlotAt(0).EventListA[0], PartyMember(0));
  EXPECT_EQ(SlotAt(0).EventListA[1], 30);
  EXPECT_EQ(SlotAt(0).EventListA[2], -1);
  EXPECT_EQ(SlotAt(0).EventListC[0], -1);
  // Days 0: twice the mark less the clock; switch 1: none.
  first.DeadlineDays = 0;
  g_GameHeader.clock = 400;
  // Page 1 has to be current again before it can be left a second time with the changed settings.
  // The result is 2000 - 400 = 1600.
  SetCurrentPage(0, 1);
  SetCurrentPage(0, 2);
  EXPECT_EQ(SlotAt(0).Deadline, 2 * 1000 - 400);
  first.DeadlineSwitch = 1;
  SetCurrentPage(0, 1);
  SetCurrentPage(0, 2);
  EXPECT_EQ(SlotAt(0).Deadline, 0);
}

}  // namespace
