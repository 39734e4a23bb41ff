// The confirm input of the field's waits by control mode: the mouse player
// goes on with the left button, the keyboard player with Enter, a player of
// both with either; no other key ends the wait.

#include <gtest/gtest.h>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "field/messages/FieldMessages.h"
#include "ui/MenuInput.h"
#include "ui/caption/CaptionWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/records/GameHeader.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;
using toolkit::VkEnter;
using toolkit::VkLeftButton;

constexpr int kVkSpace = 32;
constexpr int kVkDigitOne = '1';

class ConfirmInputTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = g_GameHeader.options; }
  void TearDown() override {
    KillAllTasks();
    CloseCaptionWindow();
    g_GameHeader.options = saved_;
  }
  GameOptions saved_{};
};

struct Case {
  int mode;
  int vk;
  bool confirms;
};

constexpr Case kCases[] = {
    {ControlMouse, VkLeftButton, true},           {ControlMouse, VkEnter, false},
    {ControlMouse, kVkSpace, false},              {ControlKeyboard, VkEnter, true},
    {ControlKeyboard, VkLeftButton, false},       {ControlKeyboard, kVkSpace, false},
    {ControlKeyboard, kVkDigitOne, false},        {ControlKeyboardAndMouse, VkEnter, true},
    {ControlKeyboardAndMouse, VkLeftButton, true}, {ControlKeyboardAndMouse, kVkSpace, false},
};

int g_waitsEnded = 0;

TEST_F(ConfirmInputTest, EachControlModeConfirmsWithItsOwnInput) {
  ToolkitDisplay display;
  ToolkitFrames frames;
  for (const Case& c : kCases) {
    if (c.mode >= ControlModeCount) continue;  // the standard edition has no mode 2
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(c.mode);
    // The rule itself, asked every frame while the input comes and goes.
    int seen = 0;
    StartTask(
        [](std::uintptr_t out) {
          for (;;) {
            *reinterpret_cast<int*>(out) |= AnyConfirmKey();
            WaitFrames(1);
          }
        },
        reinterpret_cast<std::uintptr_t>(&seen));
    frames.Frame();
    frames.Tap(c.vk);
    frames.Frames(2);
    EXPECT_EQ(seen, c.confirms ? 1 : 0) << "mode " << c.mode << " key " << c.vk;
    KillAllTasks();

    // A line that waits for the player ends on that input only.
    g_waitsEnded = 0;
    StartTask([](std::uintptr_t) {
      WaitMessageSpeed("宝箱を見つけた。", 1);
      g_waitsEnded = 1;
    }, 0);
    frames.Frames(3);
    EXPECT_EQ(g_waitsEnded, 0);
    frames.Tap(c.vk);
    frames.Frames(2);
    EXPECT_EQ(g_waitsEnded, c.confirms ? 1 : 0) << "mode " << c.mode << " key " << c.vk;
    KillAllTasks();
    CloseCaptionWindow();
  }
}

}  // namespace
