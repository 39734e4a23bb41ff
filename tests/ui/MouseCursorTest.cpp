/*
 * Runs the mouse cursor's task through simulated frames and reads the sprite node it leaves. The
 * fixture starts the task before each test; a test then sets a shape, scene or control mode and
 * advances a frame, because the task applies the change only when it runs. Shape, scene and
 * control mode are global state, so each test begins from the values given in SetUp.
 */
#include "ui/MouseCursor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "world/state/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/MenuInput.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"

using namespace toolkit;

namespace {

class MouseCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedScene_ = CurrentScene;
    g_GameHeader.options.controlMode = 0;
    // Scene 3000 is one where the cursor shows in all the control modes tested, so tests begin
    // with a visible cursor.
    CurrentScene = 3000;
    StartCursorTask();
  }
  void TearDown() override {
    CurrentScene = savedScene_;
  }
  static const SpriteNode& Node() { return *SpriteNodeOf(g_Cursor.sprite); }
  // The handle is checked first because Node() dereferences the node without a check of its own.
  static bool Shown() { return g_Cursor.sprite != nullptr && Node().imageState == 0; }

  std::int32_t savedScene_ = 0;
  ToolkitDisplay display_;
  ToolkitFrames frames_;
};

TEST_F(MouseCursorTest, ShapesStandAtTheMouse) {
  frames_.Frame({MoveTo(100, 200)});
  ASSERT_NE(g_Cursor.sprite, nullptr);
  EXPECT_EQ(Node().priority, 10u);
  struct Case {
    void (*set)();
    // A frame count of 0 stands for a still picture. Shapes 6 and 7 are drawn off the mouse point:
    // from (100, 200), shape 7 lands at (86, 179), 14 left and 21 up.
    int cell, x, y, frames;
  } cases[] = {
      {SetCursorShape0, 3000, 100, 200, 6}, {SetCursorShape1, 2960, 100, 200, 8},
      {SetCursorShape4, 2984, 100, 200, 8}, {SetCursorShape5, 2992, 100, 200, 8},
      {SetCursorShape6, 2912, 86, 186, 0},  {SetCursorShape7, 2910, 86, 179, 0},
  };
  for (const Case& c : cases) {
    c.set();
    frames_.Frame();
    SCOPED_TRACE(c.cell);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Node().cell, EditionCell(c.cell));
    EXPECT_EQ(Node().x, c.x);
    EXPECT_EQ(Node().y, c.y);
    EXPECT_EQ(Node().animOn != 0, c.frames > 0);
    if (c.frames > 0) {
      EXPECT_EQ(Node().frameCount, c.frames);
    }
  }
}

TEST_F(MouseCursorTest, KeyboardModeHidesItOutsideTheTitleScreens) {
  const int listed[] = {1000, 1999, 2000, 2999, 3000, 11000, 12000};
  const int unlisted[] = {500, 5000, 6000, 7000, 9000, 10000};
  for (int mode = 0; mode <= 2; ++mode) {
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(mode);
    // Uses the mode as the game reads it rather than the raw byte, since a byte of 2 need not mean
    // the same in both editions.
    const bool keyboardOnly = GetControlMode() == 1;
    for (const int scene : listed) {
      CurrentScene = scene;
      frames_.Frame();
      EXPECT_TRUE(Shown()) << "mode " << mode << " scene " << scene;
    }
    for (const int scene : unlisted) {
      CurrentScene = scene;
      frames_.Frame();
      EXPECT_EQ(Shown(), !keyboardOnly) << "mode " << mode << " scene " << scene;
    }
  }
}

TEST_F(MouseCursorTest, HiddenUntilAShapeIsSet) {
  frames_.Frame();
  EXPECT_TRUE(Shown());
  HideCursor();
  // Moving the mouse must not bring a hidden cursor back; setting a shape below does.
  for (int i = 0; i < 10; ++i) {
    frames_.Frame({MoveTo(10 * i, 5 * i)});
    EXPECT_FALSE(Shown());
  }
  SetCursorShape2();
  frames_.Frame({MoveTo(300, 301)});
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Node().cell, EditionCell(2968));
  EXPECT_EQ(Node().x, 300);
}

void AskForKey(std::uintptr_t) {
  MessageRequest request;
  ShowMessage(InitMessageRequest(&request, 3, 0, 0, "press a key", 2, 0, 0, nullptr));
}

TEST_F(MouseCursorTest, BusyWhileAMessageWaitsForAKey) {
  ASSERT_TRUE(StartTask(AskForKey, 0));
  // Cell 2992 is the picture SetCursorShape5 gives; here the waiting message brings it up without
  // that call.
  frames_.Frames(2);
  EXPECT_EQ(Node().cell, EditionCell(2992));
  frames_.Frames(30);
  EXPECT_EQ(Node().cell, EditionCell(2992));
  // The click ends the wait, and the cursor needs one more frame to return to cell 3000, the
  // picture of shape 0.
  frames_.Tap(VkLeftButton);
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  frames_.Frame();
  EXPECT_EQ(Node().cell, EditionCell(3000));
}

}  // namespace
