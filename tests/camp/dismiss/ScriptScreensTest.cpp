// The camp's dismissal and tidy screens as quest scripts and the tavern
// reach them: the block they wait on and what it says at the end.

#include <gtest/gtest.h>

#include <string>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/dismiss/DismissTask.h"
#include "camp/tidy/InventoryTidy.h"
#include "engine/common/TaskScheduler.h"
#include "field/life/Treasure.h"
#include "support/fakes/ScriptScreensFake.h"
#include "camp/dismiss/ScriptScreens.h"
#include "ui/caption/CaptionWindow.h"
#include "world/state/Party.h"

namespace {

class ScriptScreensTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_ScriptServiceAnswers = ScriptServiceAnswers{};
  }
  void TearDown() override {
    KillAllTasks();
    g_ScriptServiceAnswers = ScriptServiceAnswers{};
    CampScreenFixture::TearDown();
  }
};

TEST_F(ScriptScreensTest, DismissalAnswersTheCallersBlock) {
  ScreenDriver d(1);
  // Cancelled: nobody leaves.
  DismissBlock cancelled{1, 0, {-1, -1}};
  StartDismissCompanion(&cancelled);
  EXPECT_EQ(cancelled.Running, 1);
  d.Frames(2);
  d.Pick(9, 450, 410);
  d.Frames(3);
  EXPECT_EQ(cancelled.Running, 0);
  EXPECT_EQ(cancelled.Result, 0);
  EXPECT_EQ(PartyMember(1), kCompanion);

  // The companion paid off: it leaves, and the words say whom from where.
  g_PartyRecord.gold = 1000;
  Unit(kCompanion).wages = 100;
  Unit(kCompanion).relation[kHero] = 50;
  DismissBlock block{1, 0, {-1, -1}};
  StartDismissCompanion(&block);
  d.Frames(2);
  d.Pick(2, 402, 154);
  d.Frames(2);
  d.Pick(1, 378, 615);
  for (int i = 0; i < 40 && block.Running != 0; ++i) {
    d.PressEnter();
    d.Frames(2);
  }
  EXPECT_EQ(block.Running, 0);
  EXPECT_EQ(block.Result, 1);
  EXPECT_EQ(block.Words[0], kCompanion);
  EXPECT_EQ(block.Words[1], 1);
  EXPECT_NE(PartyMember(1), kCompanion);
  EXPECT_EQ(g_PartyRecord.gold, 900);
}

int g_asked = -1;
int g_tidied = 0;
void TidyCaller(std::uintptr_t) {
  g_asked = AskTidyBelongings();
  if (g_asked == 1) RunTidyScreen();
  g_tidied = 1;
}

TEST_F(ScriptScreensTest, TidyPromptDeclinedOrRunToItsEnd) {
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    ScreenDriver d(1);
    g_asked = -1;
    g_tidied = 0;
    ASSERT_NE(StartTask(TidyCaller, 0), 0);
    for (int i = 0; i < 600; ++i) {
      if (IsCaptionWindowOpen() && std::string(GetCaptionText(nullptr)) == TidyQuestionText) break;
      d.Frame();
    }
    d.Frames(2);
    d.Pick(answer, answer == 1 ? 378 : 538, 615);
    d.Frames(3);
    if (answer == 2) {
      EXPECT_EQ(g_asked, 0);
      EXPECT_EQ(g_tidied, 1);
      continue;
    }
    EXPECT_EQ(g_asked, 1);
    EXPECT_EQ(g_tidied, 0);  // the tidy screen is open
    ASSERT_NE(CampTitleSprite, nullptr);
    d.Pick(9, 450, 410);
    d.Frames(3);
    EXPECT_EQ(g_tidied, 1);
    EXPECT_EQ(CampTitleSprite, nullptr);
  }
}

int g_bagKept = -1;
void BagCaller(std::uintptr_t) {
  ItemGetBlock block;
  g_bagKept = EnforceBagLimit(&block);
}

// A pick-up past the bag's places on the field asks the camp's tidy question;
// "いいえ" stops the series with nothing thrown away.
TEST_F(ScriptScreensTest, AFullBagOnTheFieldAsksToTidy) {
  g_FieldLifeHookAnswers = {};
  for (int i = 0; i < BagPlaces; ++i) HoldItem(1);
  const int held = g_ItemContainers.partyItems.Count();
  ASSERT_GT(held, BagPickUpLimit);
  ScreenDriver d(1);
  g_bagKept = -1;
  ASSERT_NE(StartTask(BagCaller, 0), 0);
  bool asked = false;
  for (int i = 0; i < 600 && !asked; ++i) {
    asked = IsCaptionWindowOpen() && std::string(GetCaptionText(nullptr)) == TidyQuestionText;
    d.Frame();
  }
  ASSERT_TRUE(asked);
  d.Frames(2);
  d.Pick(2, 538, 615);
  for (int i = 0; i < 10 && g_bagKept < 0; ++i) d.Frame();
  EXPECT_EQ(g_bagKept, 0);
  EXPECT_EQ(g_FieldLifeHookAnswers.tidyPrompts, 1);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), held);
}

}  // namespace
