// The tavern driven through its menus: a night's drink paid on leaving, the
// closed door by part of the day, and golden frames of its screens.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/ScreenDriver.h"
#include "support/GoldenFrame.h"
#include "event/screens/ProfilePanel.h"
#include "event/story/SageQuestState.h"
#include "event/story/SageQuests.h"
#include "support/fakes/ScriptScreensFake.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/RoomFigures.h"
#include "ui/room/RoomGrids.h"
#include "town/tavern/TavernRules.h"
#include "town/tavern/TavernTask.h"
#include "world/state/Party.h"
#include "ui/caption/CaptionWindow.h"
#include "world/items/ItemInstance.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"

namespace {

class TavernScreenTest : public FacilityTownFixture<> {
 protected:
  void SetUp() override {
    FacilityTownFixture::SetUp();
    g_PartyRecord.slots[1] = 0xffff;  // the hero alone: nobody remarks or cheers
    TownRecord& t = Town(0);
    t.facilityState[TavernWordSecretStock] = 3;
    std::memcpy(t.name, "ミラの町", sizeof "ミラの町");
  }
  static void Night(int part) { g_GameHeader.clock = 800 * 3 + static_cast<std::uint32_t>(part) * 200; }
};

TEST_F(TavernScreenTest, ADrinkIsPaidOnLeavingAndTakesItsTime) {
  ScreenDriver d(1);
  Night(2);
  g_PartyRecord.gold = 100;
  FacilityBlock block{FacilityTavern, 1};
  StartFacility(&block);
  d.Frames(5);
  ExpectGolden("tests/town/tavern/golden", Golden("menu"), d.rig().LastFrameRgb());
  d.Pick(1, 40, 122);  // drinks
  d.Frames(5);
  ExpectGolden("tests/town/tavern/golden", Golden("order"), d.rig().LastFrameRgb());
  d.Pick(1, 402, 128);  // the first drink: 10 Ｇ
  d.Frames(5);
  d.PressEnter();  // the room's mood
  d.Frames(5);
  d.Pick(9, 40, 282);  // leave
  d.Frames(5);
  EXPECT_STREQ(PortraitMessageText(), "10Ｇだよ。");
  d.PressEnter();
  for (int i = 0; i < 200 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(g_PartyRecord.gold, 90);
  EXPECT_EQ(g_GameHeader.clock, 800u * 3 + 400 + 80);
  EXPECT_EQ(g_ScenarioHeader.towns[0].facilityState[TavernWordSecretStock], 3);
}

TEST_F(TavernScreenTest, TheClosedDoorByPartOfDay) {
  ScreenDriver d(1);
  const struct {
    int part;
    const char* keeper;  // null: nobody answers
  } cases[] = {{0, nullptr}, {1, "まだ、準備中でね。夜になったらあいているよ。"}};
  for (const auto& c : cases) {
    Night(c.part);
    EXPECT_EQ(TavernOpenState(), c.part == 0 ? 0 : 2);
    FacilityBlock block{FacilityTavern, 1};
    StartFacility(&block);
    d.Frames(3);
    if (c.keeper != nullptr) EXPECT_STREQ(PortraitMessageText(), c.keeper);
    else EXPECT_EQ(IsPortraitMessageOpen(), 0);
    if (c.keeper != nullptr)
      ExpectGolden("tests/town/tavern/golden", Golden("closed"), d.rig().LastFrameRgb());
    EXPECT_EQ(block.running, 1);
    d.PressEnter();
    for (int i = 0; i < 20 && block.running != 0; ++i) d.Frame();
    EXPECT_EQ(block.running, 0);
    EXPECT_EQ(IsPortraitMessageOpen(), 0);
  }
}

TEST_F(TavernScreenTest, ADismissedCompanionWalksToAGuestCellAndTheRowClosesUp) {
  ScreenDriver d(1);
  Night(2);
  AddMember(1, kCompanion, "Mia");
  AddMember(2, 7, "Leo");
  for (int c : {kCompanion, 7}) Unit(c).morale = 100;  // nobody remarks on entering
  ClearTavernCandidates();
  g_ScriptServiceAnswers = {};
  g_ScriptServiceAnswers.scripted = 1;
  g_ScriptServiceAnswers.dismissSlot = 1;
  FacilityBlock block{FacilityTavern, 1};
  StartFacility(&block);
  d.Frames(5);
  SpriteHandle* mia = PartyFigureSprites[1];
  SpriteHandle* leo = PartyFigureSprites[2];
  ASSERT_NE(leo, nullptr);
  d.Pick(4, 40, 218);  // dismissal
  d.Frames(600);  // the walks end long before
  EXPECT_EQ(PartyMember(1), 7);
  const int entry = FindTavernCandidate(kCompanion);
  ASSERT_GE(entry, 0);
  // Mia's own figure walked to her guest cell; Leo's stepped forward.
  EXPECT_EQ(CandidateFigureSprites[static_cast<std::size_t>(entry)], mia);
  EXPECT_EQ(PartyFigureSprites[1], leo);
  EXPECT_EQ(PartyFigureSprites[2], nullptr);
  EXPECT_NE(RoomGridOccupancy[static_cast<std::size_t>(PartySlotCell(1))] & PartyFigureBit(1), 0);
  EXPECT_NE(RoomGridOccupancy[static_cast<std::size_t>(TavernCandidates[static_cast<std::size_t>(entry)].cell)] &
                CandidateFigureBit(entry),
            0);
  EXPECT_EQ(block.running, 1);  // back at the menu
  d.Pick(9, 40, 282);  // leave: the room's figures go with the tavern
  for (int i = 0; i < 200 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(PartyFigureSprites[0], nullptr);
  EXPECT_EQ(CandidateFigureSprites[static_cast<std::size_t>(entry)], nullptr);
  g_ScriptServiceAnswers = {};
}

TEST_F(TavernScreenTest, TheSwordCompanionWaitingHereIsAskedToJoin) {
  // The special quest's companion came back to this town: the menu's "2"
  // gives his scene before any recruiting. Yes: he joins with the master
  // sword; no: he leaves for good. Either way the quest is over.
  for (int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    if (answer != 1) {
      TearDown();
      SetUp();
    }
    ScreenDriver d(1);
    Night(2);
    ClearTavernCandidates();
    constexpr int kSwordsman = 7;
    // He comes back as the sword master (template 243), whose main weapon is
    // his for good.
    AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
    CharaTemplates.Records[SwordMasterTemplate].TemplateNumber = SwordMasterTemplate;
    CharaTemplates.Records[SwordMasterTemplate].Speech = 1;
    AddMember(4, kSwordsman, "Ren");
    g_PartyRecord.slots[4] = 0xffff;  // away on his training
    SpecialQuestState& q = g_SpecialQuestState;
    q = SpecialQuestState{};
    q.type = QuestSword;
    q.active = QuestCompanionAway;
    q.companion = kSwordsman;
    q.stage = 10;
    q.meetingTown = 0;
    q.deadline = 0x7fffffff;
    g_GameHeader.specialQuestKind = QuestSword;
    g_GameHeader.specialQuestFinished = 0;
    FacilityBlock block{FacilityTavern, 1};
    StartFacility(&block);
    d.Frames(5);
    d.Pick(2, 40, 154);
    d.Frames(5);
    EXPECT_EQ(IsProfilePanelShown(), 1);
    for (int line = 0; line < 2; ++line) {
      d.PressEnter();
      d.Frames(5);
    }
    EXPECT_TRUE(IsCaptionWindowOpen());  // "仲間に加えますか？"
    d.Pick(answer, 378, 463);
    d.Frames(5);
    if (answer == 2) {
      d.PressEnter();  // his farewell
      d.Frames(5);
    }
    EXPECT_EQ(IsProfilePanelShown(), 0);
    EXPECT_EQ(block.running, 1);  // back at the menu
    EXPECT_EQ(q.done, 1);
    EXPECT_EQ(g_GameHeader.specialQuestFinished, 1);
    if (answer == 1) {
      EXPECT_EQ(PartyMember(1), kSwordsman);
      EXPECT_NE(PartyFigureSprites[1], nullptr);
      EXPECT_EQ(ItemTableNumber(Unit(kSwordsman).equip[0]), MasterSword);
    } else {
      EXPECT_EQ(FindPartySlot(kSwordsman), NoPartySlot);
      EXPECT_EQ(GetCharaRecord(kSwordsman)->state, 7);
    }
    // Nothing more waits here: "2" is the recruiting again.
    EXPECT_EQ(SwordReunionDue(0), 0);
    d.Pick(9, 40, 282);
    for (int i = 0; i < 200 && block.running != 0; ++i) d.Frame();
    EXPECT_EQ(block.running, 0);
    q = SpecialQuestState{};
    FreeCharaTemplates(&CharaTemplates);
  }
}

}  // namespace
