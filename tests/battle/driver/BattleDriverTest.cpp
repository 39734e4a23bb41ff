#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "BattleDriver.h"
#include "SampleData.h"
#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "battle/request/BattleRequest.h"
#include "battle/results/BattleResults.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "event/story/OtherWorldTrip.h"
#include "field/life/MapPlace.h"
#include "field/life/Treasure.h"
#include "support/SampleTargetIn.h"
#include "world/gen/NewGame.h"
#include "world/records/GameHeader.h"
#include "world/state/Party.h"
#include "world/state/ScenePosition.h"
#include "world/state/SceneWords.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

// A game folder of the sample tables; the driver works inside it.
class BattleDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // One folder per process: ctest runs each test of the suite as its own
    // process, and one's tear-down must not remove another's folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("orv-battle-driver-" + std::to_string(getpid()) + (IsDeluxe ? "-deluxe" : "-standard"));
    std::filesystem::create_directories(folder_);
    SampleTarget target = SampleTargetIn(folder_);
    WriteSampleTables(target);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }
  void SetUp() override { previous_ = std::filesystem::current_path(); }
  void TearDown() override {
    FreeGameTables();
    std::filesystem::current_path(previous_);
  }

  static BattleDriverArgs Args(int place, int battles, std::uint64_t seed, int kind = 0, int partyLevel = 0) {
    BattleDriverArgs args;
    args.edition = IsDeluxe ? "deluxe" : "standard";
    args.game = folder_.string();
    const int code[5] = {12, 34, 56, 78, 90};
    for (int i = 0; i < 5; ++i) args.code[i] = code[i];
    args.difficulty = 2;
    args.place = place;
    args.battles = battles;
    args.seed = seed;
    args.kind = kind;
    args.partyLevel = partyLevel;
    return args;
  }

  static std::string Output(const BattleDriverArgs& args, int* status) {
    std::FILE* out = std::tmpfile();
    *status = RunBattleDriver(args, out);
    std::rewind(out);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    std::fclose(out);
    return text;
  }

  static std::filesystem::path folder_;
  std::filesystem::path previous_;
};
std::filesystem::path BattleDriverTest::folder_;

TEST_F(BattleDriverTest, OneSeedTwiceGivesTheSameBytes) {
  int first = -1, second = -1;
  const std::string a = Output(Args(0, 20, 5), &first);
  const std::string b = Output(Args(0, 20, 5), &second);
  EXPECT_EQ(first, 0) << a;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("summary: 20 battles"), std::string::npos);
}

// --first begins with that battle: the battles before it are not fought.
TEST_F(BattleDriverTest, TheFirstBattleCanBeChosen) {
  BattleDriverArgs args = Args(0, 3, 5);
  args.first = 5;
  int status = -1;
  const std::string text = Output(args, &status);
  EXPECT_EQ(status, 0) << text;
  for (int n : {5, 6, 7}) EXPECT_NE(text.find("\nbattle " + std::to_string(n) + " seed "), std::string::npos) << n;
  for (int n : {4, 8}) EXPECT_EQ(text.find("\nbattle " + std::to_string(n) + " seed "), std::string::npos) << n;
  EXPECT_NE(text.find("summary: 3 battles"), std::string::npos);
}

// A chain: every battle begins with the hero's health, status, level and
// gold as the one before left them (the field's rewards added, the gold as
// the difficulty adjusts it), no rest between; the first begins with the new
// game's hero; a chain ends with the battle the hero fell in. In the dungeon
// the chain keeps to the first dungeon's first two floors.
TEST_F(BattleDriverTest, AChainCarriesTheHerosHealthAndGoldFromBattleToBattle) {
  const struct {
    int place, difficulty;
  } runs[] = {{0, 3}, {2, 2}};
  for (const auto& run : runs) {
    const int place = run.place;
    BattleDriverArgs args = Args(place, 0, 9);
    args.difficulty = run.difficulty;
    args.chain = 5;
    BattleDriver driver;
    std::string error;
    ASSERT_TRUE(driver.Start(args, &error)) << error;
    bool hurtAtAStart = false, goldCarried = false, fell = false;
    for (int c = 0; c < 12; ++c) {
      const DriverChain chain = driver.RunChain(c);
      SCOPED_TRACE(testing::Message() << "place " << place << " chain " << c);
      ASSERT_FALSE(chain.battles.empty());
      const DriverHero& first = chain.battles[0].start;
      EXPECT_EQ(first.level, 1);
      EXPECT_EQ(first.hp, first.maxHp);
      EXPECT_EQ(first.status, 0);
      EXPECT_EQ(first.gold, 0);
      EXPECT_EQ(chain.battles[0].number, c * 5);
      for (std::size_t k = 0; k < chain.after.size(); ++k) {
        const DriverBattle& b = chain.battles[k];
        EXPECT_TRUE(b.outcome == 0 || b.outcome == 16) << k;
        EXPECT_EQ(chain.after[k].gold, b.start.gold + AdjustedGold(b.goldSum)) << k;
        if (k + 1 < chain.battles.size()) {
          const DriverHero& next = chain.battles[k + 1].start;
          EXPECT_EQ(next.hp, chain.after[k].hp) << k;
          EXPECT_EQ(next.maxHp, chain.after[k].maxHp) << k;
          EXPECT_EQ(next.status, chain.after[k].status) << k;
          EXPECT_EQ(next.level, chain.after[k].level) << k;
          EXPECT_EQ(next.gold, chain.after[k].gold) << k;
          hurtAtAStart |= next.hp < next.maxHp;
          goldCarried |= next.gold > 0;
        }
      }
      EXPECT_EQ(chain.survived, chain.after.size() == 5);
      if (!chain.survived) {
        fell = true;
        EXPECT_EQ(chain.battles.size(), chain.after.size() + 1);
        EXPECT_EQ(chain.battles.back().outcome, 255);
      }
      EXPECT_EQ(chain.innPrice, 5);  // the castle town's inn for one
      if (place == 2) {
        EXPECT_EQ(LocationKind, LocationDungeon);
        EXPECT_EQ(SceneWord(scene_pos::DungeonIndex), 0);
        EXPECT_LT(SceneWord(scene_pos::DungeonFloor), 2);
      }
    }
    EXPECT_TRUE(hurtAtAStart) << place;
    EXPECT_TRUE(goldCarried) << place;
    EXPECT_TRUE(fell || run.difficulty != 3);
  }
}

// Every chain starts from the new game, whatever the chains before it did;
// the summary counts the chains the hero came through.
TEST_F(BattleDriverTest, EveryChainStartsFromTheNewGame) {
  BattleDriverArgs args = Args(0, 6, 4);
  args.chain = 5;
  int status = -1;
  const std::string all = Output(args, &status);
  EXPECT_EQ(status, 0) << all;
  args.first = 4;
  args.battles = 2;
  const std::string last = Output(args, &status);
  const auto fromChain4 = [](const std::string& text) {
    const std::size_t from = text.find("\nbattle 20 seed ");
    const std::size_t to = text.find("\nsummary: ");
    return from == std::string::npos || to == std::string::npos ? std::string() : text.substr(from, to - from);
  };
  EXPECT_FALSE(fromChain4(all).empty()) << all;
  EXPECT_EQ(fromChain4(all), fromChain4(last));
  int survived = 0;
  for (std::size_t at = 0; (at = all.find(": survived 5 battles,", at)) != std::string::npos; ++at) ++survived;
  EXPECT_NE(all.find(", chains survived " + std::to_string(survived) + " of 6, "), std::string::npos) << all;
}

// --gift builds the hero as the summoning does (deluxe; the standard edition
// has none): the game's own gift given to the new game's hero leaves him
// byte for byte as the driver makes him; each gift gives more of what it
// names than declining it; declining (0) leaves him as the new game made him.
TEST_F(BattleDriverTest, AGiftBuildsTheHeroAsTheSummoningDoes) {
  if (!IsDeluxe) GTEST_SKIP() << "the standard edition has no summoning";
  // The hero after the driver's start with `gift`, then the game's own gift
  // `givenAfter` when it is one.
  const auto hero = [&](int gift, int givenAfter) {
    BattleDriverArgs args = Args(0, 1, 1);
    args.gift = gift;
    BattleDriver driver;
    std::string error;
    EXPECT_TRUE(driver.Start(args, &error)) << error;
    if (givenAfter != NoGiftChosen) {
      EXPECT_EQ(GiveSummoningGift(givenAfter), 1);
    }
    return *GetCharaUnit(0);
  };
  const auto same = [](const UnitRecord& a, const UnitRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  const UnitRecord declined = hero(0, NoGiftChosen);
  EXPECT_TRUE(same(declined, hero(NoGiftChosen, NoGiftChosen)));
  const struct {
    int gift;
    std::vector<int> named;
  } gifts[] = {{1, {ValMaxHp, ValStrength}}, {2, {ValDexterity}}, {3, {ValMaxMp, ValIntelligence, ValInsight}},
               {4, {ValCharm}}};
  for (const auto& g : gifts) {
    SCOPED_TRACE(testing::Message() << "gift " << g.gift);
    const UnitRecord given = hero(g.gift, NoGiftChosen);
    EXPECT_TRUE(same(given, hero(NoGiftChosen, g.gift)));
    EXPECT_EQ(UnitLevel(given), 1);
    EXPECT_EQ(given.working[ValHp], given.working[ValMaxHp]);
    for (const int v : g.named) EXPECT_GT(given.base[v], declined.base[v]) << "value " << v;
  }
}

// The party stands where its steps could have taken it, in every place: on
// a passable world tile, on a town's ground (no blocked cell, door or gate),
// on a dungeon floor's walkway (no rock, closed passage or locked door); the
// cells are drawn over the whole map, not one cell found again and again.
TEST_F(BattleDriverTest, ThePartyStandsWhereAPartyCanStand) {
  for (int place = 0; place < 3; ++place) {
    BattleDriverArgs args = Args(place, 0, 11 + place);
    BattleDriver driver;
    std::string error;
    ASSERT_TRUE(driver.Start(args, &error)) << error;
    std::set<std::tuple<int, int, int, int>> cells;
    constexpr int Battles = 150;
    for (int n = 0; n < Battles; ++n) {
      const DriverBattle b = driver.Run(n);
      ASSERT_EQ(b.unfinished, 0);
      const MapCell at = PartyCell();
      EXPECT_EQ(IsWalkableForParty(at.x, at.y), 1) << "place " << place << " battle " << n << " at " << at.x << ","
                                                  << at.y;
      const int map = place == 1 ? SceneWord(scene_pos::TownIndex) : SceneWord(scene_pos::DungeonIndex);
      cells.insert({map, place == 2 ? SceneWord(scene_pos::DungeonFloor) : 0, at.x, at.y});
    }
    EXPECT_GT(cells.size(), Battles * 9 / 10u) << place;
  }
}

// A party of five in every place: every battle ends.
TEST_F(BattleDriverTest, GeneratedBattlesAllEndInEveryPlace) {
  const int kinds[3] = {0, 3, 1};
  for (int place = 0; place < 3; ++place) {
    int status = -1;
    const std::string text = Output(Args(place, 1000, 100 + place, kinds[place], 5), &status);
    EXPECT_EQ(status, 0) << text.substr(text.find("summary"));
    EXPECT_NE(text.find("unfinished 0,"), std::string::npos) << place;
  }
}

// Every kind of battle that can start, in every place, with a party of five
// at level 10, with the scenario's own hero alone, and with a party of five
// at level 1 against groups filled up to five, ends within the driver's
// bound on unit turns: the ambush (kind 4), whose sleepers wake only when
// hurt and whose foes may withdraw from a field with no way out, and the two
// kinds whose story scene waits for the player's key after each line (10,
// 16) among them.
TEST_F(BattleDriverTest, EveryKindThatCanStartEndsInEveryPlace) {
  const struct {
    int partyLevel;
    bool fullGroups;
  } parties[] = {{10, false}, {0, false}, {1, true}};
  for (int kind = 0; kind <= 16; ++kind) {
    // 6: a map scene's battle, which only an event's script sets up (the
    // driver refuses it); 7: a field built for a scene, no battle is fought.
    if (kind == 6 || kind == 7) continue;
    for (int place = 0; place < 3; ++place)
      for (const auto& party : parties) {
        BattleDriverArgs args = Args(place, 40, 500 + kind, kind, party.partyLevel);
        args.fullGroups = party.fullGroups;
        int status = -1;
        const std::string text = Output(args, &status);
        const std::string summary = text.substr(text.find("summary"));
        const std::string what = "kind " + std::to_string(kind) + " place " + std::to_string(place) + " level " +
                                 std::to_string(party.partyLevel) + (party.fullGroups ? " full groups" : "");
        EXPECT_EQ(status, 0) << what << ": " << summary;
        EXPECT_NE(summary.find("unfinished 0,"), std::string::npos) << what;
      }
  }
}

// The benchmark's soak (seed 1, world map, level 10, full groups) from battle
// 70441: in the deluxe edition battle 70565 leaves the hero alone against a
// summoned unit that defends and steps aside each time the hero comes next
// to it. Neither was ever hurt; the battle now ends once that unit, after
// its long run of steps aside, stands by and turns to fight.
TEST_F(BattleDriverTest, ALoneHeroAndADefenderSteppingAsideStillFinish) {
  BattleDriverArgs args = Args(0, 125, 1, 0, 10);
  args.fullGroups = true;
  args.first = 70441;
  int status = -1;
  const std::string text = Output(args, &status);
  EXPECT_EQ(status, 0) << text.substr(text.find("summary"));
  EXPECT_NE(text.find("unfinished 0,"), std::string::npos);
  EXPECT_NE(text.find("\nbattle 70565 seed "), std::string::npos);
}

// Battles nobody can win, five members at level 1 against full groups (an
// ambush, kind 4, every member guarding the leader, on the world map): in the
// deluxe edition on a field where the members standing at the end cannot
// reach an open edge, in the standard edition with all four companions
// standing and an edge open to them; and in the deluxe edition a battle of
// kind 16 on the world map, where the last foe standing regrows each wound
// the members give it. Each is broken off and
// ends as a withdrawal nobody chose: the driver's line names it and the
// summary counts it apart from the battles fled; the foes felled before
// bring their experience and gold; the leader stands on the field, left by
// no side, and every member standing stays with the party where it stands,
// where a withdrawal would have parted it; nothing only a win brings
// follows: in the battle of kind 16, whose win beats character 34, character
// 34 stays as it was.
TEST_F(BattleDriverTest, ABattleNobodyCanWinIsBrokenOffAndKeepsTheMembersStanding) {
  struct Case {
    int kind, place, difficulty, first;
    std::uint64_t seed;
    bool guard, noEdge;
  };
  const std::vector<Case> cases = IsDeluxe ? std::vector<Case>{{BattleKindStory49, 0, 3, 1713, 7, false, false},
                                                               {BattleKindAmbush, 0, 3, 33, 3, true, true}}
                                           : std::vector<Case>{{BattleKindAmbush, 0, 1, 372, 4, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " battle " << c.first);
    BattleDriverArgs args = Args(c.place, 1, c.seed, c.kind, 1);
    const int code[5] = {3, 1, 4, 1, 5};
    for (int i = 0; i < 5; ++i) args.code[i] = code[i];
    args.difficulty = c.difficulty;
    args.first = c.first;
    args.fullGroups = true;
    args.guard = c.guard;
    BattleDriver driver;
    std::string error;
    ASSERT_TRUE(driver.Start(args, &error)) << error;
    // The standard edition has no character 34.
    const CharaRecord* story = IsDeluxe && c.kind == BattleKindStory49 ? GetCharaRecord(34) : nullptr;
    const int before = story != nullptr ? story->state : -1;
    const DriverBattle b = driver.Run(args.first);
    ASSERT_EQ(b.unfinished, 0);
    EXPECT_EQ(b.brokenOff, 1);
    EXPECT_EQ(b.outcome, OutcomeFled);
    EXPECT_GT(b.expSum, 0);
    EXPECT_GT(b.goldSum, 0);
    EXPECT_EQ(b.memberResults[0], MemberOnField);
    int standing = 0;
    for (int s = 1; s < PartySlotCount; ++s) {
      if (g_BattleState.units[s].present == 0) continue;
      ++standing;
      EXPECT_EQ(b.memberResults[s], MemberOnField) << s;
      if (!c.noEdge) continue;
      for (int side = 0; side < 4; ++side) {
        int cell = 0, length = 0;
        EXPECT_FALSE(EdgeExitOpen(side) && FindEdgeExit(s, side, &cell, &length, 0)) << s << " side " << side;
      }
    }
    EXPECT_GT(standing, 0);
    if (story != nullptr) {
      EXPECT_EQ(story->state, before);
      EXPECT_NE(before, 1);
    }
    // The driver's own output, the battle fought again.
    int status = -1;
    const std::string text = Output(args, &status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_NE(text.find(": outcome 16 broken off, leader turns "), std::string::npos) << text;
    EXPECT_NE(text.find("summary: 1 battles, won 0, fled 0, broken off 1, lost 0, "), std::string::npos) << text;
  }
}

// At battle message speed 0 every battle message and speech bubble waits
// for the player's key. With every member standing guard over the leader,
// the leader sends its guard to fight (deluxe) while its turn waits for both
// bubbles, and every battle still ends.
TEST_F(BattleDriverTest, AtMessageSpeedZeroTheGuardExchangeWaitsAndBattlesEnd) {
  BattleDriverArgs args = Args(0, 40, 5, 0, 10);
  args.messageSpeed = 0;
  args.guard = true;
  int status = -1;
  const std::string text = Output(args, &status);
  ASSERT_NE(text.find("summary"), std::string::npos) << text;
  EXPECT_EQ(status, 0) << text.substr(text.find("summary"));
  EXPECT_NE(text.find("unfinished 0,"), std::string::npos);
  const std::string sentLine = "guards sent to fight by the guarded: ";
  const std::size_t at = text.find(sentLine);
  ASSERT_NE(at, std::string::npos);
  const long sent = std::atol(text.c_str() + at + sentLine.size());
  if (IsDeluxe) EXPECT_GT(sent, 0);
  else EXPECT_EQ(sent, 0);  // the standard edition has no guard exchange
}

// The driver leaves the sum of the units' turns unasked while the turns
// begun are under its limit: the turns begun must never fall below that sum,
// whatever summons, calls for help and changes of side do to the slots.
TEST_F(BattleDriverTest, TheTurnsBegunNeverFallBelowTheTurnsTaken) {
  for (int place = 0; place < 3; ++place) {
    BattleDriverArgs args = Args(place, 0, 40 + place, 0, 10);
    args.fullGroups = true;
    BattleDriver driver;
    std::string error;
    ASSERT_TRUE(driver.Start(args, &error)) << error;
    for (int n = 0; n < 150; ++n) {
      const DriverBattle b = driver.Run(n);
      ASSERT_GT(b.unitTurns, 0) << place << " " << n;
      ASSERT_LE(b.unitTurns, g_BattleState.turnsBegun) << place << " " << n;
    }
  }
}

// Casters on both sides: the royal family of the bench party and the
// groups met at levels 5, 14 and 16 cast on their own, the groups by all
// eight rule tables between them, and every battle still ends.
TEST_F(BattleDriverTest, CastersOfEveryRuleTableAndEveryBattleEnds) {
  struct Run {
    int place, level;
  } runs[] = {{0, 5}, {2, 5}, {0, 14}, {2, 16}};
  std::set<int> tables;
  long long party = 0;
  for (const Run& run : runs) {
    BattleDriverArgs args = Args(run.place, 1000, 300 + run.place, 0, run.level);
    args.fullGroups = true;
    int status = -1;
    const std::string text = Output(args, &status);
    EXPECT_EQ(status, 0) << text.substr(text.find("summary"));
    EXPECT_NE(text.find("unfinished 0,"), std::string::npos) << run.place << " " << run.level;
    for (const char* side : {"party's", "other"}) {
      const std::string head = std::string("magic chosen on the ") + side + " side by rule table:";
      const std::size_t at = text.find(head);
      ASSERT_NE(at, std::string::npos);
      std::istringstream counts(text.substr(at + head.size(), text.find('\n', at) - at - head.size()));
      for (int t = 0; t < 8; ++t) {
        long long n = 0;
        counts >> n;
        if (side[0] == 'p') party += n;
        else if (n > 0) tables.insert(t);
      }
    }
  }
  EXPECT_GT(party, 0);
  EXPECT_EQ(tables, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
