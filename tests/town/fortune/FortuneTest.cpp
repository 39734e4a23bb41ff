// The fortune teller: the fee table, the omen, the kinds that need the
// women, a seeded table of bands and types, the place, key and quest
// fortunes with their texts; and the fortune teller's screen.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "support/CampScreenFixture.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "support/QuestRoleSeam.h"
#include "town/fortune/FortuneRules.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "town/temple/SealedRoutes.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/lists/ItemLists.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/EventTable.h"

#include "town/fortune/FortuneFixture.h"

namespace {

// The fee is a hundredth of the gold, cut to a whole number, and a waiting quest doubles it: 1000
// gold gives 10, then 20. The cut comes before the doubling, as 99 gold costs 0 even with a quest.
// Charm lowers the fee, from 10 to 8 at 100 and to nothing at 600. The INT_MAX rows check that a
// large purse does not overflow.
TEST_F(FortuneTest, TheFeeTable) {
  const struct {
    std::int64_t gold;
    int charm, quest;
    std::int64_t fee;
  } cases[] = {{1000, 0, 0, 10},  {1000, 100, 0, 8}, {1000, 0, 1, 20},         {99, 0, 0, 0},
               {99, 0, 1, 0},     {1000, 600, 0, 0}, {INT_MAX, 0, 0, 21474836}, {INT_MAX, 0, 1, 42949672}};
  for (const auto& c : cases) {
    g_PartyRecord.gold = static_cast<std::int32_t>(c.gold);
    Unit(kHero).effective[ValCharm] = static_cast<std::uint16_t>(c.charm);
    // The role mask counts towns from bit 1, so town 0 is 1 << 1. Cases without a quest clear the
    // role, or the one set by an earlier case would still double their fee.
    if (c.quest) quest_role_seam::Role(RoleOptionsWaiting, 1 << (0 + 1));  // a quest waits on town 0
    else quest_role_seam::Clear();
    EXPECT_EQ(CharmFee(), c.fee) << c.gold << " " << c.charm << " " << c.quest;
  }
  quest_role_seam::Clear();
  // A fee of 0 has its own wording, which offers the fortune for free instead of naming a price of
  // zero.
  EXPECT_EQ(FortuneOffer(0), "今なら無料にしといてあげるよ。\r\n占ってみるかい？");
  EXPECT_EQ(FortuneOffer(12), "一回12Ｇじゃよ。占ってみるかい？");
}

TEST_F(FortuneTest, TheWeaponFortuneOnceAboveLevelSeventeen) {
  Level(kHero, 17);
  // Both levels use seed 1, so the change from 17 to 18 is what brings the weapon fortune, not a
  // different draw.
  EXPECT_NE(Seeded(1).type, FortuneSealedWeapon);
  Level(kHero, 18);
  const Fortune f = Seeded(1);
  ASSERT_EQ(f.type, FortuneSealedWeapon);
  // Town 3 is the town that the fixture gives to its last dungeon.
  EXPECT_EQ(f.text, "町3には、その強大な力ゆえ封印された武器が眠っている。汝が真の英雄であるならば、扱うことができるであろう。");
  EXPECT_EQ(f.reaction, "とりあえず、その場所に行ってみるべき⑩。");
  EXPECT_EQ(g_GameHeader.sealedWeaponForetold, IsDeluxe ? 1 : 0);
  // The deluxe teller tells it once; the standard one records nothing.
  EXPECT_EQ(Seeded(1).type == FortuneSealedWeapon, IsStandard);
}

TEST_F(FortuneTest, KindsNineToElevenNeedTheWomen) {
  EXPECT_EQ(GeneralFortuneAllowed(9), 0);
  EXPECT_EQ(GeneralFortuneAllowed(10), 0);
  EXPECT_EQ(GeneralFortuneAllowed(12), 1);
  std::set<int> kinds;
  // With no quest, key or site to tell of, each draw is a general fortune. The 400 seeds are there
  // so that each of the 15 allowed kinds turns up at least once; kinds 9 to 11 must stay absent.
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const Fortune f = Seeded(seed);
    ASSERT_TRUE(General(f.type));
    kinds.insert(f.index);
  }
  for (int k = 0; k < 18; ++k) EXPECT_EQ(kinds.count(k), k >= 9 && k <= 11 ? 0u : 1u) << k;
  for (int slot = 2; slot <= 4; ++slot) {
    AddMember(slot, 10 + slot, "Ann");
    SetTplByte(Unit(10 + slot), tpl::Sex, 3);
  }
  SetTplByte(Unit(kCompanion), tpl::Sex, 3);  // four women after the leader
  EXPECT_EQ(GeneralFortuneAllowed(9), 1);
  // This leaves three women after the leader, one short for kind 9, while kind 11 is still
  // allowed.
  SetTplByte(Unit(kCompanion), tpl::Sex, 2);
  EXPECT_EQ(GeneralFortuneAllowed(9), 0);
  EXPECT_EQ(GeneralFortuneAllowed(11), 1);
  // These four pairs pin the borders between the types: 4 and 5 part bright from gloomy, 13 and 14
  // part nosy from silly.
  EXPECT_EQ(GeneralFortuneType(4), FortuneBright);
  EXPECT_EQ(GeneralFortuneType(5), FortuneGloomy);
  EXPECT_EQ(GeneralFortuneType(13), FortuneNosy);
  EXPECT_EQ(GeneralFortuneType(14), FortuneSilly);
}

TEST_F(FortuneTest, BandsAndTypesOverSeeds) {
  // A quest under way in a known dungeon; nothing for band 0's own fortunes.
  RunQuest(2, 1, 3, 0);
  int seen[3] = {};
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    // Both calls seed the generator anew, so the band worked out here is the one the fortune below
    // was drawn with.
    const int band = BandOf(seed);
    const Fortune f = Seeded(seed);
    ++seen[band];
    if (band == 2) EXPECT_TRUE(General(f.type));
    else EXPECT_EQ(f.type, FortuneQuestHint);
  }
  // Without a seed in each band, the checks in the loop could pass without having tested one of
  // them.
  for (int b = 0; b < 3; ++b) EXPECT_GT(seen[b], 0);
#if defined(ORV_EDITION_DELUXE)
  // An unvisited dungeon is not known: no quest hint.
  Dungeon(2).visited = 0;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) EXPECT_TRUE(General(Seeded(seed).type));
#endif
}

TEST_F(FortuneTest, QuestHintTextsByPlaceAndScene) {
  const struct {
    int kind, scene, level, advice;
    const char* text;
  } cases[] = {
      {2, 1, 3, 0, "古城の迷宮2に行きなさい。何かが待っているであろう。"},
      {3, 2, 3, 5, "町2付近に行きなさい。何かが待っているであろう。\r\n友との関係は大事にしなされ。"},
      {3, 4, 1, 8, "この町で何かが待っているであろう。\r\n身につける物には気を配りなされ。"},
      {3, 2, 1, 0, "この町の周りで何かが待っているだろう。"},
      {3, 0, 3, 15, "時の流れに従い、運命も刻一刻と流れるものじゃ。"},
  };
#if defined(ORV_EDITION_DELUXE)
  // For towns the level is the index plus one: level 3 names 町2, and level 1 is town 0, where the
  // party stands, so the text says "this town". Advice 5 and 8 each add a second line, 0 and 15
  // add none.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    RunQuest(c.kind, c.scene, c.level, c.advice);
    Fortune f;
    // Only some bands give a quest hint, so seeds are tried until one does; the assertion below
    // fails if none of the 99 did.
    for (std::uint32_t seed = 1; seed < 100 && f.type != FortuneQuestHint; ++seed) f = Seeded(seed);
    ASSERT_EQ(f.type, FortuneQuestHint);
    EXPECT_EQ(f.text, c.text);
    EXPECT_EQ(f.reaction, "①は、占い師の言う事を信じる②。");
  }
  // The low half holds the 5 that RunQuest passes when it starts the quest, with a 1 above it,
  // 65541 in all.
  EXPECT_EQ(g_GameHeader.questHintTold[0], 5 | (1 << 16));
#else
  (void)cases;
  // The standard edition words it by the scene alone.
  RunQuest(3, 2, 3, 5);
  Fortune f;
  for (std::uint32_t seed = 1; seed < 100 && f.type != FortuneQuestHint; ++seed) f = Seeded(seed);
  // Advice 5 is set here as well, yet the standard text ends without the second line that the
  // deluxe one adds.
  EXPECT_EQ(f.text, "町2付近に行きなさい。何かが待っているであろう。");
#endif
}

TEST_F(FortuneTest, SiteProphecyAboveLevelFifteen) {
  SetScenarioFlag(57);  // site 240: the double moon
  // Level 16 is the first that allows the prophecy; the loop at the end checks that 15 does not.
  Level(kHero, 16);
  Fortune f;
  std::uint32_t seed = 1;
  for (; seed < 200 && f.type != FortuneSite; ++seed) f = Seeded(seed);
  ASSERT_EQ(f.type, FortuneSite);
  EXPECT_EQ(f.index, 2);
  EXPECT_NE(f.text.find("が割れ、道がひらける。"), std::string::npos);
  EXPECT_EQ(f.reaction, "湖が割れるって…渡った先に何かある⑭？");
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(g_GameHeader.siteProphecyTold, 1);
#endif
  Level(kHero, 15);
  for (std::uint32_t s = 1; s < 100; ++s) EXPECT_NE(Seeded(s).type, FortuneSite);
}

TEST_F(FortuneTest, TheKeyLightNamesTheDungeonAndItsKeys) {
  AllocKeys(2);
  // Both keys lie unfound in dungeon 4, on floors 0 and 1, so one fortune has to name the two
  // together, joined by と.
  for (int k = 0; k < 2; ++k) {
    KeyRecord& key = g_KeyTable.keys[static_cast<std::size_t>(k)];
    key.id = static_cast<std::uint16_t>(k);
    key.placed = 1;
    key.dungeon = 4;
    key.floor = static_cast<std::uint16_t>(k);
    key.state = KeyLying;
    std::strcpy(key.name, k == 0 ? "銀の鍵" : "金の鍵");
  }
  Fortune f;
  for (std::uint32_t seed = 1; seed < 100 && f.type != FortuneKeyLight; ++seed) f = Seeded(seed);
  ASSERT_EQ(f.type, FortuneKeyLight);
  EXPECT_EQ(f.index, 4);
  // A result of 0 from rfind with start 0 means that the text begins with these words; the rest is
  // not compared.
  EXPECT_EQ(f.text.rfind("古城の暗闇に銀の鍵と金の鍵の光。その光が、そなたら", 0), 0u);
  EXPECT_EQ(f.reaction, "変④…。古城の迷宮4にまだ入ってない場所がある⑭？とりあえず、古城の迷宮4に行ってみる事⑩。");
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(g_GameHeader.keyLightDungeon, 4);
  EXPECT_EQ(g_GameHeader.keyLightKeys[1], 1);
#endif
  // Found keys light nothing.
  for (KeyRecord& key : g_KeyTable.keys) key.state = 1;  // held
  for (std::uint32_t s = 1; s < 60; ++s) EXPECT_NE(Seeded(s).type, FortuneKeyLight);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(FortuneTest, TheRouteItemFortuneFindsTheKeyItem) {
  SetScenarioFlag(57);
  // Flag 57 also opens the site prophecy above level 15, so a low level keeps that fortune out of
  // these draws.
  Level(kHero, 5);
  // The key item 397 lies in the store of town 4.
  g_ItemContainers.townStock.assign(kTowns, {});
  AddTownStock(4, CreateItemInstance(ItemKindItem, 397, ItemStateItem, 0));
  // Returns the first route item fortune, or the one from seed 99 if no seed gave it. A check for
  // inequality therefore means that 99 draws all missed.
  const auto first = [&] {
    Fortune f;
    for (std::uint32_t seed = 1; seed < 100 && f.type != FortuneRouteItem; ++seed) f = Seeded(seed);
    return f;
  };
  EXPECT_NE(first().type, FortuneRouteItem);  // the sealed item is not held
  AddPartyItem(CreateItemInstance(ItemKindScroll, 387, ItemStateSealed, 0));
  Fortune f = first();
  ASSERT_EQ(f.type, FortuneRouteItem);
  EXPECT_EQ(f.text, "そなたが求めしものは、町4にあるようじゃ。\r\n町4へ向かいなされ。");
  EXPECT_EQ(g_GameHeader.routeItemTown, 4);
  g_SceneBlock.worldPlaceIndex = 4;
  // With the party itself in town 4, the text says "this town" and drops the advice to go there.
  EXPECT_EQ(first().text, "そなたが求めしものは、この町にあるようじゃ。");
  g_SceneBlock.worldPlaceIndex = 0;
  // An unvisited town is not named, so the fortune vanishes although the item still lies there;
  // with type 5 it comes back under another name while the town stays unvisited.
  Town(4).visited = 0;
  EXPECT_NE(first().type, FortuneRouteItem);
  Town(4).type = 5;
  EXPECT_EQ(first().text.rfind("そなたが求めしものは、小妖精の国にあるようじゃ。", 0), 0u);
  // The stock is global, so it is emptied here rather than left to the next test.
  g_ItemContainers.townStock.clear();
}
#else
TEST_F(FortuneTest, PlaceFortunesPointToTheNextTownOrDungeon) {
  // Town 6 becomes the one unvisited place. It lies at (70, 40) and the party's town 0 at (40,
  // 40), hence "east" in the text.
  Town(6).visited = 0;
  Town(6).x = 70;
  const auto first = [&] {
    Fortune f;
    for (std::uint32_t seed = 1; seed < 100 && f.type != FortuneTown && f.type != FortuneDungeon; ++seed) f = Seeded(seed);
    return f;
  };
  Fortune f = first();
  ASSERT_EQ(f.type, FortuneTown);
  EXPECT_EQ(f.text, "この地より東に北の平原がある。そこへ向かいなされ。そして、町6に入るのじゃ！");
  EXPECT_EQ(f.reaction, "あの⑦の言葉を信じて、先ずは行動するべきだと思う②。");
  // At the same spot as town 0 there is no direction to give, and the look set below replaces the
  // town's name with a description.
  Town(6).x = Town(0).x;
  Town(6).lookFlag = 1;
  Town(6).look = 34;
  EXPECT_EQ(first().text, "この地のどこか、深い霧にまぎれて、小さな町が見える。");
  // With each town visited again, the unvisited dungeon is told instead. From (40, 40) to (10, 70)
  // is 30 left and 30 down, which reads as south-west, since y grows southwards.
  Town(6).visited = 1;
  Dungeon(3).visited = 0;
  f = first();
  ASSERT_EQ(f.type, FortuneDungeon);
  EXPECT_EQ(f.text, "この地より南西に北の平原がある。そこへ向かいなされ。そして、古城の迷宮3に入るのじゃ！");
  EXPECT_EQ(f.reaction, "とりあえず、その場所に行ってみるべき⑩。");
}
#endif

}  // namespace
