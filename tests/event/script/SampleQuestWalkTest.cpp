// Every designed quest of the sample set walks from page 1 to its end: each
// page's first script is run as a taken trigger would run it, the player
// answers yes, goes on and closes letters, battles are won.

#include <string>

#include "ScriptTestFixture.h"

namespace {

class SampleQuestWalkTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(3, 2);
    rig_ = std::make_unique<menutest::MenuInputRig>(1);
    ResetTaskScheduler();
    g_ScriptServiceAnswers = ScriptServiceAnswers{};
    g_ScriptServiceAnswers.scripted = 1;  // the tidy and dismissal answers below
    LocationKind = LocationTown;
    CurrentScene = ScenePlay;
    SetCommandInputAutopilot(1);
  }
  void TearDown() override {
    KillAllTasks();
    SetCommandInputAutopilot(0);
    rig_.reset();
    SampleScenarioFixture::TearDown();
  }
  void Frame(const menutest::Messages& messages = {}) {
    rig_->Poll(messages);
    RunTasks();
    SteerSceneBattle(SceneStatusWon, nullptr);
  }
  void Tap(int vk) {
    Frame({menutest::KeyDown(vk)});
    Frame({menutest::KeyUp(vk)});
  }
  // Runs the posted command with the player's answers; false when it hangs.
  bool RunCommand(int slot) {
    static const int keys[] = {menutest::Keypad(1), 13, menutest::Keypad(9)};
    EventSlot& s = SlotAt(slot);
    s.EventCommand = EventCommandFirstScript;
    s.CommandHold = 0;
    for (int frame = 0; frame < 4000; ++frame) {
      if (s.EventCommand == EventCommandNone) return true;
      if (frame % 3 == 2)
        Tap(keys[(frame / 3) % 3]);
      else
        Frame();
    }
    return false;
  }
  std::unique_ptr<menutest::MenuInputRig> rig_;
};

TEST_F(SampleQuestWalkTest, EveryDesignedQuestReachesItsEnd) {
  StartEventSlotTasks();
  int walked = 0;
  for (int event = 0; event < EventCount; ++event) {
    const EventRecord* record = GetEvent(event);
    if (record == nullptr || record->Head.PageCount == 0 || record->Pages[0].FirstScript == nullptr) continue;
    ClearEventSlotTable();
    EventSlot& s = SlotAt(0);
    s.EventIndex = event;
    g_EventSlotRecords[0] = record;
    SetUpEvent(0);
    BeginEvent(0);
    int page = s.Page;
    bool ended = false;
    for (int step = 0; step < 2 * EventPageCount && !ended; ++step) {
      page = s.Page;
      ASSERT_TRUE(RunCommand(0)) << "quest " << event << " hangs on page " << page;
      ended = s.EventIndex != event;
    }
    EXPECT_TRUE(ended) << "quest " << event << " sticks on page " << page;
    ++walked;
  }
  EXPECT_GT(walked, 0);
}

}  // namespace
