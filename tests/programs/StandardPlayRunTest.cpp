// The standard program played through orv-run from the title: a scenario
// made in slot 1, the introduction, the field, the camp's travel record
// saving and loading the game, quitting to the title and out. The game
// after the load is the game before the save; the save folder holds the
// slot's files at their sizes; a deluxe data and save folder beside it stay
// untouched; the same keys give the same bytes twice.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

// When play on the field has begun after the introduction.
constexpr int kFieldFrame = 4700;
// The frame limit: the play quits well before it.
constexpr int kFrameLimit = 7000;

// From the field to the title: the camp ("9"), its travel record ("8"),
// "ゲーム終了" ("4") and "終了" ("1").
void QuitToTitle(InputScript& s, int from) {
  for (const auto& [after, vk] : {std::pair{0, Pad(9)}, {40, Pad(8)}, {80, Pad(4)}, {110, Pad(1)}})
    s.TapAt(from + after, vk);
}

// The keys of one play. Dumps go to `game`'s folder: before.txt on the
// field, changed.txt after the save and a change of the gold, after.txt
// after the travel record's load, again.txt after the slot was loaded from
// the title.
InputScript PlayScript(const SampleGame& game) {
  // The scenario made with the wizard; after the flash slot "1"; the
  // introduction plays to its end.
  InputScript s = TitleMakingScript();
  s.TapAt(700, Pad(1));
  // On the field: the camp ("9"), its travel record ("8"): save ("1",
  // "セーブする", Enter after "セーブしました。"); the gold changes; load ("2",
  // "ロードする"); back out.
  const int F = kFieldFrame;
  s.At(F, game.DumpLine("before.txt"));
  s.TapAt(F + 20, Pad(9));
  s.TapAt(F + 60, Pad(8));
  s.TapAt(F + 100, Pad(1));
  s.TapAt(F + 130, Pad(1));
  s.TapAt(F + 190, 13);
  s.At(F + 200, "test gold 777");
  s.At(F + 210, game.DumpLine("changed.txt"));
  s.TapAt(F + 230, Pad(2));
  s.TapAt(F + 260, Pad(1));
  s.TapAt(F + 380, Pad(9));
  s.TapAt(F + 420, Pad(9));
  s.At(F + 480, game.DumpLine("after.txt"));
  // Quit to the title; the slot again: "1" scenario selection, slot "1",
  // keypad 0 the introduction's "ゲーム開始".
  QuitToTitle(s, F + 500);
  s.TapAt(F + 700, Pad(1));
  s.TapAt(F + 730, Pad(1));
  s.TapAt(F + 810, Pad(0));
  s.At(F + 1200, game.DumpLine("again.txt"));
  // Quit to the title once more, then "9" and "はい" at the main menu.
  QuitToTitle(s, F + 1220);
  s.TapAt(F + 1420, Pad(9));
  s.TapAt(F + 1450, Pad(1));
  // The play ends on the main menu's quit, before the frame limit: a shot
  // of the limit's last frame is never written.
  s.ShotAt(kFrameLimit - 1, "late");
  return s;
}

TEST(StandardPlayRun, TitleNewGameSaveLoadAndQuit) {
  std::map<std::string, std::string> saves[2];
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SampleGame game, deluxe;
    ASSERT_TRUE(game.Write("standard"));
    ASSERT_TRUE(deluxe.Write("deluxe"));
    // The deluxe edition's folders beside the standard ones.
    fs::copy(deluxe.Game() / "Data_p", game.Game() / "Data_p", fs::copy_options::recursive);
    fs::create_directories(game.Game() / "save_p");
    std::ofstream(game.Game() / "save_p" / "orv10000c", std::ios::binary) << std::string(514, '\x07');
    const auto deluxeBefore = FilesUnder(game.Game() / "Data_p");
    const auto deluxeSavesBefore = FilesUnder(game.Game() / "save_p");

    const OrvRun r = game.Run({"--frames", std::to_string(kFrameLimit)}, PlayScript(game));
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_FALSE(fs::exists(r.Shot("late")));

    const std::string before = game.Read("before.txt");
    ASSERT_NE(before.find("[location]"), std::string::npos) << before;
    EXPECT_NE(LineOf(before, "gold "), LineOf(game.Read("changed.txt"), "gold "));
    EXPECT_EQ(game.Read("after.txt"), before);
    EXPECT_EQ(game.Read("again.txt"), before);

    EXPECT_TRUE(FilesUnder(game.Game() / "Data_p") == deluxeBefore);
    EXPECT_TRUE(FilesUnder(game.Game() / "save_p") == deluxeSavesBefore);

    // The save folder: the system file of eight 64-byte summaries, slot 1's
    // parts 01c-19c (slot 1 is number 00) and its own summary, the fixed
    // ones at their sizes.
    saves[run] = FilesUnder(game.SaveFolder());
    std::map<std::string, std::size_t> sizes;
    for (const auto& [name, bytes] : saves[run]) sizes[name] = bytes.size();
    int parts = 0;
    for (int part = 1; part <= 19; ++part) {
      char name[24];
      std::snprintf(name, sizeof name, "orv100%02dc", part);
      parts += static_cast<int>(sizes.count(name));
    }
    EXPECT_EQ(parts, 19);
    const std::map<std::string, std::size_t> fixed = {{"orv10000c", 512}, {"orv10001c", 62495}, {"orv10002c", 260},
                                                      {"orv10005c", 8 + 12736}, {"orv10006c", 2085}, {"orv10015c", 58},
                                                      {"orv10016c", 59},        {"orv10017c", 93},
                                                      // the summary with its hash, then the format's
                                                      // version and the checks of the 18 parts and the
                                                      // prologue: 72 + 12 + 19 * 16 + 8
                                                      {"orv10018c", 463},       {"orv100.sum", 396}};
    for (const auto& [name, size] : fixed) {
      ASSERT_EQ(sizes.count(name), 1u) << name;
      EXPECT_EQ(sizes.at(name), size) << name;
    }
    EXPECT_EQ(sizes.size(), 21u);  // nothing else: no clear flags before an ending
    dumps[run] = before;
  }
  EXPECT_EQ(dumps[1], dumps[0]);
  EXPECT_TRUE(saves[1] == saves[0]);
}

// The rest of a standard play from a new game: the castle town, its magic
// house entered and left, a group put beside the party on the world map and
// beaten by keys, and the camp's formation screen; golden frames of the
// magic house's menu and of the formation screen after the battle.
TEST(StandardPlayRun, CastleTownFacilityAGroupByKeysAndTheFormation) {
  SampleGame game;
  ASSERT_TRUE(game.Write("standard"));
  InputScript s;
  // The castle town, below the magic house's door at (15, 28): in ("8"),
  // out again ("9").
  s.At(100, "test warp town 0 15 29");
  s.At(110, game.DumpLine("town.txt"));
  s.TapAt(130, '8');
  s.ShotAt(300, "house");
  s.TapAt(320, Pad(9));
  s.At(420, game.DumpLine("left.txt"));
  s.ShotAt(420, "street");
  // Back on the world map where the game began; a poison slime west of the
  // party; step onto it; all orders, attack, act, act again until it falls.
  s.At(500, "test warp world 8 55");
  s.At(510, game.DumpLine("world.txt"));
  s.At(515, "test group 1");
  s.TapAt(520, 85);
  constexpr int kMenuFrame = 798;
  s.TapAt(kMenuFrame + 2, Pad(2));
  s.TapAt(kMenuFrame + 8, Pad(1));
  s.TapAt(kMenuFrame + 14, Pad(1));
  for (int frame = 1100; frame <= 3500; frame += 300) s.TapAt(frame, Pad(1));
  const int wonFrame = 3700;
  s.At(wonFrame, game.DumpLine("won.txt"));
  // The camp ("9"), its formation ("6" then "1"), back out.
  s.TapAt(wonFrame + 20, Pad(9));
  s.TapAt(wonFrame + 60, Pad(6));
  s.TapAt(wonFrame + 100, Pad(1));
  const int formation = wonFrame + 140;
  s.ShotAt(formation, "formation");
  s.TapAt(formation + 20, Pad(9));
  s.TapAt(formation + 50, Pad(9));
  s.TapAt(formation + 80, Pad(9));
  const int end = formation + 140;
  s.At(end, game.DumpLine("end.txt"));
  const OrvRun r =
      game.Run({"--frames", std::to_string(end + 20), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;
  const std::string town = game.Read("town.txt"), left = game.Read("left.txt");
  EXPECT_NE(LineOf(town, "scene 8000, location 8000,").find("town 0 at 15,29"), std::string::npos) << town;
  EXPECT_EQ(LineOf(left, "scene "), LineOf(town, "scene ")) << left;
  EXPECT_NE(LineOf(game.Read("world.txt"), "scene 6000, location 6000, world 8,55"), "");
  const std::string won = game.Read("won.txt");
  EXPECT_NE(LineOf(won, "scene 6000, location 6000, world 7,55"), "") << LineOf(won, "scene ");
  const std::string gold = LineOf(won, "gold ");
  ASSERT_NE(gold, "");
  EXPECT_GT(std::stoi(gold.substr(5)), 0) << gold;
  // Out of the house the street is drawn again: the house's menu is gone.
  std::string houseRgb, streetRgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(r.Shot("house").string(), houseRgb, w, h));
  ASSERT_TRUE(plat::ReadPngRgb(r.Shot("street").string(), streetRgb, w, h));
  EXPECT_NE(streetRgb, houseRgb);
  // Looking at the formation changes nothing.
  EXPECT_EQ(game.Read("end.txt"), won);
  ExpectShotMatchesGolden("standard-run-magic-house", r.Shot("house"));
  ExpectShotMatchesGolden("standard-run-formation", r.Shot("formation"));
}

}  // namespace
