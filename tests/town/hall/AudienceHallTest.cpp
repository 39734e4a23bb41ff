// The audience hall: the stage from the royal family's states, the hall's
// code by stage, the empty castle, and the first audience's rewards given
// once.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "support/GoldenFrame.h"
#include "world/state/SeenBits.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/hall/AudienceRules.h"
#include "ui/caption/CaptionWindow.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/Prologue.h"
#include "world/tables/CharaTable.h"

namespace {

class AudienceHallTest : public FacilityTownFixture<> {
 protected:
  void SetUp() override {
    FacilityTownFixture::SetUp();
    g_PartyRecord.slots[1] = 0xffff;
    for (int c = 2; c <= 6; ++c) Family(c, 0, 0);
    // The court's words after the disaster follow the prologue of the game
    // made in this run: a game an earlier test made must not choose them.
    ForgetNewGamePrologue();
  }
  static void Family(int c, int state, int sub) {
    GetCharaRecord(c)->state = static_cast<std::uint8_t>(state);
    GetCharaRecord(c)->subState = static_cast<std::uint8_t>(sub);
  }
  static void HeroLevel(int level) { SetUnitLevelByte(*GetCharaUnit(kHero), level); }
};

TEST_F(AudienceHallTest, StageFromTheRoyalFamily) {
  EXPECT_EQ(AudienceSituation(), 0);
  Family(2, 4, 4);
  EXPECT_EQ(AudienceSituation(), 1);  // the king at home
  Family(2, 1, 7);
  EXPECT_EQ(AudienceSituation(), 2);
  Family(2, 1, 6);
  EXPECT_EQ(AudienceSituation(), 3);
  Family(2, 6, 0);
  EXPECT_EQ(AudienceSituation(), 3);
  Family(2, 0, 0);
  Family(4, 0, 5);  // a prince lost: the first row holds before the rest
  EXPECT_EQ(AudienceSituation(), 1);

  // Before the first audience the case is 1 whatever the level.
  HeroLevel(9);
  EXPECT_EQ(AudienceCase(1), 1);
  SetScenarioFlag(FlagFirstAudience);
  const struct {
    int s, level, child, c;
  } cases[] = {{1, 4, 0, 2}, {1, 4, 1, 3}, {1, 5, 0, 4}, {2, 4, 0, 2}, {2, 5, 0, 3}, {3, 4, 0, 2}, {3, 5, 0, 3}};
  for (const auto& k : cases) {
    HeroLevel(k.level);
    if (k.child) SetScenarioFlag(FlagChildCame);
    else ClearScenarioFlag(FlagChildCame);
    EXPECT_EQ(AudienceCase(k.s), k.c) << k.s << " " << k.level;
  }
  EXPECT_EQ(AudienceHallCode(4200, 1, 1), 4200);
  EXPECT_EQ(AudienceHallCode(4200, 3, 2), 4201);
  EXPECT_EQ(AudienceHallCode(4201, 2, 2), 4202);
  EXPECT_EQ(AudienceHallCode(4203, 1, 1), 4203);  // the type-5 court stays
}

TEST_F(AudienceHallTest, TheEmptyCastleOffersOnlyTheWayOut) {
  ScreenDriver d(1);
  FacilityBlock block{FacilityAudienceHall, 1};
  StartFacility(&block);
  d.Frames(3);
  EXPECT_EQ(CurrentFacilityCode, 4202);
  d.PressEnter();  // "城には、誰もいなかった。"
  d.Frames(3);
  ExpectGolden("tests/town/hall/golden", Golden("4202"), d.rig().LastFrameRgb());
  d.Pick(1, 40, 122);  // not offered
  EXPECT_EQ(block.running, 1);
  d.Pick(9, 40, 186);
  for (int i = 0; i < 20 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(TestScenarioFlag(FlagLaterAudience), 0);
}

// The ruler's, the court's and the type-5 court's audiences as shown, each
// from the hall's menu; the first audience gives its rewards on leaving, a
// later one sets only its flag, the type-5 court returns to the menu. The
// ruler's audience makes the ruler (character 2) and the court known in the
// character book, the court's only the court.
TEST_F(AudienceHallTest, TheThreeAudiencesAsShown) {
  constexpr int kCourtTemplate = 248, kCourtEntry = 360;
  const int rulerTemplate = UnitTemplateNumber(*GetCharaUnit(2)), rulerEntry = UnitPortrait(*GetCharaUnit(2));
  ASSERT_NE(rulerEntry, kCourtEntry);
  const SeenBits saved = CharacterSeenBits;
  const struct {
    int code, king, kingSub, townType;
    bool firstAudience, backAtMenu, rulerSeen, courtSeen;
  } cases[] = {
      {4200, 4, 4, 0, true, false, true, true},    // the king at home receives the party
      {4201, 1, 6, 0, true, false, false, true},   // the court after the disaster
      {4203, 4, 4, 5, false, true, false, false},  // the type-5 court speaks whatever the stage
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
    ScreenDriver d(1);
    ClearScenarioFlag(FlagFirstAudience);
    ClearScenarioFlag(FlagLaterAudience);
    Family(2, c.king, c.kingSub);
    g_ScenarioHeader.towns[0].type = c.townType;
    FacilityBlock block{c.townType == 5 ? FacilityAudienceHallMonthTown : FacilityAudienceHall, 1};
    StartFacility(&block);
    d.Frames(3);
    EXPECT_EQ(CurrentFacilityCode, c.code);
    d.Pick(1, 40, 122);
    d.Frames(3);
    ExpectGolden("tests/town/hall/golden", Golden(std::to_string(c.code)), d.rig().LastFrameRgb());
    for (int i = 0; i < 8 && block.running != 0 && SubScreenState != 0; ++i) {
      d.PressEnter();
      d.Frames(3);
    }
    if (c.backAtMenu) {
      EXPECT_EQ(block.running, 1);
      d.Pick(9, 40, 186);
    }
    for (int i = 0; i < 60 && block.running != 0; ++i) d.Frame();
    EXPECT_EQ(block.running, 0);
    EXPECT_EQ(TestScenarioFlag(FlagFirstAudience), c.firstAudience ? 1 : 0);
    EXPECT_EQ(TestScenarioFlag(FlagLaterAudience), 0);
    EXPECT_EQ(IsCharacterSeen(rulerTemplate, rulerEntry), c.rulerSeen ? 1 : 0);
    EXPECT_EQ(IsCharacterSeen(kCourtTemplate, kCourtEntry), c.courtSeen ? 1 : 0);
  }
  CharacterSeenBits = saved;
}

TEST_F(AudienceHallTest, FirstAudienceRewardsComeOnce) {
  ScreenDriver d(1);
  g_PartyRecord.gold = 5;
  struct Run {
    int result = -1;
  } run;
  for (int round = 0; round < 2; ++round) {
    StartTask([](std::uintptr_t a) { reinterpret_cast<Run*>(a)->result = GiveFirstAudienceRewards(0, 10); },
              reinterpret_cast<std::uintptr_t>(&run));
    for (int i = 0; i < 4 && run.result < 0; ++i) {
      d.Frames(2);
      d.PressEnter();
    }
    d.Frames(2);
    EXPECT_EQ(run.result, 1);
    run.result = -1;
  }
  EXPECT_EQ(g_PartyRecord.gold, 105);
  EXPECT_EQ(g_ItemContainers.partyItems.serials.size(), 3u);
  EXPECT_EQ(TestScenarioFlag(FlagFirstAudience), 1);
}

}  // namespace
