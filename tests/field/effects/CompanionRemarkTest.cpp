// The summoning item's user, when nobody came: the user says that nothing
// happens here in a bubble, and the field waits until the bubble is closed.

#include <gtest/gtest.h>

#include <cstring>

#include "battle/lines/BattleLines.h"
#include "engine/common/TaskScheduler.h"
#include "field/effects/FieldEffects.h"
#include "ui/MenuInput.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/records/CharaRecord.h"
#include "world/records/GameHeader.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

// Set to 1 by the task once CompanionRemarkFromField returns. It is at file scope because the
// task's lambda captures nothing.
int g_remarkDone = 0;

class CompanionRemarkTest : public ::testing::Test {
 protected:
  // Fills party slot 0 with a zeroed, named character and resets the line request, so that a test
  // sees only what its own remark writes there.
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    UnitRecord& hero = *GetCharaUnit(0);
    std::memset(&hero, 0, sizeof hero);
    std::strcpy(hero.name, "アルス");
    SetPartySlot(0, 0);
    g_BattleLineRequest = BattleLineRequest{};
  }
  void TearDown() override {
    KillAllTasks();
    g_BattleLineRequest = BattleLineRequest{};
  }
};

TEST_F(CompanionRemarkTest, TheUserRemarksAndTheFieldWaitsForTheLine) {
  toolkit::ToolkitDisplay display(toolkit::MessageWindowCells());
  toolkit::ToolkitFrames frames;
  g_GameHeader.options.controlMode = ControlKeyboard;
  g_remarkDone = 0;
  // The remark holds its caller until the bubble is closed, so it runs in a task while the test
  // body goes on driving frames and input.
  StartTask([](std::uintptr_t) {
    CompanionRemarkFromField(0);
    g_remarkDone = 1;
  }, 0);
  frames.Frames(4);
  EXPECT_EQ(g_BattleLineRequest.code, RemarkNothingHappensCode);
  EXPECT_EQ(g_BattleLineRequest.speaker, GetPartySlotUnit(0));
  EXPECT_EQ(g_BattleLineRequest.position, 0);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  frames.Frames(120);  // no time limit: the line waits for the player
  EXPECT_EQ(g_remarkDone, 0);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  frames.Tap(toolkit::VkEnter);
  // Closing may take several frames: the loop stops as soon as the flag is set, and after 60
  // frames gives up, so a stuck line fails the next check instead of hanging.
  for (int i = 0; i < 60 && g_remarkDone == 0; ++i) frames.Frames(1);
  EXPECT_EQ(g_remarkDone, 1);
  EXPECT_EQ(g_BattleLineRequest.running, 0);
}

TEST_F(CompanionRemarkTest, AnEmptySlotSaysNothing) {
  toolkit::ToolkitDisplay display;
  toolkit::ToolkitFrames frames;
  // The fixture fills only slot 0. This call is made outside a task, as with nobody to speak there
  // is no line to wait for.
  CompanionRemarkFromField(3);
  frames.Frames(2);
  EXPECT_EQ(g_BattleLineRequest.running, 0);
  EXPECT_EQ(g_BattleLineRequest.speaker, nullptr);
  EXPECT_EQ(IsMessageWindowOpen(), 0);
}

}  // namespace
