// A quest waiting for a letter: reading that letter (anywhere) runs the
// quest's letter page; other letters, other pages, a page whose condition
// fails or a slot already busy leave the quest where it was.

#include "event/runtime/LetterReadHooks.h"

#include "event/runtime/EventTriggers.h"
#include "event/script/ScriptTestFixture.h"
#include "event/slots/EventSlotTask.h"
#include "world/letters/Letters.h"

namespace {

constexpr int LetterScene = 17;

class LetterReadHooksTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ResetLetters();
    tied_ = CreateLetter(-1, "Hero", "Mia", "様", "Come to the harbour.");
    other_ = CreateLetter(-1, "Hero", "Mia", "様", "Greetings.");
    QueueSentLetter(tied_);
    QueueSentLetter(other_);
  }
  void TearDown() override {
    ResetLetters();
    ScriptTest::TearDown();
  }
  // The quest under way on page 1 (scene `scene`), waiting for the tied letter.
  void WaitingQuest(int scene) {
    SetPage(1, scene, "\\ev(2)");
    SetPage(2, 5, "\\fn");
    BeginQuest();
    StartEventSlotTasks();
    TieLetterToEvent(Slot, tied_);
  }
  std::int32_t tied_ = -1;
  std::int32_t other_ = -1;
};

TEST_F(LetterReadHooksTest, TheQuestWaitingForALetterMovesOnWhenItIsReadAndNotBefore) {
  WaitingQuest(LetterScene);
  // Out on the world map, far from the page's town: the letter reaches the party anywhere.
  LocationKind = LocationWorldMap;
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(SlotAt(Slot).Page, 1);
  EXPECT_EQ(LetterReadHooks(other_), 0);
  EXPECT_EQ(SlotAt(Slot).EventCommand, EventCommandNone);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(SlotAt(Slot).Page, 1);

  ASSERT_EQ(LetterReadHooks(tied_), 1);
  EXPECT_EQ(SlotAt(Slot).EventCommand, EventCommandFirstScript);
  EXPECT_EQ(SlotAt(Slot).CommandHold, 1);
  EXPECT_TRUE(Drive([] { return EventCommandsIdle() != 0; }, {}));
  EXPECT_EQ(SlotAt(Slot).Page, 2);
  EXPECT_EQ(SlotAt(Slot).PrevPage, 1);
  // The letter has done its work: reading it again moves nothing.
  EXPECT_EQ(SlotAt(Slot).AwaitedLetter, 0);
  EXPECT_EQ(LetterReadHooks(tied_), 0);
  EXPECT_EQ(SlotAt(Slot).EventCommand, EventCommandNone);
}

// The letter stays awaited until a page takes it.
TEST_F(LetterReadHooksTest, ALetterNoPageTakesStaysAwaited) {
  struct Case {
    const char* what;
    int scene;
    int conditionKind;
    int conditionValue;
    int busyCommand;
  };
  const Case cases[] = {
      {"a page met at the inn", 6, CondAlways, 0, EventCommandNone},
      {"a letter page whose condition fails", LetterScene, CondGoldAtLeast, 1 << 30, EventCommandNone},
      {"a slot already running a command", LetterScene, CondAlways, 0, EventCommandFinish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KillAllTasks();
    ClearEventSlotTable();
    Page(1).Head.ConditionKind = static_cast<std::uint8_t>(c.conditionKind);
    Page(1).Head.ConditionValue = c.conditionValue;
    WaitingQuest(c.scene);
    SlotAt(Slot).EventCommand = c.busyCommand;
    EXPECT_EQ(LetterReadHooks(tied_), 0);
    EXPECT_EQ(SlotAt(Slot).EventCommand, c.busyCommand);
    EXPECT_EQ(SlotAt(Slot).AwaitedLetter, tied_ + 1);
    EXPECT_EQ(SlotAt(Slot).Page, 1);
    SlotAt(Slot).EventCommand = EventCommandNone;
  }
  Page(1).Head.ConditionKind = CondAlways;
}

}  // namespace
