// A new game played on the field through orv-run: the stand-in main menu
// makes the scenario of the chosen code and the field takes steps; a
// scripted walk through the field's main path with golden frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

class FieldRun : public SampleGameTest {};

TEST_P(FieldRun, NewGameWalksOnTheWorldMap) {
  InputScript s;
  // Walk with the keys (south, east), open and close nothing, then Esc.
  s.Raw("60 key down 75\n90 key up 75\n100 key down 79\n130 key up 79\n");
  s.ShotAt(150, "field");
  const OrvRun r = game.Run({"--frames", "200", "--new-game", kSampleNewGame}, s);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(r.Shot("field")));
}

// The input script of a walk: one tap a step, far enough apart that each
// step's glide has ended before the next key comes, and a frame shot at
// each place.
class WalkScript : public InputScript {
 public:
  using InputScript::InputScript;
  // Keys of the field: K south, U west, O east, 8 north.
  void Steps(const std::string& route) {
    for (const char d : route) Tap(d == 'S' ? 'K' : d == 'W' ? 'U' : d == 'E' ? 'O' : '8', kStepFrames);
  }
  // The same by the mouse: the left button held one frame on the cell
  // beside the party (whose cell is (488, 320) on the world map).
  void MouseSteps(const std::string& route) {
    for (const char d : route) {
      const int x = d == 'W' ? 450 : d == 'E' ? 580 : 512;
      const int y = d == 'N' ? 280 : d == 'S' ? 400 : 344;
      At(Frame(), "mouse down left " + std::to_string(x) + " " + std::to_string(y));
      At(Frame() + 1, "mouse up left");
      Wait(kStepFrames);
    }
  }
  int End() const { return Frame() + 10; }

  static constexpr int kStepFrames = 20;
  static constexpr int kPlaceFrames = 90;
};

// Scenario 1,2,3,4,5 at difficulty 1: the party starts north of the castle
// town (8, 56); it enters the town and leaves it by the south edge, walks to
// a dungeon (one leg by the mouse), goes in and down the stairs of its first
// floor. The routes come from the scenario's maps: the deluxe edition walks
// to the ruins at (21, 52), the standard edition (whose dungeon floors are
// other) to the dungeon at (9, 69).
TEST_P(FieldRun, WalksIntoTheCastleTownAndDownADungeon) {
  const bool deluxe = Deluxe();
  constexpr int kEnter = 13, kDown = 'M', kF12 = 123;
  WalkScript walk(120);
  walk.Shot("start");
  walk.Tap('K', WalkScript::kStepFrames);  // onto the castle
  walk.Tap(kEnter, WalkScript::kPlaceFrames);
  walk.Shot("castle-town");
  walk.Tap('K', WalkScript::kPlaceFrames);  // out by the south edge
  walk.Shot("world");
  if (deluxe) {
    walk.Steps("NNNN");
    walk.MouseSteps("EEE");  // keys and mouse together
    walk.Steps("EEEEEEEEEE");
  } else {
    walk.Tap(kF12, WalkScript::kStepFrames);  // the mouse mode
    walk.MouseSteps("ESS");
    walk.Tap(kF12, WalkScript::kStepFrames);  // back to the keys
    walk.Steps("SSSSSSSSSSS");
  }
  walk.Shot("dungeon-site");
  walk.Tap(kEnter, WalkScript::kPlaceFrames);
  walk.Shot("dungeon-floor0");
  walk.Steps(deluxe ? "NEEEEEEEEEEN" : "WWNNWNNNNNNNN");
  walk.Tap(kDown, WalkScript::kPlaceFrames);
  walk.Shot("dungeon-floor1");

  const OrvRun r =
      game.Run({"--frames", std::to_string(walk.End()), "--new-game", kSampleNewGame, "--no-encounters"}, walk);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-walk-");
}

// In a town the up keys (keypad 7, 7, Up) do nothing: the party stays on
// the town's entry cell; it leaves the town over the south edge, back on the
// world map on the town's cell.
TEST_P(FieldRun, InATownTheUpKeysStayAndTheSouthEdgeLeadsOut) {
  constexpr int kEnter = 13, kUp = 38;
  WalkScript walk(120);
  walk.Tap('K', WalkScript::kStepFrames);  // onto the castle town
  walk.Tap(kEnter, WalkScript::kPlaceFrames);
  walk.Line(game.DumpLine("town.txt"), 10);
  for (const int key : {Pad(7), static_cast<int>('7'), kUp}) walk.Tap(key, WalkScript::kPlaceFrames);
  walk.Shot("town-after-up-keys");
  walk.Line(game.DumpLine("still.txt"), 10);
  walk.Tap('K', WalkScript::kPlaceFrames);  // out by the south edge
  walk.Line(game.DumpLine("out.txt"), 10);
  const OrvRun r =
      game.Run({"--frames", std::to_string(walk.End()), "--new-game", kSampleNewGame, "--no-encounters"}, walk);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string town = LineOf(game.Read("town.txt"), "scene ");
  EXPECT_EQ(town.rfind("scene 8000, location 8000, world 8,56 facing 3, town 0 at 10,31,", 0), 0u) << town;
  EXPECT_EQ(LineOf(game.Read("still.txt"), "scene "), town);
  const std::string out = LineOf(game.Read("out.txt"), "scene ");
  EXPECT_EQ(out.rfind("scene 6000, location 6000, world 8,56 ", 0), 0u) << out;
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// F5 on the field: the deluxe edition saves the slot at once (the clock has
// moved on since the new game was saved), the standard edition has no quick
// save and leaves the slot's files as the new game wrote them.
TEST_P(FieldRun, F5SavesTheSlotOnlyInTheDeluxeEdition) {
  constexpr int kF5 = 0x74;
  std::map<std::string, std::string> saves[2];
  for (int run = 0; run < 2; ++run) {
    WalkScript walk(120);
    walk.Steps("NN");
    if (run == 1) walk.Tap(kF5, 60);
    const OrvRun r = game.Run(
        {"--frames", std::to_string(walk.End()), "--new-game", kSampleNewGame, "--no-encounters"}, walk);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    saves[run] = FilesUnder(game.SaveFolder());
    ASSERT_FALSE(saves[run].empty());
  }
  EXPECT_EQ(saves[1] == saves[0], !Deluxe());
}

TEST_P(FieldRun, BadNewGameOptionIsRefused) {
  for (const char* bad : {"1,2,3,4:1", "1,2,3,4,5:4", "1,2,3,4,300:1", "1,2,3,4,5:1x"}) {
    const OrvRun r = game.Run({"--frames", "10", "--new-game", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
}

// Wandering units move, meet and fight by the game's own generator: the same
// new game and the same walk with encounters on give the same state twice.
TEST_P(FieldRun, TheSameWalkTwiceGivesTheSameState) {
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    WalkScript walk(120);
    for (int i = 0; i < 3; ++i) walk.Steps("NNNNSSSS");
    const std::string dump = "state" + std::to_string(run) + ".txt";
    walk.At(walk.End(), game.DumpLine(dump));
    const OrvRun r = game.Run({"--frames", std::to_string(walk.End() + 20), "--new-game", kSampleNewGame}, walk);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    dumps[run] = game.Read(dump);
    ASSERT_FALSE(dumps[run].empty());
  }
  EXPECT_EQ(dumps[0], dumps[1]);
}

// The hero's experience in a dump's line "member 0: ... exp E/N ...", -1
// when the line is missing.
int HeroExp(const std::string& dump) {
  const std::string line = LineOf(dump, "member 0:");
  const auto at = line.find(" exp ");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 5);
}

// A wandering group put beside the party (test group): the party steps west
// onto it, the battle opens on its main menu, the player orders everyone to
// attack and act until the group has fallen, and the party stands on the
// group's cell with the battle's experience. (A level-1 slime's gold is 0 or
// 1 by draw, so the gold alone would not tell a won battle.)
TEST_P(FieldRun, StepsOntoAPlacedGroupAndWinsTheBattleByKeys) {
  constexpr int kKeypad1 = 97, kKeypad2 = 98, kMenuFrame = 398, kEnd = 3300;
  InputScript s;
  s.At(100, game.DumpLine("before.txt"));
  s.At(105, "test group 9999");
  s.At(106, "test group");
  s.At(115, "test group 1");    // a poison slime, west of the party
  s.TapAt(120, 85);             // west, onto it
  s.TapAt(kMenuFrame + 2, kKeypad2);   // all orders
  s.TapAt(kMenuFrame + 8, kKeypad1);   // attack
  s.TapAt(kMenuFrame + 14, kKeypad1);  // act
  for (int frame = 700; frame <= 3100; frame += 300) s.TapAt(frame, kKeypad1);  // act again
  s.At(kEnd, game.DumpLine("after.txt"));
  s.ShotAt(kMenuFrame, "group-encounter");
  const OrvRun r =
      game.Run({"--frames", std::to_string(kEnd + 20), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"group 9999\" ignored: no such template"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("\"group\" ignored: expected"), std::string::npos) << r.output;
  const std::string start = game.Read("before.txt"), end = game.Read("after.txt");
  EXPECT_NE(LineOf(start, "scene 6000, location 6000, world 8,55"), "") << LineOf(start, "scene ");
  EXPECT_NE(LineOf(start, "gold 0,"), "") << LineOf(start, "gold ");
  EXPECT_NE(LineOf(end, "scene 6000, location 6000, world 7,55"), "") << LineOf(end, "scene ");
  EXPECT_GT(HeroExp(end), HeroExp(start)) << LineOf(start, "member 0:") << "\n" << LineOf(end, "member 0:");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// A cell of floor f of dungeon n of the sample scenario whose west
// neighbour is a floor cell too: a group put beside the party there stands
// west of it.
bool CellWithFloorToTheWest(const SampleGame& game, int n, int f, int& x, int& y) {
  const ProgramResult r = game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "1"});
  const std::vector<std::string> grid = FloorGrid(r.output, n, f);
  for (y = 1; y < static_cast<int>(grid.size()); ++y)
    for (x = 2; x < static_cast<int>(grid[static_cast<std::size_t>(y)].size()); ++x)
      if (grid[static_cast<std::size_t>(y)].compare(static_cast<std::size_t>(x - 1), 2, "..") == 0) return true;
  return false;
}

// A group put beside the party in a dungeon (test group) is met as on the
// world map: on the first dungeon's second floor the party steps west onto
// it by key and the battle opens. On floor 0 of the last dungeon (9), where
// no group is ever met, the instrument is refused and puts nothing there:
// the party steps west onto the empty cell and walks on.
TEST_P(FieldRun, APlacedGroupIsMetInADungeonAndRefusedWhereNoGroupIsMet) {
  constexpr int kLastDungeon = 9, kWest = 85;
  struct Place {
    int dungeon, floor, x = 0, y = 0;
  } refused{kLastDungeon, 0}, met{0, 1};
  for (Place* p : {&refused, &met}) ASSERT_TRUE(CellWithFloorToTheWest(game, p->dungeon, p->floor, p->x, p->y));
  const auto warp = [](const Place& p) {
    return "test warp dungeon " + std::to_string(p.dungeon) + " " + std::to_string(p.floor) + " " +
           std::to_string(p.x) + " " + std::to_string(p.y);
  };
  const auto onto = [](const Place& p) {
    return "dungeon " + std::to_string(p.dungeon) + " floor " + std::to_string(p.floor) + " at " +
           std::to_string(p.x - 1) + "," + std::to_string(p.y);
  };
  InputScript s;
  s.At(100, warp(refused));
  s.At(130, "test group 1");
  s.TapAt(140, kWest);
  s.At(200, game.DumpLine("refused.txt"));
  s.At(210, warp(met));
  s.At(240, "test group 1");
  s.TapAt(250, kWest);
  s.At(700, game.DumpLine("met.txt"));
  const OrvRun r = game.Run({"--frames", "720", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"group 1\" ignored: no group is met on this floor"), std::string::npos) << r.output;
  const std::string before = LineOf(game.Read("refused.txt"), "scene ");
  const std::string after = LineOf(game.Read("met.txt"), "scene ");
  EXPECT_NE(before.find("scene 7000, location 7000"), std::string::npos) << before;
  EXPECT_NE(before.find(onto(refused)), std::string::npos) << before;
  EXPECT_NE(after.find("scene 9000, location 7000"), std::string::npos) << after;
  EXPECT_NE(after.find(onto(met)), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Editions, FieldRun, ::testing::Values("deluxe", "standard"));

}  // namespace
