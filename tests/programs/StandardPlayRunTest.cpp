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

#include "engine/display/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Scripts are UTF-8 whatever the execution character set.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Every file under `root` with its bytes, by its path relative to `root`.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
  std::map<std::string, std::string> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadAll(entry.path());
  return files;
}

class ScriptWriter {
 public:
  void At(int frame, const std::string& event) { text_ += std::to_string(frame) + " " + event + "\n"; }
  void Tap(int frame, int vk) { At(frame, "key tap " + std::to_string(vk)); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

constexpr int kEnter = 13;
constexpr int kDown = 40;
int Pad(int digit) { return 96 + digit; }
// When play on the field has begun after the introduction.
constexpr int kFieldFrame = 4700;
// The frame limit: the play quits well before it.
constexpr int kFrameLimit = 7000;

// The keys of one play. Dumps go to `out`: before.txt on the field,
// changed.txt after the save and a change of the gold, after.txt after the
// travel record's load, again.txt after the slot was loaded from the title.
std::string PlayScript(const fs::path& out) {
  ScriptWriter s;
  // Enter ends the opening; "2" scenario making: slot "1", "NORMAL", a code
  // typed on the top row, a name through the input method, Down to the
  // button, Enter; "メイキング"; after the flash slot "1"; the introduction
  // plays to its end.
  s.Tap(10, kEnter);
  s.Tap(40, Pad(2));
  s.Tap(70, Pad(1));
  s.Tap(100, Pad(2));
  s.Tap(130, Pad(1));
  int f = 160;
  for (const char c : std::string("0712345689")) {
    s.Tap(f, c);
    f += 10;
  }
  s.Tap(260, kEnter);
  s.At(300, Utf8(u8"compose ゆうしゃ"));
  s.At(310, Utf8(u8"text 勇者"));
  s.Tap(330, kDown);
  s.Tap(350, kEnter);
  s.Tap(380, Pad(1));
  s.Tap(700, Pad(1));
  // On the field: the camp ("9"), its travel record ("8"): save ("1",
  // "セーブする"); the gold changes; load ("2", "ロードする"); back out.
  const int F = kFieldFrame;
  s.At(F, "test dump " + (out / "before.txt").string());
  s.Tap(F + 20, Pad(9));
  s.Tap(F + 60, Pad(8));
  s.Tap(F + 100, Pad(1));
  s.Tap(F + 130, Pad(1));
  s.At(F + 200, "test gold 777");
  s.At(F + 210, "test dump " + (out / "changed.txt").string());
  s.Tap(F + 230, Pad(2));
  s.Tap(F + 260, Pad(1));
  s.Tap(F + 380, Pad(9));
  s.Tap(F + 420, Pad(9));
  s.At(F + 480, "test dump " + (out / "after.txt").string());
  // Quit to the title ("4", "終了"); the slot again: "1" scenario
  // selection, slot "1", keypad 0 the introduction's "ゲーム開始".
  s.Tap(F + 500, Pad(9));
  s.Tap(F + 540, Pad(8));
  s.Tap(F + 580, Pad(4));
  s.Tap(F + 610, Pad(1));
  s.Tap(F + 700, Pad(1));
  s.Tap(F + 730, Pad(1));
  s.Tap(F + 810, Pad(0));
  s.At(F + 1200, "test dump " + (out / "again.txt").string());
  // Quit to the title once more, then "9" and "はい" at the main menu.
  s.Tap(F + 1220, Pad(9));
  s.Tap(F + 1260, Pad(8));
  s.Tap(F + 1300, Pad(4));
  s.Tap(F + 1330, Pad(1));
  s.Tap(F + 1420, Pad(9));
  s.Tap(F + 1450, Pad(1));
  return s.Text();
}

TEST(StandardPlayRun, TitleNewGameSaveLoadAndQuit) {
  std::map<std::string, std::string> saves[2];
  std::string dumps[2];
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    TempFolder folder;
    const fs::path game = folder.Path() / "game";
    const fs::path deluxe = folder.Path() / "deluxe";
    ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", "standard", "--out", game.string()});
    ASSERT_EQ(data.exitCode, 0) << data.output;
    data = RunBuiltProgram("orv-sample-data", {"--edition", "deluxe", "--out", deluxe.string()});
    ASSERT_EQ(data.exitCode, 0) << data.output;
    // The deluxe edition's folders beside the standard ones.
    fs::copy(deluxe / "Data_p", game / "Data_p", fs::copy_options::recursive);
    fs::create_directories(game / "save_p");
    std::ofstream(game / "save_p" / "orv10000c", std::ios::binary) << std::string(514, '\x07');
    const auto deluxeBefore = FilesUnder(game / "Data_p");
    const auto deluxeSavesBefore = FilesUnder(game / "save_p");

    const fs::path script = folder.Path() / "play.txt";
    std::ofstream(script) << PlayScript(folder.Path());
    // The play ends on the main menu's quit, before the frame limit: a shot
    // of the limit's last frame is never written.
    const fs::path late = folder.Path() / "late.png";
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", "standard", "--game", game.string(), "--frames",
                                    std::to_string(kFrameLimit), "--input", script.string(), "--shot",
                                    std::to_string(kFrameLimit - 1) + ":" + late.string()});
    EXPECT_EQ(r.exitCode, 3) << r.output;
    EXPECT_FALSE(fs::exists(late));

    const std::string before = ReadAll(folder.Path() / "before.txt");
    ASSERT_NE(before.find("[location]"), std::string::npos) << before;
    EXPECT_NE(LineOf(before, "gold "), LineOf(ReadAll(folder.Path() / "changed.txt"), "gold "));
    EXPECT_EQ(ReadAll(folder.Path() / "after.txt"), before);
    EXPECT_EQ(ReadAll(folder.Path() / "again.txt"), before);

    EXPECT_TRUE(FilesUnder(game / "Data_p") == deluxeBefore);
    EXPECT_TRUE(FilesUnder(game / "save_p") == deluxeSavesBefore);

    // The save folder: the system file of eight 64-byte summaries and slot
    // 1's parts 01c-19c (slot 1 is number 00), the fixed ones at their sizes.
    saves[run] = FilesUnder(game / "save");
    std::map<std::string, std::size_t> sizes;
    for (const auto& [name, bytes] : saves[run]) sizes[name] = bytes.size();
    int parts = 0;
    for (int part = 1; part <= 19; ++part) {
      char name[16];
      std::snprintf(name, sizeof name, "orv100%02dc", part);
      parts += static_cast<int>(sizes.count(name));
    }
    EXPECT_EQ(parts, 19);
    const std::map<std::string, std::size_t> fixed = {{"orv10000c", 512}, {"orv10001c", 62495}, {"orv10002c", 260},
                                                      {"orv10005c", 8 + 12736}, {"orv10006c", 2085}, {"orv10015c", 58},
                                                      {"orv10016c", 59},        {"orv10017c", 93},
                                                      {"orv10018c", 463}};
    for (const auto& [name, size] : fixed) {
      ASSERT_EQ(sizes.count(name), 1u) << name;
      EXPECT_EQ(sizes.at(name), size) << name;
    }
    EXPECT_EQ(sizes.size(), 20u);  // nothing else: no clear flags before an ending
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
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", "standard", "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const fs::path out = folder.Path();
  ScriptWriter s;
  // The castle town, below the magic house's door at (7, 28): in ("8"),
  // out again ("9").
  s.At(100, "test warp town 0 7 29");
  s.At(110, "test dump " + (out / "town.txt").string());
  s.Tap(130, '8');
  s.Tap(320, Pad(9));
  s.At(420, "test dump " + (out / "left.txt").string());
  // Back on the world map where the game began; a poison slime west of the
  // party; step onto it; all orders, attack, act, act again until it falls.
  s.At(500, "test warp world 8 55");
  s.At(510, "test dump " + (out / "world.txt").string());
  s.At(515, "test group 1");
  s.Tap(520, 85);
  constexpr int kMenuFrame = 798;
  s.Tap(kMenuFrame + 2, Pad(2));
  s.Tap(kMenuFrame + 8, Pad(1));
  s.Tap(kMenuFrame + 14, Pad(1));
  for (int frame = 1100; frame <= 3500; frame += 300) s.Tap(frame, Pad(1));
  const int wonFrame = 3700;
  s.At(wonFrame, "test dump " + (out / "won.txt").string());
  // The camp ("9"), its formation ("6" then "1"), back out.
  s.Tap(wonFrame + 20, Pad(9));
  s.Tap(wonFrame + 60, Pad(6));
  s.Tap(wonFrame + 100, Pad(1));
  const int formation = wonFrame + 140;
  s.Tap(formation + 20, Pad(9));
  s.Tap(formation + 50, Pad(9));
  s.Tap(formation + 80, Pad(9));
  const int end = formation + 140;
  s.At(end, "test dump " + (out / "end.txt").string());
  const fs::path script = out / "play.txt";
  std::ofstream(script) << s.Text();
  const fs::path houseShot = out / "house.png", streetShot = out / "street.png", formationShot = out / "formation.png";
  const ProgramResult r = RunBuiltProgram(
      "orv-run", {"--edition", "standard", "--game", game.string(), "--frames", std::to_string(end + 20), "--new-game",
                  "1,2,3,4,5:1", "--no-encounters", "--input", script.string(), "--shot",
                  "300:" + houseShot.string(), "--shot", "420:" + streetShot.string(), "--shot",
                  std::to_string(formation) + ":" + formationShot.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;
  const std::string town = ReadAll(out / "town.txt"), left = ReadAll(out / "left.txt");
  EXPECT_NE(LineOf(town, "scene 8000, location 8000,").find("town 0 at 7,29"), std::string::npos) << town;
  EXPECT_EQ(LineOf(left, "scene "), LineOf(town, "scene ")) << left;
  EXPECT_NE(LineOf(ReadAll(out / "world.txt"), "scene 6000, location 6000, world 8,55"), "");
  const std::string won = ReadAll(out / "won.txt");
  EXPECT_NE(LineOf(won, "scene 6000, location 6000, world 7,55"), "") << LineOf(won, "scene ");
  const std::string gold = LineOf(won, "gold ");
  ASSERT_NE(gold, "");
  EXPECT_GT(std::stoi(gold.substr(5)), 0) << gold;
  // Out of the house the street is drawn again: the house's menu is gone.
  std::string houseRgb, streetRgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(houseShot.string(), houseRgb, w, h));
  ASSERT_TRUE(plat::ReadPngRgb(streetShot.string(), streetRgb, w, h));
  EXPECT_NE(streetRgb, houseRgb);
  // Looking at the formation changes nothing.
  EXPECT_EQ(ReadAll(out / "end.txt"), won);
  for (const auto& [shot, name] : {std::pair{houseShot, "standard-run-magic-house"},
                                   std::pair{formationShot, "standard-run-formation"}}) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb(shot.string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", name, rgb);
  }
}

}  // namespace
