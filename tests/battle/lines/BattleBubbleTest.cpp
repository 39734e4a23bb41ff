// The speech bubble: a line shown over the speaker's panel, a second line
// replacing it in the same window, and the close request ending it.

#include <gtest/gtest.h>

#include <string>

#include "battle/lines/BattleLines.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/GoldenFrame.h"
#include "ui/message/MessageWindow.h"
#include "ui/message/ToolkitTestKit.h"
#include "world/records/CharaRecord.h"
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
  FreeCharaTable();
}

TEST(BattleBubbleTest, NoLineNoBubble) {
  UnitRecord speaker{};
  g_BattleLineRequest = BattleLineRequest{};
  g_BattleLineRequest.code = 23;
  g_BattleLineRequest.speaker = &speaker;
  EXPECT_EQ(SayBattleLine(&g_BattleLineRequest), 0);
  EXPECT_EQ(g_BattleLineBubbleExists, 0);
}

}  // namespace
