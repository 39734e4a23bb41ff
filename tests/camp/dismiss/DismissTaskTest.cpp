// Sending a companion away through the dismissal screen.

#include <gtest/gtest.h>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "camp/dismiss/DismissRules.h"
#include "camp/dismiss/DismissTask.h"
#include "edition/Edition.h"
#include "ui/message/MessageWindow.h"
#include "world/tables/CharaTable.h"

namespace {

class DismissTaskTest : public CampScreenFixture {
 protected:
  struct Run {
    std::int32_t state = 1, chara = -1, slot = -2;
    camp::DismissBlock block{};
  };
  // Chooses the companion, answers "はい" and lets the answer close.
  void Dismiss(ScreenDriver& d, Run& r, int retry) {
    r.block = camp::DismissBlock{&r.state, &r.chara, &r.slot, 1, retry, nullptr};
    ASSERT_EQ(camp::StartDismissCompanion(&r.block), 1);
    d.Frames(2);
    d.Pick(2, 402, 154);  // the companion
    d.Frames(2);
    d.Pick(1, 378, 615);  // はい
    for (int i = 0; i < 40 && r.state == camp::DismissTalking; ++i) {
      d.PressEnter();
      d.Frames(2);
    }
  }
};

TEST_F(DismissTaskTest, Liking180RefusesAnd179Leaves) {
  ScreenDriver d(1);
  g_PartyRecord.gold = 1000;
  Unit(kCompanion).wages = 100;
  Unit(kCompanion).relation[kHero] = 180;
  Run refused;
  Dismiss(d, refused, 0);
  EXPECT_EQ(refused.state, camp::DismissEndedRefused);
  EXPECT_EQ(refused.chara, kCompanion);
  EXPECT_EQ(Unit(kCompanion).relation[kHero], 170);  // only the 10 for being asked
  EXPECT_EQ(PartyMember(1), kCompanion);
  EXPECT_EQ(g_PartyRecord.gold, 1000);

  Unit(kCompanion).relation[kHero] = 179;
  Run left;
  Dismiss(d, left, 0);
  EXPECT_EQ(left.state, camp::DismissEnded);
  EXPECT_EQ(left.slot, 1);
  EXPECT_EQ(PartyMember(1), 0xffff);
  EXPECT_EQ(g_PartyRecord.gold, 900);
}

TEST_F(DismissTaskTest, CancellingGivesSlotMinusOne) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    ScreenDriver d(mode);
    Run r;
    r.block = camp::DismissBlock{&r.state, &r.chara, &r.slot, 0, 0, nullptr};
    ASSERT_EQ(camp::StartDismissCompanion(&r.block), 1);
    // A caller that watches the state sees the screen choosing at once,
    // before the task has run.
    EXPECT_EQ(r.state, camp::DismissChoosing);
    d.Frames(2);
    d.Pick(9, 450, 410);
    d.Frames(3);
    EXPECT_EQ(r.state, camp::DismissEnded);
    EXPECT_EQ(r.slot, -1);
    EXPECT_EQ(CampTitleSprite, nullptr);
  }
}

}  // namespace
