// The speech bubble: a line shown over the speaker's panel, a second line
// replacing it in the same window, the close request ending it, and the
// window word and display time deciding how it closes on its own.

#include <gtest/gtest.h>

#include <string>

#include "battle/lines/BattleLines.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/records/CharaRecord.h"
#include "world/records/GameHeader.h"
#include "world/tables/CharaTable.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;

TEST(BattleBubbleTest, OneBubbleShowsTheLatestLineUntilClosed) {
  ASSERT_TRUE(AllocCharaTable());
  ToolkitDisplay display(toolkit::MessageWindowCells());
  ToolkitFrames frames;
  UnitRecord speaker{};
  speaker.templ[tpl::Speech] = 0;  // silent: its lines are symbols, shown as they are
  g_BattleLineRequest = BattleLineRequest{};
  g_BattleLineRequest.code = 17;
  g_BattleLineRequest.speaker = &speaker;
  g_BattleLineRequest.position = 1;
  g_BattleLineRequest.windowWord = MessageWaitTimed;  // display time 0: until a key or the close request
  g_BattleLineRequest.running = 1;
  StartTask([](std::uintptr_t) { SayBattleLine(&g_BattleLineRequest); }, 0);
  frames.Frames(4);
  EXPECT_EQ(g_BattleLineBubbleExists, 1);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  ExpectGolden("tests/battle/lines/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-bubble",
               display.RenderRgb());

  // A second line goes into the running bubble.
  g_BattleLineRequest.code = 18;
  StartTask([](std::uintptr_t) { SayBattleLine(&g_BattleLineRequest); }, 0);
  frames.Frames(3);
  EXPECT_EQ(g_BattleLineBubbleExists, 1);
  EXPECT_EQ(IsMessageWindowOpen(), 1);

  RequestBubbleClose();
  for (int i = 0; i < 60 && g_BattleLineBubbleExists; ++i) frames.Frames(1);
  EXPECT_EQ(g_BattleLineBubbleExists, 0);
  EXPECT_EQ(g_BattleLineRequest.running, 0);
  frames.Frames(10);
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  KillAllTasks();
  g_BattleLineRequest = BattleLineRequest{};  // it names the speaker on this stack
}

// How a bubble closes without a close request: by its display time, or with
// display time 0 by a key.
struct BubbleCloseCase {
  const char* name;
  int displayTime;
  int key;  // 0: none pressed
  bool closedAfterHalfASecond;
};

class BubbleCloses : public ::testing::TestWithParam<BubbleCloseCase> {};

TEST_P(BubbleCloses, ByItsTimeOrByAKey) {
  const BubbleCloseCase& c = GetParam();
  g_GameHeader.options.controlMode = 1;  // keyboard: Enter goes on
  ASSERT_TRUE(AllocCharaTable());
  ToolkitDisplay display(toolkit::MessageWindowCells());
  ToolkitFrames frames;
  UnitRecord speaker{};
  g_BattleLineRequest = BattleLineRequest{};
  g_BattleLineRequest.code = 17;
  g_BattleLineRequest.speaker = &speaker;
  g_BattleLineRequest.windowWord = MessageWaitTimed;
  g_BattleLineRequest.displayTime = c.displayTime;
  g_BattleLineRequest.running = 1;
  StartTask([](std::uintptr_t) { SayBattleLine(&g_BattleLineRequest); }, 0);
  frames.Frames(4);
  ASSERT_EQ(g_BattleLineBubbleExists, 1);
  if (c.key != 0) frames.Tap(c.key);
  frames.Frames(30);
  EXPECT_EQ(g_BattleLineBubbleExists == 0, c.closedAfterHalfASecond);
  EXPECT_EQ(g_BattleLineRequest.running == 0, c.closedAfterHalfASecond);
  if (c.closedAfterHalfASecond) {
    frames.Frames(10);
    EXPECT_EQ(IsMessageWindowOpen(), 0);
  }
  KillAllTasks();
  g_BattleLineRequest = BattleLineRequest{};  // it names the speaker on this stack
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BubbleCloses,
    ::testing::Values(BubbleCloseCase{"Timed", 20, 0, true}, BubbleCloseCase{"UntimedWithoutAKey", 0, 0, false},
                      BubbleCloseCase{"UntimedEnter", 0, toolkit::VkEnter, true}),
    [](const ::testing::TestParamInfo<BubbleCloseCase>& i) { return std::string(i.param.name); });

TEST(BattleBubbleTest, NoLineNoBubble) {
  UnitRecord speaker{};
  g_BattleLineRequest = BattleLineRequest{};
  g_BattleLineRequest.code = 23;
  g_BattleLineRequest.speaker = &speaker;
  EXPECT_EQ(SayBattleLine(&g_BattleLineRequest), 0);
  EXPECT_EQ(g_BattleLineBubbleExists, 0);
  g_BattleLineRequest = BattleLineRequest{};
}

}  // namespace
