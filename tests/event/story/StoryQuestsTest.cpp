// The royal family's rescues and reveals on a made scenario.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/groups/EncounterGroups.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/screens/ScriptScreens.h"
#include "event/story/StoryQuests.h"
#include "event/story/StoryTestKit.h"
#include "support/MenuTestKit.h"
#include "support/SampleScenarioFixture.h"
#include "ui/message/MessageWindow.h"
#include "world/state/Party.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/CharaTable.h"

namespace {

class RescueTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    ResetTaskScheduler();
    ClearFollowers();
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    LocationKind = LocationDungeon;
    g_SceneBlock.dungeonIndex = 3;
    g_SceneBlock.dungeonFloor = 1;
    g_SceneBlock.dungeonX = 6;
    g_SceneBlock.dungeonY = 7;
    for (int c = 2; c <= 6; ++c) Set(c, 4, 4);
  }
  void TearDown() override {
    KillAllTasks();
    SampleScenarioFixture::TearDown();
  }
  static void Set(int id, int state, int sub) {
    GetCharaRecord(id)->state = static_cast<std::uint8_t>(state);
    GetCharaRecord(id)->subState = static_cast<std::uint8_t>(sub);
  }
  static void Captive(int id, int x, int y, int dungeon = 3, int floor = 1) {
    Set(id, 2, 2);
    CharaRecord* r = GetCharaRecord(id);
    r->placeKind = 2;
    r->placeIndex = static_cast<std::uint8_t>(dungeon);
    r->floor = static_cast<std::uint8_t>(floor);
    r->placeValue1 = x;
    r->placeValue2 = y;
  }
  static void Rescue() {
    ASSERT_EQ(QuestTargetCheck(), 1);
    ASSERT_TRUE(storytest::RunInTask([] { RunQuestScene(); }));
  }
};

TEST_F(RescueTest, FamilyStates) {
  struct Case {
    const char* what;
    void (*arrange)();
    int request;
    void (*check)();
  } cases[] = {
      {"5 found while 4 travels: reunion, 4 revealed, 3 moved to 5's place",
       [] {
         Captive(5, 6, 7);
         Captive(3, 1, 1, 9, 2);
         Set(4, 3, 3);
         PartyAdd(1, 4);
       },
       32,
       [] {
         EXPECT_EQ(FindPartySlot(5), 2);
         EXPECT_EQ(GetCharaRecord(5)->state, 4);
         EXPECT_EQ(GetCharaRecord(4)->state, 4);  // no longer under an alias
         EXPECT_EQ(GetCharaRecord(3)->placeIndex, 3);
         EXPECT_EQ(GetCharaRecord(3)->floor, 1);
         EXPECT_EQ(GetCharaRecord(3)->placeValue1, 6);
         EXPECT_NE(GetCharaRecord(3)->state, 2);
       }},
      {"a party of five: the found child follows",
       [] {
         Captive(4, 6, 7);
         for (int s = 1; s < 5; ++s) PartyAdd(s, 10 + s);
       },
       16,
       [] {
         EXPECT_EQ(FindPartySlot(4), NoPartySlot);
         int follower = -1;
         EXPECT_NE(FindCompanionByUnit(4, &follower), 0);
         EXPECT_EQ(GetCharaRecord(4)->state, 4);
       }},
      {"the king found with the elder child under an alias in the party",
       [] {
         Captive(2, 6, 7);
         Captive(3, 1, 1, 9, 2);
         Set(4, 3, 3);
         PartyAdd(1, 4);
       },
       1,
       [] {
         EXPECT_NE(GetCharaRecord(2)->state, 2);
         EXPECT_EQ(GetCharaRecord(4)->state, 4);
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.arrange();
    ASSERT_EQ(QuestTargetCheck(), 1) << c.what;
    EXPECT_EQ(QuestRequest, c.request) << c.what;
    ASSERT_TRUE(storytest::RunInTask([] { RunQuestScene(); })) << c.what;
    c.check();
    TearDown();
  }
  SetUp();
}

// While the reunion is told the found princess stands on the battle field
// as the group met; afterwards the field is down, her group gone and the
// map shown again.
TEST_F(RescueTest, TheFoundPrincessStandsOnTheFieldWhileTheReunionIsTold) {
  Captive(5, 6, 7);
  struct Watch {
    int framesShown = 0;
    std::string name;
    int stop = 0;
  } watch;
  StartTask(
      [](std::uintptr_t a) {
        auto* w = reinterpret_cast<Watch*>(a);
        while (!w->stop) {
          const BattleUnit* u = Unit(FirstGroupSlot);
          if (CurrentScene == SceneBattleField && g_BattleRunFlags.battleKind == BattleKindFieldOnly &&
              !IsSlotEmpty(FirstGroupSlot) && u->fighter != nullptr) {
            ++w->framesShown;
            w->name = u->fighter->name;
          }
          WaitFrames(1);
        }
      },
      reinterpret_cast<std::uintptr_t>(&watch));
  Rescue();
  watch.stop = 1;
  EXPECT_GT(watch.framesShown, 0);
  EXPECT_EQ(watch.name, std::string(GetCharaUnit(5)->name));
  EXPECT_EQ(CountEncounterGroups(), 0);
  EXPECT_EQ(CurrentScene, LocationDungeon);
  EXPECT_EQ(FindPartySlot(5), 1);
}

// A princess found while her sister does not travel with the party says
// what became of her sister, by the name the sister goes by, each sister
// found first: one still held waits for help; one under another name, or
// free with the family in its hiding place, hides safe (not waiting to be
// rescued: the ending then may tell the two together); one gone from sight
// is asked after; and of a sister there never was she says nothing.
TEST_F(RescueTest, TheFoundPrincessTellsOfHerSisterAsSheIs) {
  struct Case {
    const char* what;
    int state, sub;
    const char* line;  // null: no line of the sister
  } cases[] = {
      {"held", 2, 2, SisterHeldText},
      {"under another name", 3, 3, SisterHidingText},
      {"free in the family's hiding place", 4, 4, SisterHidingText},
      {"gone on a journey", 1, 11, SisterGoneText},
      {"never born", 5, 0, nullptr},
  };
  for (const Case& c : cases)
    for (const int found : {4, 5}) {
      SCOPED_TRACE(std::string(c.what) + ", found " + std::to_string(found));
      SetUp();
      const int sister = found == 4 ? 5 : 4;
      Captive(found, 6, 7);
      if (c.state == 2) {
        Captive(sister, 1, 1, 9, 2);
      } else {
        Set(sister, c.state, c.sub);
        GetCharaRecord(sister)->placeKind = c.state == 4 ? 4 : 3;
      }
      if (c.state == 3) {
        // Under an alias she shows another face; her sister names her by
        // her own name.
        SetTplU16(GetCharaRecord(sister)->unit, tpl::Portrait, 2);
        std::strcpy(GetCharaRecord(sister)->birthName, "Sister");
      }
      struct Lines {
        std::vector<std::string> said;
        int stop = 0;
      } lines;
      StartTask(
          [](std::uintptr_t a) {
            auto* l = reinterpret_cast<Lines*>(a);
            while (!l->stop) {
              const char* text = IsScriptMessageOpen() ? LastScriptMessage().Text : nullptr;
              if (text != nullptr && (l->said.empty() || l->said.back() != text)) l->said.emplace_back(text);
              WaitFrames(1);
            }
          },
          reinterpret_cast<std::uintptr_t>(&lines));
      const std::string name = GetCharaDisplayName(sister), self = GetCharaDisplayName(found);
      Rescue();
      lines.stop = 1;
      const std::string expected = c.line != nullptr ? std::string(c.line).replace(0, 2, name) : "";
      bool said = false, ofHerself = false, ofSister = false;
      for (const std::string& line : lines.said) {
        said = said || (c.line != nullptr && line.find(expected) != std::string::npos);
        for (const char* any : {SisterHeldText, SisterHidingText, SisterGoneText}) {
          ofSister = ofSister || line.find(std::string(any).replace(0, 2, name)) != std::string::npos;
          ofHerself = ofHerself || line.find(std::string(any).replace(0, 2, self)) != std::string::npos;
        }
      }
      EXPECT_EQ(said, c.line != nullptr);
      EXPECT_EQ(ofSister, c.line != nullptr);
      EXPECT_FALSE(ofHerself);
      EXPECT_NE(FindPartySlot(found), NoPartySlot);
      TearDown();
    }
  SetUp();
}

// The reunion told either way round: the elder sister found while the
// younger travels with the party (the younger greets her: "お姉様"), and
// the younger found while the elder travels with it (the elder greets her
// by her name). The player reads fast: every window of the scene is gone
// when the scene ends, a timed line's window too.
TEST_F(RescueTest, TheReunionEitherWayRoundAndNoWindowLeftBehind) {
  struct Case {
    int found;
    const char* greeting;   // in the sister's line
    const char* notSaid;    // the other sister's line
  };
  for (const Case c : {Case{4, "ああ、お姉様。よくぞご無事で。", "無事で本当によかった"},
                       Case{5, "無事で本当によかった。", "よくぞご無事で"}}) {
    SetUp();
    const int sister = c.found == 4 ? 5 : 4;
    Captive(c.found, 6, 7);
    // Held captive, the found one never went by an alias: no birth name.
    std::memset(GetCharaRecord(c.found)->birthName, 0, NameSize);
    Set(sister, 3, 3);
    PartyAdd(1, sister);
    std::strcpy(GetCharaUnit(0)->name, "アレクサンドリオス");
    std::strcpy(GetCharaUnit(1)->name, "闇の大魔導師ゼフ");
    g_GameHeader.options.messageSpeed = 2;  // lines close by themselves after 240 frames, not on a key
    // Played on a drawing rig (the window's sprites exist), Enter every
    // fourth frame; each text the window shows is kept.
    ASSERT_EQ(QuestTargetCheck(), 1);
    std::vector<std::string> said;
    bool sceneShown = false;
    int windowOverTheField = 0;  // frames after the scene with a window still up
    {
      menutest::MenuScreenRig rig(1);
      bool done = false;
      StartTask([](std::uintptr_t d) { RunQuestScene(), *reinterpret_cast<bool*>(d) = true; },
                reinterpret_cast<std::uintptr_t>(&done));
      for (int frame = 0; frame < 4000 && !done; ++frame) {
        rig.Frame(frame % 4 == 3 ? menutest::Messages{menutest::KeyDown(storytest::Enter)} : menutest::Messages{});
        if (frame % 4 == 3) rig.Frame({menutest::KeyUp(storytest::Enter)});
        sceneShown = sceneShown || CurrentScene == SceneBattleField;
        if (sceneShown && CurrentScene == LocationDungeon && IsMessageWindowOpen() != 0) ++windowOverTheField;
        std::string text = IsMessageWindowOpen() ? menutest::LookOf(MessageTailSprite()).text : std::string();
        std::erase_if(text, [](char ch) { return ch == '\r' || ch == '\n'; });
        if (!text.empty() && (said.empty() || said.back() != text)) said.push_back(text);
      }
      ASSERT_TRUE(done) << "found " << c.found;
    }
    EXPECT_TRUE(sceneShown);
    EXPECT_EQ(windowOverTheField, 0) << "found " << c.found;
    EXPECT_EQ(IsMessageWindowOpen(), 0) << "found " << c.found;
    std::string all;
    for (const std::string& line : said) all += line + "|";
    EXPECT_NE(all.find(c.greeting), std::string::npos) << "found " << c.found << ": " << all;
    EXPECT_EQ(all.find(c.notSaid), std::string::npos) << "found " << c.found << ": " << all;
    if (c.found == 5) {
      // Her name is then her unit name.
      const std::string name = GetCharaUnit(5)->name;
      ASSERT_FALSE(name.empty());
      EXPECT_NE(all.find("ああ、" + name + "。無事で"), std::string::npos) << all;
    }
    EXPECT_NE(all.find("再会の喜びに"), std::string::npos) << all;
    EXPECT_EQ(GetCharaRecord(sister)->state, 4);  // revealed
    TearDown();
  }
  SetUp();
}

TEST_F(RescueTest, NothingOutsideTheCaptivesCellOrFloor) {
  Captive(2, 6, 8);
  EXPECT_EQ(QuestTargetCheck(), 0);
  Captive(2, 6, 7, 3, 2);
  EXPECT_EQ(QuestTargetCheck(), 0);
  Captive(2, 6, 7);
  LocationKind = LocationTown;
  EXPECT_EQ(QuestTargetCheck(), 0);
}

TEST_F(RescueTest, TwoAliasesAtATownAreRevealedTogether) {
  Set(4, 3, 3);
  Set(5, 3, 3);
  PartyAdd(1, 4);
  PartyAdd(2, 5);
  LocationKind = LocationWorldMap;
  const TownRecord& t = g_ScenarioHeader.towns[1];
  g_SceneBlock.worldX = t.x;
  g_SceneBlock.worldY = t.y;
  ASSERT_EQ(QuestRevealCheck(), 1);
  EXPECT_EQ(QuestRevealRequest, 48);
  ASSERT_TRUE(storytest::RunInTask([] { RunQuestReveal(); }));
  EXPECT_EQ(GetCharaRecord(4)->state, 4);
  EXPECT_EQ(GetCharaRecord(5)->state, 4);
  // Off the town: nothing is due.
  Set(4, 3, 3);
  g_SceneBlock.worldX = t.x + 40 > 79 ? t.x - 40 : t.x + 40;
  EXPECT_EQ(QuestRevealCheck(), 0);
}

}  // namespace
