// The message display: one message at a time in the caption bar, only while
// turns run, for the time the battle message speed gives or until the
// player's input of the control mode; messages without text go unseen.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/BattleFixture.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "support/ToolkitTestKit.h"

namespace {

using toolkit::VkEnter;
using toolkit::VkLeftButton;

std::vector<int> CaptionCells() { return {2925, 2926, 2927, 38471, 38479}; }

class BattleMessageDisplayTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    Put(5, 10, 2);
    std::strcpy(Fighter(5)->name, "オーク");
    HudModeB = HudBottomPanels;
    g_GameHeader.options.controlMode = 1;
    g_GameHeader.options.battleMessageSpeed = 2;
    g_BattleRunFlags.turnsRunning = 1;
    over_ = 0;
    StartMessageDisplay(&over_);
  }
  void TearDown() override {
    over_ = 1;
    KillAllTasks();
    ClearBattleMessages();
    g_BattleRunFlags = BattleRunFlags{};
    BattleFixture::TearDown();
  }
  // Steps until the next message has come and gone: the frames after which
  // it was up.
  int ShownFrames() {
    int shown = 0;
    for (int i = 0; i < 400; ++i) {
      frames_.Frame();
      if (IsHudCaptionShown()) ++shown;
      else if (shown > 0) break;
    }
    return shown;
  }

  toolkit::ToolkitDisplay display_{CaptionCells()};
  toolkit::ToolkitFrames frames_;
  std::int32_t over_ = 0;
};

TEST_F(BattleMessageDisplayTest, TimedSpeedsShowEachMessageForItsWaitAndOneFrame) {
  struct Case {
    int speed, frames;
  } cases[] = {{1, 41}, {2, 31}, {3, 21}, {4, 3}};
  for (const Case& c : cases) {
    g_GameHeader.options.battleMessageSpeed = static_cast<std::uint8_t>(c.speed);
    PostAttackMessage(5);
    EXPECT_EQ(ShownFrames(), c.frames) << "speed " << c.speed;
    frames_.Frames(2);
    EXPECT_EQ(BattleMessageCount(), 0);
    EXPECT_EQ(IsMessageQueueIdle(), 1);
  }
}

TEST_F(BattleMessageDisplayTest, EnterEndsATimedMessageEarlyInKeyboardMode) {
  g_GameHeader.options.battleMessageSpeed = 1;
  PostAttackMessage(5);
  frames_.Frames(3);
  frames_.Tap(VkEnter);
  EXPECT_EQ(IsHudCaptionShown(), 0);
}

TEST_F(BattleMessageDisplayTest, SpeedZeroWaitsForTheInputOfTheControlMode) {
  struct Case {
    int mode, speed, input, ends;
  } cases[] = {
      {1, 0, VkEnter, 1},       {1, 0, VkLeftButton, 0},  // keyboard: Enter only
      {1, 9, VkEnter, 1},       {1, 9, VkLeftButton, 0},  // a speed out of range waits as 0 does
      {0, 0, VkEnter, 0},                                 // mouse: Enter does nothing
      {2, 0, VkEnter, 1},       {2, 0, VkLeftButton, 1},  // both (the standard edition reads 2 as its nearest mode, keys)
  };
  for (const Case& c : cases) {
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(c.mode);
    g_GameHeader.options.battleMessageSpeed = static_cast<std::uint8_t>(c.speed);
    PostAttackMessage(5);
    frames_.Frames(120);
    EXPECT_EQ(IsHudCaptionShown(), 1) << "mode " << c.mode << " speed " << c.speed;
    frames_.Tap(c.input);
    const int ends = IsStandard && c.mode == 2 && c.input == VkLeftButton ? 0 : c.ends;
    EXPECT_EQ(IsHudCaptionShown(), ends ? 0 : 1) << "mode " << c.mode << " input " << c.input;
    ClearBattleMessages();
    frames_.Tap(VkEnter);
    frames_.Tap(VkLeftButton);
    frames_.Frames(2);
    EXPECT_EQ(IsHudCaptionShown(), 0);
  }
}

TEST_F(BattleMessageDisplayTest, AHeldButtonInMouseModeEndsEachMessageInTheFrameItIsShown) {
  g_GameHeader.options.controlMode = 0;
  g_GameHeader.options.battleMessageSpeed = 0;
  frames_.Frame({events::Press(VkLeftButton, 100, 100)});
  PostAttackMessage(5);
  PostDodgeMessage(5);
  PostDamageMessage(5, 3);
  for (int i = 0; i < 10; ++i) {
    frames_.Frame();
    EXPECT_EQ(IsHudCaptionShown(), 0) << i;
  }
  EXPECT_EQ(BattleMessageCount(), 0);
  frames_.Frame({events::Release(VkLeftButton, 100, 100)});
}

TEST_F(BattleMessageDisplayTest, NothingIsShownWhileTurnsStand) {
  g_BattleRunFlags.turnsRunning = 0;  // the player gives orders
  PostAttackMessage(5);
  frames_.Frames(20);
  EXPECT_EQ(IsHudCaptionShown(), 0);
  EXPECT_EQ(BattleMessageCount(), 1);
  EXPECT_EQ(IsMessageQueueIdle(), 0);
  g_BattleRunFlags.turnsRunning = 1;  // after the order to act
  frames_.Frame();
  EXPECT_EQ(IsHudCaptionShown(), 1);
}

TEST_F(BattleMessageDisplayTest, MessagesWithoutTextLeaveUnseen) {
  PostBattleMessage(12, 5);
  PostStatusInflictedMessage(5, 4);
  PostCannotActMessage(5, 0);  // the unit has no status
  for (int i = 0; i < 8; ++i) {
    frames_.Frame();
    EXPECT_EQ(IsHudCaptionShown(), 0);
  }
  EXPECT_EQ(BattleMessageCount(), 0);
  EXPECT_EQ(IsMessageQueueIdle(), 1);
}

TEST_F(BattleMessageDisplayTest, AMessageQueuedWhenTheBattleIsOverIsNeverShown) {
  over_ = 1;
  frames_.Frame();
  PostAttackMessage(5);
  frames_.Frames(5);
  EXPECT_EQ(IsHudCaptionShown(), 0);
  EXPECT_EQ(BattleMessageCount(), 1);
}

TEST_F(BattleMessageDisplayTest, MessagesPostedWhileOthersAreShownComeInOrderWithTheirOwnTexts) {
  // The queue's records are used again: posts that wrap past its end and make
  // it grow with messages waiting keep their order, and a record used again
  // keeps nothing of its earlier message.
  g_GameHeader.options.battleMessageSpeed = 4;
  auto nextText = [this] {
    ShownFrames();
    return g_BattleMessageShow.text;
  };
  auto damage = [](int n) { return "オークは" + std::to_string(n) + "のダメージ！"; };
  for (int n = 1; n <= 5; ++n) PostDamageMessage(5, n);
  EXPECT_EQ(nextText(), damage(1));
  EXPECT_EQ(nextText(), damage(2));
  for (int n = 6; n <= 30; ++n) PostDamageMessage(5, n);
  for (int n = 3; n <= 30; ++n) EXPECT_EQ(nextText(), damage(n));
  PostUseMessage(5, "薬草", "使った");
  EXPECT_EQ(nextText(), "オークは薬草を使った。");
  for (int i = 0; i < 40; ++i) {
    PostUseMessage(5, nullptr, "呪文を唱えた");
    EXPECT_EQ(nextText(), "オークは呪文を唱えた。") << i;
  }
  frames_.Frames(2);
  EXPECT_EQ(BattleMessageCount(), 0);
}

TEST_F(BattleMessageDisplayTest, AMessageInTheCaptionBar) {
  PostDamageMessage(5, 123);
  frames_.Frames(2);
  ASSERT_EQ(IsHudCaptionShown(), 1);
  ExpectGolden("tests/battle/messages/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-caption",
               display_.RenderRgb());
}

}  // namespace
