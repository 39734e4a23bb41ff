// The temple: the compass words, the guidance rules in their order, the
// unsealing of each route's pair, the welcome and blessing, and the screens
// driven through their menus.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "support/QuestRoleSeam.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "town/temple/SealedRoutes.h"
#include "town/temple/TempleRules.h"
#include "ui/items/ItemUseTests.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"

namespace {

// The record the main world's name is read from: its slot (deluxe) or the
// one world itself (standard).
WorldRecord& StoredMainWorld() {
#if defined(ORV_EDITION_DELUXE)
  return g_WorldSlots[0];
#else
  return g_World;
#endif
}

}  // namespace

namespace {

constexpr int kScenarioTowns = 10;
constexpr int kScenarioDungeons = 14;
constexpr int kFinal = kScenarioTowns - 1;

class TempleTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_OtherWorldBlock.tripLevel = 20;  // the trip is not due
    g_ScenarioHeader.towns.resize(kScenarioTowns);
    g_ScenarioHeader.townCount = kScenarioTowns;
    for (int t = 0; t < kScenarioTowns; ++t) {
      TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
      r.id = t + 1;
      r.level = t;
      r.x = 40 + t;
      r.y = 40;
      r.visited = 1;
      std::snprintf(r.name, sizeof r.name, "町%d", t);
    }
    g_ScenarioHeader.dungeons.resize(kScenarioDungeons);
    g_ScenarioHeader.dungeonCount = kScenarioDungeons;
    for (int d = 0; d < kScenarioDungeons; ++d) {
      DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
      r.id = d + 1;
      r.level = d == kFinal ? 15 : d;
      r.town = 255;
      r.x = 10;
      r.y = 70;
      r.visited = 1;
      std::snprintf(r.name, sizeof r.name, "迷宮%d", d);
    }
    g_World.width = g_World.height = 80;
    g_World.cells.assign(80 * 80, WorldCell{});
    g_World.blocksPerRow = g_World.blocksPerColumn = 8;
    g_World.blocks.assign(64, RegionBlock{});
    std::strcpy(g_World.regionNames[0], "北の平原");
    std::strcpy(StoredMainWorld().name, "テスト王国");
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
    std::memcpy(Unit(kHero).name, "Hero", 5);
    BlankMember(1);
    std::memcpy(Unit(1).name, "Zoul", 5);
    quest_role_seam::Clear();
    g_FacilitySeam = {};
  }
  void TearDown() override {
    KillAllTasks();
    CampScreenFixture::TearDown();
  }
  static TownRecord& Town(int t) { return g_ScenarioHeader.towns[static_cast<std::size_t>(t)]; }
  static DungeonRecord& Dungeon(int d) { return g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)]; }
  static std::int32_t Hold(int kind, int row, int state) {
    const std::int32_t s = CreateItemInstance(kind, row, state, 0);
    AddPartyItem(s);
    return s;
  }
  static bool HoldsRow(int row) {
    for (std::int32_t s : g_ItemContainers.partyItems.serials)
      if (ItemTableNumber(s) == row) return true;
    return false;
  }
  static std::string Golden(const char* name) { return std::string(IsDeluxe ? "deluxe-" : "standard-") + name; }
};

TEST_F(TempleTest, DirectionFromTownGivesEachOfTheSixteenWords) {
  const struct {
    int dx, dy;
    const char* word;
  } cases[] = {{5, 0, "東"},    {3, 1, "東南東"}, {1, 1, "南東"},   {1, 3, "南南東"}, {0, 5, "南"},   {-1, 3, "南南西"},
               {-1, 1, "南西"}, {-3, 1, "西南西"}, {-5, 0, "西"},   {3, -1, "東北東"}, {1, -1, "北東"}, {1, -3, "北北東"},
               {0, -5, "北"},   {-1, -3, "北北西"}, {-1, -1, "北西"}, {-3, -1, "西北西"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_STREQ(CompassWord(DirectionFromTown(0, Town(0).x + c.dx, Town(0).y + c.dy)), c.word);
  }
  EXPECT_STREQ(CompassWord(16), "");
}

TEST_F(TempleTest, PlaceHintsTakeTheFirstPlaceWhoseConditionsHold) {
  PlaceHint hint;
  EXPECT_EQ(TownPlaceHint(&hint), 0);
  EXPECT_EQ(DungeonPlaceHint(&hint), 0);
  // Town 4 lies two cells away in the forest; dungeon 2 below it waits first.
  Town(4).visited = 0;
  Town(4).lookFlag = 1;
  Town(4).look = 33;
  Dungeon(2).visited = 0;
  EXPECT_EQ(TownPlaceHint(&hint), 0);
  ASSERT_EQ(DungeonPlaceHint(&hint), 1);
  EXPECT_EQ(hint.index, 2);
  EXPECT_EQ(hint.far, 1);
  Dungeon(2).visited = 1;
  ASSERT_EQ(TownPlaceHint(&hint), 1);
  EXPECT_EQ(hint.index, 4);
  EXPECT_EQ(hint.look, 3);
  // Near: within ten cells (deluxe), on the town's own cell (standard).
  EXPECT_EQ(hint.far, IsDeluxe ? 0 : 1);
  Town(4).x = Town(0).x;
  TownPlaceHint(&hint);
  EXPECT_EQ(hint.far, 0);
  Town(4).look = 34;
  TownPlaceHint(&hint);
  EXPECT_EQ(hint.look, 2);
  // The dungeon last by level and the stronghold are never pointed to.
  Town(4).visited = 1;
  Dungeon(kFinal).visited = 0;
  Dungeon(13).level = 30;
  Dungeon(13).visited = 0;
  EXPECT_EQ(DungeonPlaceHint(&hint), 0);
}

TEST_F(TempleTest, TheTownOrderRuleAndTheSpecialTown) {
  PlaceHint hint;
  Town(8).type = 5;  // the fairy land
  Town(8).visited = 0;
  Town(9).visited = 0;
  ASSERT_EQ(HasSpecialTown(), 1);
  ASSERT_EQ(TownPlaceHint(&hint), 1);
  // Deluxe: the fairy land is told until the party has entered it; standard:
  // it is passed over while it exists.
  EXPECT_EQ(hint.index, IsDeluxe ? 8 : 9);
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.movingTownEntered = 1;
  ASSERT_EQ(TownPlaceHint(&hint), 1);
  EXPECT_EQ(hint.index, 9);
#endif
  // A town whose lower dungeons are still to visit is not told.
  Dungeon(5).visited = 0;
  Town(8).type = 0;
  Town(8).visited = 1;
  EXPECT_EQ(TownPlaceHint(&hint), 0);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(TempleTest, GuidanceRulesInTheirOrder) {
  // 1: the mission, once.
  Guidance g = TempleGuidance();
  EXPECT_EQ(g.rule, 1);
  EXPECT_NE(g.text.find("闇の世界からの使者、Zoulの仕業。"), std::string::npos);
  EXPECT_EQ(g_GameHeader.missionTold, 1);
  EXPECT_EQ(g_GameHeader.missionToldFirstVisit, 1);
  // 3: back from the trip without the route's item.
  g_OtherWorldBlock.tripState = 5;
  Dungeon(kFinal).visited = 0;  // the stronghold itself does not count
  g = TempleGuidance();
  EXPECT_EQ(g.rule, 3);
  EXPECT_EQ(g_GameHeader.strongholdTold, 1);
  // 2: the route's item held: the stronghold with its direction and region.
  g_GameHeader.strongholdTold = 0;
  Hold(ItemKindScroll, ScenarioRoute().resultItem, ItemStateReady);
  g = TempleGuidance();
  EXPECT_EQ(g.rule, 2);
  EXPECT_EQ(g.text, "Zoulが潜んでいる迷宮9は、この地より南西の北の平原にある。\r\nそこへ向かいなさい。");
  EXPECT_EQ(g_GameHeader.strongholdTold, 1);
  // Not everything below level 10 visited: 2 and 3 give way.
  g_ItemContainers.partyItems.serials.clear();
  g_GameHeader.wayItemUnsealed = 1;
  Town(9).visited = 0;
  Town(9).secondWorld = 0;
  // 4: the trip is due once every place below its level is visited.
  g_OtherWorldBlock.tripState = 0;
  g_OtherWorldBlock.tripLevel = 9;
  g = TempleGuidance();
  EXPECT_EQ(g.rule, 4);
  EXPECT_EQ(g_OtherWorldBlock.tripState, 1);
  EXPECT_EQ(g_GameHeader.wayClosed, 1);
  g_OtherWorldBlock.tripState = 2;  // offered: kept
  EXPECT_EQ(TempleGuidance().rule, 4);
  EXPECT_EQ(g_OtherWorldBlock.tripState, 2);
  // 5: the next town, far and plain.
  g_OtherWorldBlock.tripLevel = 20;
  g = TempleGuidance();
  EXPECT_EQ(g.rule, 5);
  EXPECT_EQ(g.text, "この地のすぐ近くに、町9がある。そこへ向かいなさい。");
  EXPECT_EQ(g_GameHeader.lastGuidedTown, 9);
  Town(9).x = 70;
  Town(9).lookFlag = 1;
  Town(9).look = 34;
  EXPECT_EQ(TempleGuidance().text, "この地より東の北の平原に、深い霧にまぎれて、町9がある。そこへ向かいなさい。");
  Town(9).type = 6;
  g_GameHeader.wayItemUnsealed = 0;  // a hidden town does not hold the stronghold back
  EXPECT_NE(TempleGuidance().text.find("霧の中を漂う不思議な町"), std::string::npos);
  // 6: the next dungeon, with the new land below a pair's lower dungeon.
  Town(9).visited = 1;
  Dungeon(3).visited = 0;
  Dungeon(3).linkKind = DungeonLinkPairLower;
  Dungeon(3).lookFlag = 1;
  Dungeon(3).look = 33;
  g = TempleGuidance();
  EXPECT_EQ(g.rule, 6);
  EXPECT_EQ(g.text,
            "この地より南西の北の平原に、うっそうとした森の中に、迷宮3がある。そこへ向かいなさい。"
            "そして、最下層にある、新たな土地へと通じる扉を抜けられよ。");
  EXPECT_EQ(g_GameHeader.lastGuidedDungeon, 3);
  // 7: a town out of order and a dungeon whose towns wait: nothing is said.
  Dungeon(3).visited = 1;
  Town(1).level = 5;
  Town(1).visited = 0;
  Town(2).level = 1;
  Town(2).visited = 0;
  Dungeon(2).visited = 0;
  EXPECT_EQ(TempleGuidance().rule, 0);
}
#else
TEST_F(TempleTest, TheStandardTempleGivesNoGuidance) { EXPECT_EQ(TempleGuidance().rule, 0); }
#endif

TEST_F(TempleTest, EachRouteFlagUnsealsItsPair) {
  for (const SealedRoute& r : SealedRoutes) {
    SCOPED_TRACE(r.flag);
    for (const SealedRoute& o : SealedRoutes) ClearScenarioFlag(o.flag);
    SetScenarioFlag(r.flag);
    ClearItemRegistry();
    g_ItemContainers.partyItems.serials.clear();
    EXPECT_EQ(HasSealedPair(), 0);
    EXPECT_EQ(UnsealItem(), 0);
    // The route's item exists once, outside every container.
    const std::int32_t existing = CreateItemInstance(r.resultKind, r.resultItem, ItemStateReady, 0);
    Hold(ItemKindItem, r.sealedItem, ItemStateItem);
    EXPECT_EQ(HasSealedPair(), 0);
    Hold(ItemKindItem, r.keyItem, ItemStateItem);
    ASSERT_EQ(HasSealedPair(), 1);
    ASSERT_EQ(UnsealItem(), 1);
    EXPECT_FALSE(HoldsRow(r.sealedItem));
    EXPECT_FALSE(HoldsRow(r.keyItem));
    ASSERT_FALSE(g_ItemContainers.partyItems.serials.empty());
    EXPECT_EQ(g_ItemContainers.partyItems.serials[0], existing);
    EXPECT_EQ(HoldsRow(TimeScrollItem), r.flag == ChaliceRouteFlag || r.resultItem == TimeScrollItem);
    EXPECT_EQ(RouteItemHeld(), 1);
    const std::vector<DialogueLine> lines = UnsealDialogue();
    ASSERT_TRUE(lines.size() == 3 || lines.size() == 5);
    EXPECT_TRUE(lines[0].priest);
    EXPECT_FALSE(lines[1].priest);
    EXPECT_EQ(lines[1].text.find("★"), std::string::npos);
    EXPECT_EQ(lines[1].text.rfind("Hero", 0), 0u);
    EXPECT_NE(lines.back().text.find("今こそZoulを打ち倒し、テスト王国にかつての平和を！"), std::string::npos);
  }
}

TEST_F(TempleTest, APairIsNeverTakenForNothing) {
  // No instance of the route's item exists: one is made. A sealed scroll does
  // not count as the sealed item.
  SetScenarioFlag(57);
  Hold(ItemKindScroll, 387, ItemStateSealed);
  Hold(ItemKindItem, 397, ItemStateItem);
  EXPECT_EQ(HasSealedPair(), 0);
  Hold(ItemKindScroll, 387, ItemStateReady);
  ASSERT_EQ(UnsealItem(), 1);
  EXPECT_TRUE(HoldsRow(279));
  EXPECT_TRUE(HoldsRow(387));  // the sealed one stays
  EXPECT_FALSE(HoldsRow(397));
}

TEST_F(TempleTest, TheBlessingLiftsCursesAndUnsealsScrolls) {
  EXPECT_NE(std::string(TempleWelcomeText(0, 0)).find("ただ祈ることのみ"), std::string::npos);
  const std::int32_t scroll = Hold(ItemKindScroll, 40, ItemStateSealed);
  Unit(kCompanion).status = 128 | 2;
  ASSERT_EQ(PartyHasSealedScroll(), 1);
  ASSERT_EQ(PartyHasPetrifiedMember(), 1);
  EXPECT_NE(std::string(TempleWelcomeText(1, 1)).find("巻物の封印を解いて"), std::string::npos);
  EXPECT_NE(std::string(TempleWelcomeText(0, 1)).find("呪いを解いて"), std::string::npos);
  TempleBlessing(1, 1);
  EXPECT_EQ(Unit(kCompanion).status, 2);
  EXPECT_EQ(ItemState(scroll), ItemStateReady);
  Town(9).visited = 0;
  EXPECT_EQ(TripAllowed(), 0);
  g_OtherWorldBlock.tripLevel = 0;
  EXPECT_EQ(TripAllowed(), 1);
  g_OtherWorldBlock.tripState = 5;
  EXPECT_EQ(TripAllowed(), 0);
}

// The screens, driven through the menu.
class TempleScreenTest : public TempleTest {};

TEST_F(TempleScreenTest, TalkWelcomesAndBlesses) {
  ScreenDriver d(1);
  const std::int32_t scroll = Hold(ItemKindScroll, 40, ItemStateSealed);
  FacilityBlock block{FacilityTemple, 1};
  StartFacility(&block);
  d.Frames(5);
  ExpectGolden("tests/town/temple/golden", Golden("menu"), d.rig().LastFrameRgb());
  d.Pick(1, 40, 122);
  d.Frames(3);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  ExpectGolden("tests/town/temple/golden", Golden("welcome"), d.rig().LastFrameRgb());
  EXPECT_EQ(ItemState(scroll), ItemStateSealed);
  for (int i = 0; i < 12 && IsMessageWindowOpen() != 0; ++i) {
    d.PressEnter();
    d.Frames(4);
  }
  EXPECT_EQ(ItemState(scroll), ItemStateReady);
  d.Pick(9, 40, 218);
  for (int i = 0; i < 50 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(TempleScreenTest, InformationUnsealsThenGuides) {
  ScreenDriver d(1);
  SetScenarioFlag(50);
  Hold(ItemKindItem, 380, ItemStateItem);
  Hold(ItemKindItem, 390, ItemStateItem);
  FacilityBlock block{FacilityTemple, 1};
  StartFacility(&block);
  d.Frames(5);
  d.Pick(2, 40, 154);
  d.Frames(3);
  ExpectGolden("tests/town/temple/golden", Golden("unsealing"), d.rig().LastFrameRgb());
  // Three texts, the last over several pages.
  for (int i = 0; i < 12 && IsMessageWindowOpen() != 0; ++i) {
    d.PressEnter();
    d.Frames(4);
  }
  EXPECT_EQ(g_GameHeader.wayItemUnsealed, 1);
  EXPECT_TRUE(HoldsRow(273));
  EXPECT_EQ(g_GameHeader.missionTold, 0);  // the unsealing took the turn
  d.Pick(2, 40, 154);
  d.Frames(3);
  ExpectGolden("tests/town/temple/golden", Golden("guidance"), d.rig().LastFrameRgb());
  for (int i = 0; i < 12 && IsMessageWindowOpen() != 0; ++i) {
    d.PressEnter();
    d.Frames(4);
  }
  EXPECT_EQ(g_GameHeader.missionTold, 1);
  d.Pick(9, 40, 218);
  for (int i = 0; i < 50 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
}

// The mission names the adversary (♪, character 1) after "使者、". The
// words before the comma fill the window's 46-byte line: the comma stays at
// that line's end (a line never starts with it) and the whole name opens
// the next one: nothing stands empty before the comma.
TEST_F(TempleScreenTest, TheMissionLineNamesTheAdversaryAfterItsComma) {
  static const char kWitch[] = "魔女　エルダ";
  std::memset(Unit(1).name, 0, sizeof Unit(1).name);
  std::memcpy(Unit(1).name, kWitch, sizeof kWitch - 1);
  ScreenDriver d(1);
  FacilityBlock block{FacilityTemple, 1};
  StartFacility(&block);
  d.Frames(5);
  d.Pick(2, 40, 154);  // 情報
  d.Frames(3);
  ASSERT_EQ(IsMessageWindowOpen(), 1);
  const std::string shown = menutest::LookOf(MessageTailSprite()).text;
  EXPECT_NE(shown.find("今この国に起きている災いは、闇の世界からの使者、\r\n魔女　エルダの仕業。"), std::string::npos)
      << shown;
  for (int i = 0; i < 12 && IsMessageWindowOpen() != 0; ++i) {
    d.PressEnter();
    d.Frames(4);
  }
  d.Pick(9, 40, 218);
  for (int i = 0; i < 50 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
}
#endif

}  // namespace
