// The trip to the second world played from the temple's mission to the
// unsealing, through orv-run, deluxe: the places below the trip level
// visited, the key item bought at a general store, the castle town's priest
// telling the mission and then sending the party to the sage, yes to the
// sage, a companion fallen in the second world, the goal's chest, the
// homecoming with the fallen companion back at full HP, and the priest
// undoing the seal of the scroll brought home with the key item. The places,
// the sage's cell and the goal come from orv-scenario's dump of the same
// scenario.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"

namespace {

using keycode::kEnter;
using keycode::kNorth;
constexpr int kBack = '9';

// Scenario 1,2,3,4,5 at difficulty 1 (story flag 53): the sealed item is the
// old scroll (item 383) that waits in the goal's chest, its key the old
// writing (393), the seventh of the rare goods of town 4's general store
// (door at 8,10), and the unsealed scroll is item 272. The castle town's
// temple door is at 5,28.
constexpr int kStoreTown = 4, kStoreX = 8, kStoreY = 11;
constexpr int kTempleX = 5, kTempleY = 29;

// The first walkable cell ('.') of the grid that follows line `from`.
GridCell FirstWalkableUnder(const std::vector<std::string>& lines, std::size_t from) {
  for (std::size_t i = from + 1, y = 0; i < lines.size() && lines[i].rfind("    ", 0) == 0; ++i, ++y) {
    const std::size_t x = lines[i].find('.', 4);
    if (x != std::string::npos) return {static_cast<int>(x - 4), static_cast<int>(y)};
  }
  return {};
}

// The level written after the name: `... "name" ... level L ...`.
int LevelAfterName(const std::string& line) {
  const std::size_t at = line.find(" level ", line.rfind('"'));
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 7);
}

// A test warp onto a walkable cell of every main-world town and dungeon
// (first floor) below the trip level, as the dump lists them.
std::vector<std::string> VisitsBelow(const std::string& dump, int level) {
  std::vector<std::string> lines;
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::vector<std::string> warps;
  bool towns = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.rfind("[", 0) == 0) towns = l == "[towns]";
    int n = -1, id = -1;
    if (towns && std::sscanf(l.c_str(), "town %d id %d", &n, &id) == 2) {
      const GridCell c = FirstWalkableUnder(lines, i);
      if (LevelAfterName(l) < level && c.x >= 0)
        warps.push_back("warp town " + std::to_string(n) + " " + std::to_string(c.x) + " " + std::to_string(c.y));
    } else if (std::sscanf(l.c_str(), "dungeon %d id %d", &n, &id) == 2 && l.find(" world 0 ") != std::string::npos) {
      std::size_t floor0 = i + 1;
      while (floor0 < lines.size() && lines[floor0].rfind("  floor 0 ", 0) != 0) ++floor0;
      const GridCell c = FirstWalkableUnder(lines, floor0);
      if (LevelAfterName(l) < level && c.x >= 0)
        warps.push_back("warp dungeon " + std::to_string(n) + " 0 " + std::to_string(c.x) + " " + std::to_string(c.y));
    }
  }
  return warps;
}

// The member line of character `id`: its current and largest HP.
std::pair<int, int> MemberHp(const std::string& dump, int id) {
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    int slot = -1, who = -1, hp = -1, max = -1;
    if (std::sscanf(line.c_str(), "member %d: %d hp %d/%d", &slot, &who, &hp, &max) == 4 && who == id)
      return {hp, max};
  }
  return {-1, -1};
}

TEST(StoryTripRun, TheTempleMissionTheTripToTheGoalAndTheUnsealing) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const ProgramResult made = game.Scenario({"--code", kSampleCode, "--difficulty", "1"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  int town = -1, x = -1, y = -1;
  ASSERT_EQ(std::sscanf(LineOf(made.output, "trip state ").c_str(), "trip state %*d, return town %d at %d,%d", &town, &x,
                        &y),
            3);
  int goalDungeon = -1, goalFloor = -1, goalX = -1, goalY = -1;
  ASSERT_EQ(std::sscanf(LineOf(made.output, "goal ").c_str(), "goal dungeon %d floor %d at %d,%d", &goalDungeon,
                        &goalFloor, &goalX, &goalY),
            4)
      << LineOf(made.output, "goal ");
  const std::string arrival = LineOf(made.output, "second world arrival ");
  const std::size_t levelAt = arrival.find("trip level ");
  ASSERT_NE(levelAt, std::string::npos) << arrival;
  const int tripLevel = std::atoi(arrival.c_str() + levelAt + 11);
  const std::vector<std::string> visits = VisitsBelow(made.output, tripLevel);
  ASSERT_GE(visits.size(), 2u);

  InputScript s(100);
  // The state dumped into out/<name>.
  const auto dump = [&](const std::string& name, int wait) { s.Line(game.DumpLine("out/" + name), wait); };
  s.Line("test fall " + std::to_string(kSampleCompanion), 1);  // not in the party yet: refused
  s.Line("test join " + std::to_string(kSampleCompanion), 1);
  s.Line("test fall 0", 1);  // the hero never falls alone: refused
  s.Line("test gold 5000", 9);
  // Every place below the trip level visited: the trip is allowed.
  for (const std::string& warp : visits) s.Line("test " + warp, 30);
  dump("visited.txt", 40);
  // The key item among the rare goods: bought for the party.
  s.Line("test warp town " + std::to_string(kStoreTown) + " " + std::to_string(kStoreX) + " " +
             std::to_string(kStoreY),
         30);
  s.Tap(kNorth, 170);
  s.Tap('2', 100);  // 稀少品
  s.Tap('7', 100);  // the old writing
  s.Tap('0', 100);  // buy it
  s.Tap('0', 100);  // the party holds it
  s.Tap(kEnter, 100);
  s.Tap(kBack, 100);
  s.Tap(kBack, 100);  // out of the store
  dump("bought.txt", 100);
  // The priest: the mission (four lines), then, asked again, the sage.
  s.Line("test warp town 0 " + std::to_string(kTempleX) + " " + std::to_string(kTempleY), 30);
  s.Tap(kNorth, 170);
  s.Tap('2', 40);  // 情報
  for (int i = 0; i < 4; ++i) s.Tap(kEnter, 30);
  s.Wait(40);
  s.Tap('2', 40);
  s.Tap(kEnter, 100);
  s.Tap(kBack, 100);
  dump("mission.txt", 100);
  // The sage's first offer (five lines), yes, his answer (three lines).
  s.Line("test warp town " + std::to_string(town) + " " + std::to_string(x) + " " + std::to_string(y), 58);
  for (int i = 0; i < 5; ++i) s.Tap(kEnter, i < 4 ? 30 : 40);
  s.Tap('1', 40);
  for (int i = 0; i < 3; ++i) s.Tap(kEnter, i < 2 ? 30 : 82);
  dump("away.txt", 10);
  s.Line("test fall " + std::to_string(kSampleCompanion), 10);
  dump("fallen.txt", 80);
  // The goal's chest: its items taken, the way home, the sage's homecoming
  // (three lines).
  s.Line("test warp dungeon " + std::to_string(goalDungeon) + " " + std::to_string(goalFloor) + " " +
             std::to_string(goalX) + " " + std::to_string(goalY),
         100);
  s.Tap(kEnter, 100);
  s.Wait(40);  // the fade out of the second world and the fade in at home
  s.Tap(kEnter, 50);
  s.Shot("homecoming");
  s.Wait(50);
  for (int i = 0; i < 3; ++i) s.Tap(kEnter, 100);
  dump("home.txt", 100);
  // The priest, talked to, undoes the seal (six lines).
  s.Line("test warp town 0 " + std::to_string(kTempleX) + " " + std::to_string(kTempleY), 30);
  s.Tap(kNorth, 170);
  s.Tap('1', 60);  // 話す
  for (int i = 0; i < 6; ++i) s.Tap(kEnter, i < 5 ? 60 : 140);
  s.Tap(kBack, 100);
  dump("unsealed.txt", 10);

  const OrvRun r = game.Run(
      {"--frames", std::to_string(s.Frame() + 10), "--new-game", std::string(kSampleCode) + ":1", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Only the two refused falls are said on the standard error.
  const std::string refused = "ignored: the character is not a companion in the party";
  EXPECT_NE(r.output.find("\"fall 7\" " + refused), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"fall 0\" " + refused), std::string::npos) << r.output;
  std::size_t said = 0;
  for (std::size_t at = r.output.find("ignored"); at != std::string::npos; at = r.output.find("ignored", at + 1)) ++said;
  EXPECT_EQ(said, 2u) << r.output;

  const std::string visited = game.Read("out/visited.txt");
  EXPECT_EQ(LineOf(visited, "trip state ").rfind("trip state 0,", 0), 0u) << visited;
  EXPECT_EQ(LineOf(visited, "slots "), "slots 0 7 65535 65535 65535");

  const std::string bought = game.Read("out/bought.txt");
  EXPECT_NE(LineOf(bought, "  bag (1):").find(" #393 "), std::string::npos) << LineOf(bought, "  bag (");

  // The mission told at the first question, the sage named at the second.
  const std::string mission = game.Read("out/mission.txt");
  EXPECT_EQ(LineOf(mission, "temple words:").rfind("temple words: mission 1 (first visit 1)", 0), 0u) << mission;
  EXPECT_EQ(LineOf(mission, "trip state ").rfind("trip state 1,", 0), 0u) << mission;

  // Yes: the second world, the departure party stored, the checkpoint written.
  const std::string away = game.Read("out/away.txt");
  EXPECT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << away;
  EXPECT_EQ(LineOf(away, "scene ").rfind("scene 6000, location 6000,", 0), 0u) << LineOf(away, "scene ");
  EXPECT_EQ(LineOf(away, "departure party "), "departure party 0 7 65535 65535 65535");
  EXPECT_EQ(LineOf(away, "checkpoint slot "), "checkpoint slot 50 present 1");

  // The companion fell and waits in the second world, out of the party.
  const std::string fallen = game.Read("out/fallen.txt");
  EXPECT_EQ(LineOf(fallen, "slots "), "slots 0 65535 65535 65535 65535");
  EXPECT_NE(LineOf(fallen, " 7 cast ").find(" state 1/11 "), std::string::npos) << LineOf(fallen, " 7 cast ");

  // The goal: home in the return town on the sage's cell, the trip over for
  // good, the fallen companion back in the party at full HP, the sealed
  // scroll from the chest beside the key item.
  const std::string home = game.Read("out/home.txt");
  const std::string at = "town " + std::to_string(town) + " at " + std::to_string(x) + "," + std::to_string(y);
  EXPECT_EQ(LineOf(home, "scene ").rfind("scene 8000, location 8000,", 0), 0u) << LineOf(home, "scene ");
  EXPECT_NE(LineOf(home, "scene ").find(at), std::string::npos) << LineOf(home, "scene ");
  EXPECT_EQ(LineOf(home, "trip state ").rfind("trip state 5,", 0), 0u) << home;
  EXPECT_EQ(LineOf(home, "slots "), "slots 0 7 65535 65535 65535");
  const auto [hp, maxHp] = MemberHp(home, kSampleCompanion);
  EXPECT_GT(maxHp, 0);
  EXPECT_EQ(hp, maxHp);
  EXPECT_NE(LineOf(home, " 7 cast ").find(" state 4/4 "), std::string::npos) << LineOf(home, " 7 cast ");
  const std::string homeBag = LineOf(home, "  bag (2):");
  EXPECT_NE(homeBag.find(" #393 "), std::string::npos) << LineOf(home, "  bag (");
  EXPECT_NE(homeBag.find(" #383 "), std::string::npos) << LineOf(home, "  bag (");

  // The pair exchanged for the unsealed scroll.
  const std::string unsealed = game.Read("out/unsealed.txt");
  EXPECT_NE(LineOf(unsealed, "scene ").find("town 0 at 5,29"), std::string::npos) << LineOf(unsealed, "scene ");
  EXPECT_NE(LineOf(unsealed, "temple words:").find("way item unsealed 1"), std::string::npos) << unsealed;
  const std::string bag = LineOf(unsealed, "  bag (1):");
  EXPECT_NE(bag.find(" #272 "), std::string::npos) << LineOf(unsealed, "  bag (");
  EXPECT_EQ(LineOf(unsealed, "trip state ").rfind("trip state 5,", 0), 0u) << unsealed;

  ExpectShotsMatchGoldens(r, "deluxe-storytrip-");
}

}  // namespace
