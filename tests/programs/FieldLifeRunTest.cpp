// Life on the world map played through orv-run, both editions, in the new
// game of code 1,2,3,4,5 at difficulty 1 (the party of the hero alone stands
// at 8,55, north of the castle town): experience from battles won by keys
// brings a level-up with its lines, a route of two legs laid by the mouse is
// walked to its end, and the mini-map is opened and closed.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

constexpr int kScreenWidth = 1024;

class FieldLifeRun : public SampleGameTest {
 protected:
  // Plays the script for `frames` frames with wandering groups off; its
  // shots are read back by Shot(name).
  void Play(const InputScript& s, int frames) {
    run_ = game.Run({"--frames", std::to_string(frames), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(run_.exitCode, 0) << run_.output;
  }

  std::string Shot(const std::string& name) const {
    std::string rgb;
    int w = 0, h = 0;
    EXPECT_TRUE(plat::ReadPngRgb(run_.Shot(name).string(), rgb, w, h)) << name;
    EXPECT_EQ(w, kScreenWidth) << name;
    return rgb;
  }

  void Golden(const std::string& name) {
    ExpectGolden("tests/programs/golden", Edition() + "-" + name, Shot(name));
  }

 private:
  OrvRun run_;
};

// A left click at (x, y): pressed at `frame`, released on the next.
void ClickAt(InputScript& s, int frame, int x, int y) {
  s.At(frame, "mouse down left " + std::to_string(x) + " " + std::to_string(y));
  s.At(frame + 1, "mouse up left");
}

// The hero's line of a dump: "member 0: ... level L exp E/N base MAXHP MAXMP INT STR CHARM AGI DEX INSIGHT".
struct HeroStats {
  int level = -1;
  std::string base;
};

HeroStats HeroOf(const std::string& dump) {
  const std::string line = LineOf(dump, "member 0:");
  HeroStats s;
  const auto level = line.find(" level ");
  const auto base = line.find(" base ");
  if (level == std::string::npos || base == std::string::npos) return s;
  s.level = std::stoi(line.substr(level + 7));
  s.base = line.substr(base + 6);
  return s;
}

// The square of `side` pixels at (left, top) of a frame.
std::string Area(const std::string& rgb, int left, int top, int side) {
  std::string area;
  for (int y = top; y < top + side; ++y)
    area += rgb.substr((static_cast<std::size_t>(y) * kScreenWidth + left) * 3, static_cast<std::size_t>(side) * 3);
  return area;
}

// The part of a frame the mini-map covers: 160 x 160 pixels at (50, 32) on
// the first world of 80 x 80 cells.
std::string OverlayArea(const std::string& rgb) {
  constexpr int kLeft = 50, kTop = 32, kSide = 160;
  return Area(rgb, kLeft, kTop, kSide);
}

// A big slime (template 2), then a slime (template 0) of level 2, put west
// of the party, stepped onto and beaten by keys each time: at difficulty 1
// the two battles bring the hero alone past the 32 experience of level 2
// (standard edition: the second passes it; deluxe: the big slime, which
// splits and which the slower deluxe hero fights longer, already does).
// The field announces the experience, then the level-up line by line, then
// the gold. (A poison slime splits too often to be beaten in a battle's
// scripted turns.)
TEST_P(FieldLifeRun, TwoBattlesWonByKeysBringALevelUp) {
  constexpr int kBattles = 2, kWest = 'U', kAllOrders = 98, kKeypad1 = 97;
  // The deluxe edition's first battle and its level-up's lines take longer.
  const int battleFrames = Deluxe() ? 6600 : 3200;
  InputScript s;
  s.At(100, game.DumpLine("before.txt"));
  for (int b = 0; b < kBattles; ++b) {
    const int t = 115 + battleFrames * b;
    s.At(t, b == 0 ? "test group 2" : "test group 0 2");
    s.TapAt(t + 5, kWest);
    // The battle's main menu: orders for everyone, attack, act; then act
    // again each turn.
    s.TapAt(t + 285, kAllOrders);
    s.TapAt(t + 291, kKeypad1);
    s.TapAt(t + 297, kKeypad1);
    for (int f = t + 585; f < t + 3100; f += 300) s.TapAt(f, kKeypad1);
  }
  const int end = Deluxe() ? 9600 : 8000;
  s.At(end, game.DumpLine("after.txt"));
  s.ShotAt(Deluxe() ? 4300 : 5250, "level-up");
  ASSERT_NO_FATAL_FAILURE(Play(s, end + 20));

  const std::string before = game.Read("before.txt"), after = game.Read("after.txt");
  EXPECT_NE(LineOf(before, "scene 6000, location 6000, world 8,55"), "") << LineOf(before, "scene ");
  EXPECT_NE(LineOf(after, "scene 6000, location 6000, world 6,55"), "") << LineOf(after, "scene ");
  const HeroStats was = HeroOf(before), now = HeroOf(after);
  EXPECT_EQ(was.level, 1) << LineOf(before, "member 0:");
  EXPECT_EQ(now.level, 2) << LineOf(after, "member 0:");
  EXPECT_NE(was.base, now.base) << LineOf(before, "member 0:") << "\n" << LineOf(after, "member 0:");
  // The raised maximum HP is also the working maximum, and the experience
  // for the next level is set again.
  const std::string hero = LineOf(after, "member 0:");
  const std::string maxHp = now.base.substr(0, now.base.find(' '));
  EXPECT_NE(hero.find("/" + maxHp + " mp "), std::string::npos) << hero;
  const auto exp = hero.find(" exp ");
  ASSERT_NE(exp, std::string::npos) << hero;
  EXPECT_GE(std::stoi(hero.substr(exp + 5)), 32) << hero;
  EXPECT_GT(std::stoi(hero.substr(hero.find('/', exp) + 1)), 32) << hero;
  Golden("level-up");
}

// The mouse lays a route of two legs: a click four cells west of the party,
// then one four cells north of the first leg's end (the view has by then
// scrolled one cell west with the first step, so the second click lies one
// cell further east on the screen). The party walks both to their end.
TEST_P(FieldLifeRun, WalksARouteOfTwoLegsLaidByTheMouse) {
  constexpr int kF12 = 123;
  InputScript s;
  if (!Deluxe()) s.TapAt(100, kF12);  // the mouse mode
  ClickAt(s, 120, 320, 344);  // (4, 55)
  ClickAt(s, 122, 368, 152);  // (4, 51)
  s.At(300, game.DumpLine("after.txt"));
  s.ShotAt(124, "route-two-legs");
  ASSERT_NO_FATAL_FAILURE(Play(s, 320));
  const std::string after = game.Read("after.txt");
  EXPECT_NE(LineOf(after, "scene 6000, location 6000, world 4,51"), "") << LineOf(after, "scene ");
  Golden("route-two-legs");
}

// The mini-map opens and closes with the key 3, and in the mouse mode with a
// click on the top-left strip (x 30-225); a click just right of the strip
// does nothing. Where it is closed, the frame shows the map as before.
TEST_P(FieldLifeRun, TheMiniMapOpensAndClosesByKeyAndClick) {
  constexpr int kKey3 = '3', kF12 = 123;
  InputScript s;
  s.TapAt(120, kKey3);
  s.TapAt(200, kKey3);
  if (!Deluxe()) s.TapAt(275, kF12);  // the mouse mode
  ClickAt(s, 280, 226, 0);
  ClickAt(s, 360, 30, 0);
  ClickAt(s, 440, 30, 0);
  const struct {
    int frame;
    const char* name;
  } shots[] = {{110, "before"}, {190, "mini-map"}, {270, "closed"},
               {350, "beside"}, {430, "clicked"},  {510, "clicked-closed"}};
  for (const auto& shot : shots) s.ShotAt(shot.frame, shot.name);
  ASSERT_NO_FATAL_FAILURE(Play(s, 520));
  // Compared as flags: a failure prints no pixels.
  const std::string before = OverlayArea(Shot("before")), open = OverlayArea(Shot("mini-map"));
  EXPECT_TRUE(open != before) << "the key did not open the mini-map";
  EXPECT_TRUE(OverlayArea(Shot("closed")) == before) << "the key did not close it";
  EXPECT_TRUE(OverlayArea(Shot("beside")) == before) << "a click beside the strip opened it";
  EXPECT_TRUE(OverlayArea(Shot("clicked")) == open) << "a click on the strip did not open it";
  EXPECT_TRUE(OverlayArea(Shot("clicked-closed")) == before) << "a click on the strip did not close it";
  Golden("mini-map");
}

// A floor's treasure spot holds keys (deluxe: dungeon 2, floor 2, one key at
// 4,5; standard: dungeon 0, floor 3, two keys at 5,2): the party steps onto
// it from the cell beside, and each key comes in the item window, drawn with
// the edition's own pictures of the window, the chest and the key icon.
TEST_P(FieldLifeRun, TheKeysOfATreasureSpotComeInTheItemWindow) {
  struct Spot {
    int dungeon, floor, x, y, fromX, fromY, key, keys;
  };
  const Spot spot = Deluxe() ? Spot{2, 2, 4, 5, 4, 4, 'K', 1} : Spot{0, 3, 5, 2, 5, 3, '8', 2};
  constexpr int kEnter = 13;
  InputScript s;
  s.At(100, "test warp dungeon " + std::to_string(spot.dungeon) + " " + std::to_string(spot.floor) + " " +
                std::to_string(spot.fromX) + " " + std::to_string(spot.fromY));
  s.At(130, game.DumpLine("before.txt"));
  s.TapAt(140, spot.key);
  for (const int f : {300, 360, 420}) s.TapAt(f, kEnter);
  s.At(600, game.DumpLine("after.txt"));
  s.ShotAt(250, "item-window");
  ASSERT_NO_FATAL_FAILURE(Play(s, 620));
  const std::string before = game.Read("before.txt"), after = game.Read("after.txt");
  const std::string at = "dungeon " + std::to_string(spot.dungeon) + " floor " + std::to_string(spot.floor) + " at ";
  EXPECT_NE(LineOf(after, "scene 7000").find(at + std::to_string(spot.x) + "," + std::to_string(spot.y)),
            std::string::npos)
      << LineOf(after, "scene ");
  ASSERT_GE(HeldKeys(before), 0);
  EXPECT_EQ(HeldKeys(after), HeldKeys(before) + spot.keys);
  Golden("item-window");
}

// A battle won on the down stairs of dungeon 0's first floor: a big slime
// stands on the stairs, the party steps onto it from the east and beats it
// by keys (raised to level 30 first). Enter pressed while the gold line
// that closes by itself is shown closes that line only: the party is still
// on the stairs of the same floor afterwards, and the autosave holds it.
TEST_P(FieldLifeRun, TheKeyThatClosesTheLineAfterABattleDoesNotTakeTheStairs) {
  struct Stairs {
    int x, y;
  };
  const Stairs stairs = Deluxe() ? Stairs{1, 18} : Stairs{4, 3};
  constexpr int kWest = 'U', kAllOrders = 98, kKeypad1 = 97, kEnter = 13;
  const int kGoldLine = Deluxe() ? 1400 : 1560;  // the gold line is up
  InputScript s;
  s.At(100, "test warp dungeon 0 0 " + std::to_string(stairs.x + 1) + " " + std::to_string(stairs.y));
  s.At(110, "test level 30");
  s.At(120, "test group 2");
  s.TapAt(135, kWest);
  s.TapAt(420, kAllOrders);
  s.TapAt(426, kKeypad1);
  s.TapAt(432, kKeypad1);
  for (int f = 720; f < 1300; f += 300) s.TapAt(f, kKeypad1);
  s.ShotAt(kGoldLine - 1, "gold-line-on-stairs");
  s.TapAt(kGoldLine, kEnter);
  s.At(1600, game.DumpLine("after.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1620));
  const std::string after = game.Read("after.txt");
  const std::string at = "dungeon 0 floor 0 at " + std::to_string(stairs.x) + "," + std::to_string(stairs.y);
  EXPECT_NE(LineOf(after, "scene 7000, location 7000").find(at), std::string::npos) << LineOf(after, "scene ");
  EXPECT_EQ(LineOf(after, "gold 0,"), "") << "the battle's gold was not taken";
  Golden("gold-line-on-stairs");
}

// The party stands on a cell of tall grass patches at night (8,37, the
// cell west of it a patch too): the patches are drawn over the figures, and
// the party's figure still shows through them. The party's cell differs from
// the bare patch cell beside it, which holds nothing.
TEST_P(FieldLifeRun, ThePartyIsDrawnOnACellOfGrassPatches) {
  // The party's cell in the wide view: column 11, row 6 of the 48-pixel
  // cells from (-40, 32).
  constexpr int kCell = 48, kPartyLeft = 11 * kCell - 40, kPartyTop = 32 + 6 * kCell;
  InputScript s;
  s.At(100, "test warp world 8 37");
  s.At(110, "test time 500");
  s.At(130, game.DumpLine("on-patch.txt"));
  s.ShotAt(140, "party-on-patches");
  ASSERT_NO_FATAL_FAILURE(Play(s, 150));
  const std::string dump = game.Read("on-patch.txt");
  EXPECT_NE(LineOf(dump, "scene 6000, location 6000, world 8,37"), "") << LineOf(dump, "scene ");
  EXPECT_NE(LineOf(dump, "member 0:"), "") << dump;
  const std::string rgb = Shot("party-on-patches");
  const std::string party = Area(rgb, kPartyLeft, kPartyTop, kCell);
  const std::string bare = Area(rgb, kPartyLeft - kCell, kPartyTop, kCell);
  EXPECT_NE(party, bare) << "the party's cell shows the patches alone";
  Golden("party-on-patches");
}

INSTANTIATE_TEST_SUITE_P(Editions, FieldLifeRun, ::testing::Values("deluxe", "standard"));

}  // namespace
