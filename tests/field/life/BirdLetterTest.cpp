// The letter bird delivered from a field task as the step delivers it: the
// bird flies in on the battle field, the letter is shown over it, and the
// scene ends with the field released.

#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "field/life/LifeFixture.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlot.h"
#include "field/life/MapUnitOps.h"
#include "field/main/FieldAction.h"
#include "support/QuestOnFirstPage.h"
#include "support/MenuTestKit.h"
#include "world/letters/Letters.h"
#include "world/tables/EventTable.h"
#include "support/KeyCodes.h"

namespace {

using namespace menutest;

constexpr int kLetterFrameLimit = 3000;
using keycode::kEnter;
constexpr int kBirdSlot = 5;
constexpr int kBirdLandingCell = 136;
constexpr int kTownPage = 3;  // a quest page in a town

class BirdLetterTest : public LifeScenario {
 protected:
  void SetUp() override {
    LifeScenario::SetUp();
    ResetTaskScheduler();
    letter_ = CreateLetter(-1, "a", "b", "c", "body");
    QueueArrival(letter_);
    OnWorld(5, 5);
  }

  struct Run {
    bool ended = false;
    bool sceneSeen = false;
    bool landedSeen = false;
  };
  // Starts the delivery in a task (with every other task slot then taken
  // by an idle task, when asked), then runs frames, tapping the keys that
  // move the line on and close the letter, until the delivery ended.
  Run Deliver(bool fillEverySlot) {
    static int letter;
    static bool ended;
    letter = letter_;
    ended = false;
    Run run;
    if (StartTask([](std::uintptr_t) { BirdLetterDelivery(letter); ended = true; }, 0) == 0) return run;
    if (fillEverySlot)
      while (StartTask([](std::uintptr_t) {
        for (;;) WaitFrames(1);
      }, 0)) {
      }
    const int before = TaskCount();
    MenuInputRig rig(1);
    for (int frame = 0; frame < kLetterFrameLimit && !ended; ++frame) {
      const int phase = frame % 8;
      const int key = frame / 8 % 2 == 0 ? kEnter : Keypad(9);
      rig.Poll(phase == 0 ? Messages{KeyDown(key)} : phase == 1 ? Messages{KeyUp(key)} : Messages{});
      RunTasks();
      if (TaskCount() > before) {
        run.sceneSeen = true;
        const BattleUnit* bird = Unit(kBirdSlot);
        if (bird != nullptr && bird->cell == kBirdLandingCell) run.landedSeen = true;
      }
    }
    run.ended = ended;
    return run;
  }

  std::int32_t letter_ = -1;
};

TEST_F(BirdLetterTest, TheBirdLandsTheLetterIsReadAndTheSceneEnds) {
  const Run run = Deliver(false);
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.sceneSeen);
  EXPECT_TRUE(run.landedSeen);
  EXPECT_EQ(TaskCount(), 0);  // the scene task ended with the delivery
  EXPECT_EQ(BeginSentLetters(), 1);
  EXPECT_EQ(GetSentLetterField(letter_), 1);  // shown and closed
  EXPECT_EQ(BeginArrivals(), 0);
  EXPECT_EQ(CountEncounterGroups(), 0);
  EXPECT_EQ(CurrentScene, LocationKind);
}

TEST_F(BirdLetterTest, WithNoFreeTaskTheLetterStillComesAndTheFieldGoesOn) {
  const Run run = Deliver(true);
  ASSERT_TRUE(run.ended);
  EXPECT_FALSE(run.sceneSeen);
  EXPECT_EQ(GetSentLetterField(letter_), 1);
  EXPECT_EQ(CountEncounterGroups(), 0);
  EXPECT_EQ(CurrentScene, LocationKind);
}

// A quest waiting for the letter the bird brings takes it once it is read:
// the field runs the quest's page at its next event step.
TEST_F(BirdLetterTest, AQuestWaitingForTheLetterTakesItWhenTheBirdBringsIt) {
  ClearEventSlotTable();
  EventRecord record{};
  record.Head.PageCount = 2;
  EventSlot& s = StartQuestOnFirstPage(0, record, 7, kTownPage, ActionBirdLetters, 1);
  TieLetterToEvent(0, letter_);
  EventRunPending = 0;
  const Run run = Deliver(false);
  ASSERT_TRUE(run.ended);
  EXPECT_EQ(GetSentLetterField(letter_), 1);
  EXPECT_EQ(s.EventCommand, EventCommandFirstScript);
  EXPECT_EQ(EventRunPending, 1);
  EventRunPending = 0;
  ClearEventSlotTable();
}

}  // namespace
