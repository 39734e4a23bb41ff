// Played by the mouse alone: the title's message of a load it refused goes
// on at a click; a new game is made by clicks, its code turned place by
// place and its name kept as offered; the camp and the map open by clicks;
// a click on the party leaves a town, one above it does not; goods are
// chosen and bought by clicks on their names and prices, and the slot they
// go into by a click on what the slot holds; a spell is cast from the camp
// by clicks on its name. Each run asserts what the player is in afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

class MouseAloneRun : public SampleGameTest {
 protected:
  // The field's F12 until the control mode is the mouse's: the deluxe
  // edition starts in keys and mouse (then keys, then mouse), the standard
  // one in keys.
  void MouseMode(InputScript& s, int frame) const {
    constexpr int kF12 = 123;
    s.TapAt(frame, kF12);
    if (Deluxe()) s.TapAt(frame + 5, kF12);
  }
  // "x y" of a click.
  static std::string At(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }
};

int Gold(const std::string& dump) {
  int gold = -1;
  std::sscanf(LineOf(dump, "gold ").c_str(), "gold %d,", &gold);
  return gold;
}

// Slot 1 holds a part of slot 2's game, so its load is refused; the title
// says so in a message. A click (whatever control mode the reset game holds:
// the standard edition's is keys alone) closes it, and a click on slot 2
// loads that game.
TEST_P(MouseAloneRun, TheTitlesRefusedLoadGoesOnAtAClick) {
  for (const char* slot : {"0", "1"}) {
    const ProgramResult made = game.Scenario({"--code", std::string(slot) + ",1,4,1,5", "--difficulty",
                                              *slot == '0' ? "3" : "2", "--save-slot", slot});
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  fs::copy_file(game.SaveFolder() / "orv10110c", game.SaveFolder() / "orv10010c",
                fs::copy_options::overwrite_existing);
  InputScript s;
  s.At(10, "mouse press left " + At(500, 400));  // the opening ends
  s.At(40, "mouse press left " + At(480, 505));  // シナリオ選択
  s.At(80, "mouse press left " + At(450, 175));  // slot 1: refused
  s.At(120, game.DumpLine("refused.txt"));
  s.At(130, "mouse press left " + At(512, 384));  // the message read
  s.At(170, "mouse press left " + At(450, 227));  // slot 2
  s.At(300, game.DumpLine("loaded.txt"));
  const OrvRun r = game.Run({"--frames", "310"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("slot 0 cannot be loaded: part 10c"), std::string::npos) << r.output;
  EXPECT_EQ(LineOf(game.Read("refused.txt"), "scene "), "scene 3000, location 0, world 0,0 facing 0, town 0 at 0,0, "
                                                         "dungeon 0 floor 0 at 0,0");
  // Slot 2's game, its party on the world map where the game starts, while
  // its introduction plays.
  const std::string loaded = game.Read("loaded.txt");
  EXPECT_EQ(LineOf(loaded, "code "), "code 01-01-04-01-05");
  int x = -1, y = -1, facing = -1;
  std::sscanf(LineOf(loaded, "start position ").c_str(), "start position %d %d facing %d", &x, &y, &facing);
  EXPECT_NE(LineOf(loaded, "scene ").find("location 6000, world " + std::to_string(x) + "," + std::to_string(y) +
                                           " facing " + std::to_string(facing) + ","),
            std::string::npos)
      << LineOf(loaded, "scene ");
}

// The wizard by clicks: the slot, NORMAL, a code of one's own; each of the
// code's places is clicked until it shows its digit (empty, then 0 and up),
// its [決定] takes the code, the name's [決定] keeps the name offered, and
// メイキング makes the scenario: slot 1 holds that code and the hero of the
// name offered.
TEST_P(MouseAloneRun, ANewGameIsMadeByClicks) {
  // The places' middles on the code's line (seven pixels a column, pairs
  // parted by a dash column).
  constexpr int kPlaceX[10] = {458, 465, 479, 486, 500, 507, 521, 528, 542, 549};
  constexpr int kCode[10] = {0, 7, 1, 2, 3, 4, 5, 6, 8, 9};
  InputScript s;
  s.At(10, "mouse press left " + At(500, 400));  // the opening ends
  s.At(40, "mouse press left " + At(480, 537));  // シナリオ・メイキング
  s.At(80, "mouse press left " + At(450, 175));  // slot 1
  s.At(120, "mouse press left " + At(520, 340));  // NORMAL
  s.At(160, "mouse press left " + At(520, 322));  // a code of one's own: はい
  int frame = 200;
  for (int place = 0; place < 10; ++place)
    for (int click = 0; click <= kCode[place]; ++click, frame += 3)
      s.At(frame, "mouse press left " + At(kPlaceX[place], 312));
  s.At(frame + 10, "move " + At(512, 336));
  s.ShotAt(frame + 20, "code-clicked");
  s.At(frame + 30, "mouse press left " + At(512, 336));  // the code's [決定]
  s.At(frame + 70, "move " + At(512, 344));
  s.ShotAt(frame + 80, "name-offered");
  s.At(frame + 90, "mouse press left " + At(512, 344));  // the name's [決定]
  s.At(frame + 130, "mouse press left " + At(420, 406));  // メイキング
  const OrvRun r = game.Run({"--frames", std::to_string(frame + 300)}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-mouse-");
  const ProgramResult made = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  EXPECT_EQ(LineOf(made.output, "code "), "code 07-12-34-56-89");
  EXPECT_NE(LineOf(made.output, " 0 hero ").find(" \"アレン\" "), std::string::npos) << LineOf(made.output, " 0 hero ");
}

// The camp opens at a right click on the party and closes at a right click;
// the map opens at a click on the box at the right end of the top bar and
// closes at a right click.
TEST_P(MouseAloneRun, TheCampAndTheMapOpenByClicks) {
  InputScript s;
  MouseMode(s, 20);
  s.At(60, "mouse click right " + At(520, 320));  // the party: the camp
  s.ShotAt(110, "camp");
  s.At(111, game.DumpLine("camp.txt"));
  s.At(120, "mouse click right " + At(700, 500));  // back
  s.At(180, game.DumpLine("closed.txt"));
  s.At(200, "mouse press left " + At(1000, 16));  // the top bar's box: the map
  s.ShotAt(260, "map");
  s.At(261, game.DumpLine("map.txt"));
  s.At(270, "mouse click right " + At(700, 500));  // back
  s.At(330, game.DumpLine("field.txt"));
  const OrvRun r = game.Run({"--frames", "340", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-mouse-");
  for (const auto& [file, scene] : {std::pair{"camp.txt", "scene 5000, location 6000, "},
                                    {"closed.txt", "scene 6000, location 6000, "},
                                    {"map.txt", "scene 5000, location 6000, "},
                                    {"field.txt", "scene 6000, location 6000, "}})
    EXPECT_EQ(LineOf(game.Read(file), "scene ").rfind(scene, 0), 0u) << file << ": " << LineOf(game.Read(file), "scene ");
}

// In a town a left click on the party leaves it, wherever it stands: at the
// gate (the second town's, its bottom row) and below a door (its inn or
// magic house, at (7, 19)), on its head or its feet. The button pressed a
// cell and a half above the party walks it there, and let go on it then
// leaves nothing; pressed near the top of the door above, it walks in (the
// building's music plays, the party stays before the door).
TEST_P(MouseAloneRun, AClickOnThePartyLeavesTheTown) {
  enum Outcome { kLeaves, kStays, kWalksIn };
  struct Case {
    const char* name;
    const char* cell;  // the party's cell in the town
    const char* down;  // where the left button goes down and comes up
    Outcome outcome;
  };
  // The party's cell on the screen: (488, 560) at the gate, (344, 272)
  // below the door; its figure reaches 28 pixels above the cell.
  const Case cases[] = {
      {"gate-above", "10 31", "512 512", kStays}, {"gate-feet", "10 31", "512 590", kLeaves},
      {"gate-head", "10 31", "512 540", kLeaves}, {"door-feet", "7 20", "368 300", kLeaves},
      {"door-head", "7 20", "368 250", kLeaves},  {"door-top", "7 20", "368 232", kWalksIn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScript s;
    MouseMode(s, 20);
    s.At(40, std::string("test warp town 1 ") + c.cell);
    s.At(100, std::string("move ") + c.down);
    if (std::string(c.name) == "door-feet") s.ShotAt(110, "town-leave-arrow");
    s.At(110, game.SoundsLine("before.txt"));
    s.At(120, std::string("mouse down left ") + c.down);
    s.At(130, "mouse up left");
    s.At(250, game.DumpLine("after.txt"));
    s.At(250, game.SoundsLine("sounds.txt"));
    const OrvRun r = game.Run({"--frames", "260", "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotsMatchGoldens(r, Edition() + "-mouse-");
    const std::string place = LineOf(game.Read("after.txt"), "scene ");
    const int townMusic = MusicOnKey(game.Read("before.txt"), 0), music = MusicOnKey(game.Read("sounds.txt"), 0);
    switch (c.outcome) {
      case kLeaves:  // on the world map, on the town's cell
        EXPECT_EQ(place.rfind("scene 6000, location 6000, world 25,69 ", 0), 0u) << place;
        break;
      case kStays:
        EXPECT_EQ(place.rfind("scene 8000, location 8000, ", 0), 0u) << place;
        EXPECT_EQ(music, townMusic);
        break;
      case kWalksIn:
        EXPECT_EQ(place.rfind("scene 8000, location 8000, ", 0), 0u) << place;
        EXPECT_NE(place.find(" town 1 at 7,20,"), std::string::npos) << place;
        EXPECT_NE(music, townMusic);
        break;
    }
  }
}

// The castle town of the second town (deluxe at (5, 10), standard at
// (16, 19)) has the store: a click near the top of its door walks in; 買う;
// a click on the first goods' name chooses them and one on their price buys
// them; the hero takes them (a click on his name), and a click on the dash
// of his empty first weapon slot puts them there: the gold falls by the
// price and nothing goes into the belongings.
TEST_P(MouseAloneRun, GoodsAndTheirSlotAreChosenByTheirTexts) {
  const int doorX = Deluxe() ? 248 : 776;
  InputScript s;
  MouseMode(s, 40);
  s.At(50, "test gold 1000");
  s.At(100, std::string("test warp town 1 ") + (Deluxe() ? "5 11" : "16 20"));
  s.At(130, "mouse down left " + At(doorX + 24, 232));
  s.At(140, "mouse up left");
  s.At(300, "mouse press left " + At(100, 135));  // 買う
  s.At(400, "mouse press left " + At(460, 135));  // the first goods' name
  s.At(440, game.DumpLine("chosen.txt"));
  s.At(450, "mouse press left " + At(620, 135));  // their price
  s.At(550, "mouse press left " + At(510, 135));  // the hero
  s.At(650, "mouse press left " + At(520, 135));  // the dash of the first weapon slot
  s.At(750, game.DumpLine("bought.txt"));
  const OrvRun r = game.Run({"--frames", "760", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Gold(game.Read("chosen.txt")), 1000);
  const std::string bought = game.Read("bought.txt");
  EXPECT_GT(Gold(bought), 0);
  EXPECT_LT(Gold(bought), 1000) << LineOf(bought, "gold ");
  EXPECT_EQ(LineOf(bought, "  bag ("), "") << bought;
  EXPECT_EQ(LineOf(bought, "scene ").rfind("scene 8000, location 8000, ", 0), 0u) << LineOf(bought, "scene ");
}

// The hero, wounded, casts 治癒 from the camp with clicks alone: a right
// click on him opens the camp; 使う, 魔法, the hero, then two clicks on the
// spell's name (chosen, then cast) and one on the hero to heal; clicks read
// the two lines on. He has 10 HP more and 2 MP less, and the camp is open.
TEST_P(MouseAloneRun, ASpellIsCastFromTheCampByClicksOnItsName) {
  InputScript s;
  MouseMode(s, 20);
  s.At(30, "test hp 0 3");
  s.At(40, game.DumpLine("hurt.txt"));
  s.At(60, "mouse click right " + At(520, 320));  // the party: the camp
  s.At(120, "mouse press left " + At(510, 231));  // 使う
  for (const int frame : {180, 240, 300, 360, 420, 500, 600})  // 魔法, the hero, 治癒 twice, the hero, the lines
    s.At(frame, "mouse press left " + At(510, 135));
  s.At(700, game.DumpLine("healed.txt"));
  const OrvRun r = game.Run({"--frames", "710", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  int hurtHp = -1, hurtMp = -1, hp = -1, mp = -1;
  std::sscanf(LineOf(game.Read("hurt.txt"), "member 0: ").c_str(), "member 0: %*d hp %d/%*d mp %d", &hurtHp, &hurtMp);
  std::sscanf(LineOf(game.Read("healed.txt"), "member 0: ").c_str(), "member 0: %*d hp %d/%*d mp %d", &hp, &mp);
  ASSERT_EQ(hurtHp, 3) << game.Read("hurt.txt");
  EXPECT_EQ(hp, hurtHp + 10);
  EXPECT_EQ(mp, hurtMp - 2);
  EXPECT_EQ(LineOf(game.Read("healed.txt"), "scene ").rfind("scene 5000, ", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Editions, MouseAloneRun, ::testing::Values("deluxe", "standard"));

}  // namespace
