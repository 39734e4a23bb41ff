// The fortune teller's screen from the larger inn's menu.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "support/GoldenFrame.h"
#include "town/fortune/FortuneFixture.h"
#include "town/frame/FacilityStart.h"
#include "ui/message/MessageWindow.h"

namespace {

// The teller's screen from the inn's menu.
class FortuneScreenTest : public FortuneTest {};

TEST_F(FortuneScreenTest, AskPayAndTell) {
  ScreenDriver d(1);
  g_FacilitySeam = {};
  // The fixed seed makes the teller give the same fortune on each run, which the golden frame of
  // the told fortune depends on.
  SeedRandom(7);
  g_PartyRecord.gold = 1000;
  Unit(kHero).morale = Unit(kCompanion).morale = 100;  // nobody grumbles on leaving
  // StartFacility gets the address of this local block and the screen reports through its running
  // field, so the test must see the screen end before the block goes out of scope.
  FacilityBlock block{FacilityInn2, 1};
  StartFacility(&block);
  d.Frames(5);
  d.Pick(4, 40, 218);
  d.Frames(3);
  EXPECT_EQ(std::string(PortraitMessageText()), "一回10Ｇじゃよ。占ってみるかい？");
  ExpectGolden("tests/town/fortune/golden", Golden("offer"), d.rig().LastFrameRgb());
  d.Pick(1, 378, 463);
  d.Frames(3);
  EXPECT_EQ(g_PartyRecord.gold, 990);
  ExpectGolden("tests/town/fortune/golden", Golden("fortune"), d.rig().LastFrameRgb());
  // The number of message pages depends on the fortune, so Enter is pressed until the window
  // closes, at most ten times; the check below catches one that stays open.
  for (int i = 0; i < 10 && IsPortraitMessageOpen() != 0; ++i) {
    d.PressEnter();
    d.Frames(4);
  }
  EXPECT_EQ(IsPortraitMessageOpen(), 0);
  // No: nothing is paid.
  d.Frames(3);
  d.Pick(4, 40, 218);
  d.Frames(3);
  d.Pick(2, 538, 463);
  d.Frames(3);
  EXPECT_EQ(g_PartyRecord.gold, 990);
  d.Pick(9, 40, 282);
  for (int i = 0; i < 100 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
}

}  // namespace
