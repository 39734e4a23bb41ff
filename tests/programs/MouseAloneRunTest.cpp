// Played by the mouse alone: the title's message of a load it refused goes
// on at a click; goods are chosen and bought by clicks on their names and
// prices, and the slot they go into by a click on what the slot holds; a
// spell is cast from the camp by clicks on its name. Each run asserts what
// the player is in afterwards.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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
