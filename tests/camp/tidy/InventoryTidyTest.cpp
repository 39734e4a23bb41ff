// Tidying the belongings: the question, the menu and what a use does there.

#include <gtest/gtest.h>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/tidy/InventoryTidy.h"
#include "camp/use/UseOutsideBattle.h"
#include "ui/caption/CaptionWindow.h"

namespace {

class InventoryTidyTest : public CampScreenFixture {
 protected:
  // Frames until the question is on screen (the full-belongings caption
  // before it closes by itself).
  static void UntilAsked(ScreenDriver& d) {
    for (int i = 0; i < 600; ++i) {
      if (IsCaptionWindowOpen() && std::string(GetCaptionText(nullptr)) == TidyQuestionText) break;
      d.Frame();
    }
    d.Frames(2);
  }
};

TEST_F(InventoryTidyTest, NoDeclinesAtOnceAndYesRunsTheMenuUntilLeft) {
  for (int answer : {2, 1}) {
    SCOPED_TRACE(answer);
    ScreenDriver d(1);
    TidyBlock block{};
    block.placement = 1;
    ASSERT_NE(InventoryTidy(&block), 0);
    block.phase = TidyPhaseAsking;
    UntilAsked(d);
    d.Pick(answer, answer == 1 ? 378 : 538, 615);
    if (answer == 2) {
      d.Frames(3);
      EXPECT_EQ(block.declined, 1);
      EXPECT_EQ(block.phase, 0);
      continue;
    }
    EXPECT_EQ(block.phase, TidyPhaseMenu);
    ASSERT_NE(CampTitleSprite, nullptr);
    EXPECT_EQ(menutest::LookOf(CampTitleSprite).text, "所持品整理");
    d.Pick(9, 450, 410);
    d.Frames(3);
    EXPECT_EQ(block.declined, 0);
    EXPECT_EQ(block.phase, 0);
    EXPECT_EQ(CampTitleSprite, nullptr);
  }
}

TEST_F(InventoryTidyTest, AHandOverItemIsNotOfferedWhileTidying) {
  HoldItem(ItemKeyHint);
  Items.Rows[ItemKeyHint].PlaceOfUse = 0;
  ScreenDriver d(1);
  TidyBlock block{};
  ASSERT_NE(InventoryTidy(&block), 0);
  block.phase = TidyPhaseAsking;
  UntilAsked(d);
  d.Pick(1, 378, 463);
  d.Pick(3, 450, 186);  // 道具
  d.Pick(1, 402, 122);
  d.Pick(0, 210, 378);
  d.Pick(2, 210, 346);  // 使う: struck
  EXPECT_EQ(PendingFieldEffect.id, -1);
  d.Pick(9, 450, 410);  // back to the list, the row still selected
  d.Pick(9, 450, 410);  // drop the selection
  d.Pick(9, 450, 410);  // leave the list
  d.Pick(9, 450, 410);  // leave the menu
  d.Frames(3);
  EXPECT_EQ(block.phase, 0);
}

}  // namespace
