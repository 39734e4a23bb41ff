// The title through orv-run: a scenario made with the wizard (a typed code
// and a name through the input method), chosen and played; a saved scenario
// loaded from the title with the introduction skipped.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/ProgramRun.h"
#include "programs/SummaryFileEdit.h"

namespace {

namespace fs = std::filesystem;

class TitleRun : public SampleGameTest {};

// One pixel of a shot (R, G, B).
std::uint32_t Pixel(const fs::path& png, int x, int y) {
  std::string rgb;
  int w = 0, h = 0;
  if (!plat::ReadPngRgb(png.string(), rgb, w, h) || x >= w || y >= h) return 0xFFFFFFFFu;
  const std::size_t at = 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x));
  return static_cast<std::uint32_t>(static_cast<unsigned char>(rgb[at]) << 16 |
                                    static_cast<unsigned char>(rgb[at + 1]) << 8 | static_cast<unsigned char>(rgb[at + 2]));
}

// The lines of a scenario dump that hash the world, the dungeons and the towns.
std::string PlaceHashes(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.rfind("03c ", 0) == 0 || line.rfind("dungeons ", 0) == 0 || line.rfind("towns ", 0) == 0) kept += line + "\n";
  return kept;
}

// A test dump shows the party on the world map at the scenario's start
// position (the header's), not at the map's corner.
void ExpectAtTheStartPosition(const std::string& dump) {
  std::istringstream in(dump);
  std::string line;
  int startX = -1, startY = -1, scene = -1, location = -1, x = -2, y = -2;
  while (std::getline(in, line)) {
    std::sscanf(line.c_str(), "start position %d %d", &startX, &startY);
    std::sscanf(line.c_str(), "scene %d, location %d, world %d,%d", &scene, &location, &x, &y);
  }
  EXPECT_EQ(location, 6000) << dump;  // the world map
  EXPECT_EQ(x, startX) << dump;
  EXPECT_EQ(y, startY) << dump;
  EXPECT_FALSE(startX == 0 && startY == 0) << dump;
}

// Enter ends the opening; "1" scenario selection, slot "1"; keypad 0 the
// introduction's "ゲーム開始" button.
InputScript LoadFirstSlot() {
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n");
  return s;
}

// Places of the letterbox of the introduction: the top band and the band the
// prologue scrolls in.
constexpr int kBandX = 900, kTopBandY = 60, kMiddleBandY = 600;
// A place of the field's map view, black until play draws it.
constexpr int kFieldX = 300, kFieldY = 300;

TEST_P(TitleRun, MakesAScenarioWithTheWizardAndPlaysIt) {
  // The scenario 07-12-34-56-89 made with the wizard; after the flash slot
  // "1".
  InputScript s = TitleMakingScript();
  // "メイキング" is let go at frame 381: the confirmed page stays in that
  // frame and the slot screen stands in the next, with no bare background
  // between them.
  s.ShotAt(381, "making-confirmed");
  s.ShotAt(382, "making-slots");
  s.TapAt(700, Pad(1));
  if (Deluxe()) AnswerSummoning(s, 4000);
  s.ShotAt(1000, "intro");
  s.ShotAt(4990, "play");
  const OrvRun r = game.Run({"--frames", "5000"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* shot : {"making-confirmed", "making-slots"})
    ExpectShotMatchesGolden(Edition() + "-" + shot, r.Shot(shot));
  const fs::path intro = r.Shot("intro"), play = r.Shot("play");
  // The introduction's letterbox was up, and is gone: the field is drawn.
  EXPECT_NE(Pixel(intro, kBandX, kTopBandY), Pixel(play, kBandX, kTopBandY));
  EXPECT_NE(Pixel(intro, kBandX, kMiddleBandY), Pixel(play, kBandX, kMiddleBandY));
  EXPECT_NE(Pixel(play, kFieldX, kFieldY), 0u);

  // Slot 1 holds the scenario of the typed code and difficulty.
  const ProgramResult loaded = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
  const ProgramResult plain = game.Scenario({"--code", "7,12,34,56,89", "--difficulty", "2"});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_FALSE(PlaceHashes(loaded.output).empty());
  EXPECT_EQ(PlaceHashes(loaded.output), PlaceHashes(plain.output));
  EXPECT_NE(loaded.output.find("code 07-12-34-56-89"), std::string::npos);
}

TEST_P(TitleRun, LoadsASavedScenarioAndSkipsTheIntroduction) {
  const ProgramResult made =
      game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--hero", "Ash", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // Saved by the player three times: the slot's own summary's save count.
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));
  InputScript s = LoadFirstSlot();
  if (Deluxe()) AnswerSummoning(s, 700);
  s.ShotAt(120, "intro");
  s.ShotAt(1250, "play");
  s.Raw("1251 " + game.DumpLine("play.txt") + "\n");
  const OrvRun r = game.Run({"--frames", "1300"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectAtTheStartPosition(game.Read("play.txt"));
  const fs::path intro = r.Shot("intro"), play = r.Shot("play");
  // Without the button the prologue would still be waiting to scroll.
  EXPECT_NE(Pixel(intro, kBandX, kTopBandY), Pixel(play, kBandX, kTopBandY));
  EXPECT_NE(Pixel(intro, kBandX, kMiddleBandY), Pixel(play, kBandX, kMiddleBandY));
  EXPECT_NE(Pixel(play, kFieldX, kFieldY), 0u);
}

// After "ゲーム開始" a game saved less than a day in shows no elapsed-time
// line: the last wait of 3.5 seconds (210 frames) shows the busy pointer,
// and play starts well within a second after it.
TEST_P(TitleRun, ALoadedGameWaitsOnlyItsLastWaitAndShowsWorkMeanwhile) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));
  InputScript s = LoadFirstSlot();  // "ゲーム開始" at frame 150
  s.Raw("20 move 512 384\n");
  s.ShotAt(250, "load-wait");
  constexpr int kWaitEnd = 150 + 210;
  s.Raw(std::to_string(kWaitEnd - 10) + " " + game.DumpLine("waiting.txt") + "\n");
  s.Raw(std::to_string(kWaitEnd + 30) + " " + game.DumpLine("playing.txt") + "\n");
  const OrvRun r = game.Run({"--frames", std::to_string(kWaitEnd + 40)}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(LineOf(game.Read("waiting.txt"), "scene 3000, "), "") << LineOf(game.Read("waiting.txt"), "scene ");
  // On the world map (the deluxe edition's summoning scene stands on the
  // battle field).
  const std::string playing = LineOf(game.Read("playing.txt"), "scene ");
  EXPECT_EQ(playing.rfind(Deluxe() ? "scene 9000, location 6000, " : "scene 6000, location 6000, ", 0), 0u) << playing;
  ExpectShotMatchesGolden(Edition() + "-load-wait", r.Shot("load-wait"));
}

TEST_P(TitleRun, ADamagedSystemFileStillOffersTheSavedGame) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "3", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));  // a game in play: the introduction can be skipped
  fs::resize_file(game.SaveFolder() / "orv10000c", 100);
  InputScript s = LoadFirstSlot();
  if (Deluxe()) AnswerSummoning(s, 700);
  s.ShotAt(1250, "play");
  s.Raw("1251 " + game.DumpLine("play.txt") + "\n");
  const OrvRun r = game.Run({"--frames", "1300"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectAtTheStartPosition(game.Read("play.txt"));
  EXPECT_NE(r.output.find("was damaged and is kept aside"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("the summaries of 1 saved games were rebuilt"), std::string::npos) << r.output;
  EXPECT_NE(Pixel(r.Shot("play"), kFieldX, kFieldY), 0u);
  EXPECT_EQ(fs::file_size(game.SaveFolder() / "orv10000c"), Deluxe() ? 514u : 512u);
}

TEST_P(TitleRun, ASlotWithAPartOfAnotherScenarioIsRefusedWithAReason) {
  for (const char* slot : {"0", "1"}) {
    const ProgramResult made = game.Scenario({"--code", std::string(slot) + ",1,4,1,5", "--difficulty",
                                              *slot == '0' ? "3" : "2", "--save-slot", slot});
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  fs::copy_file(game.SaveFolder() / "orv10110c", game.SaveFolder() / "orv10010c",
                fs::copy_options::overwrite_existing);
  const OrvRun r = game.Run({"--frames", "320"}, LoadFirstSlot());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("slot 0 cannot be loaded: part 10c"), std::string::npos) << r.output;
}

// A slot whose summary file lists no checks (cut to the summary alone, the
// older form) or is gone is loaded as it stands, a flipped bit in the hero's
// maximum HP too; the title says that its parts went unchecked in a message
// that waits for a key before the introduction begins, and so does
// standard error.
TEST_P(TitleRun, ASlotWhosePartsCannotBeCheckedIsLoadedAndSaysSo) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // The low byte of the hero's base maximum HP (after the relation bytes of
  // the edition's characters).
  const fs::path characters = game.SaveFolder() / "orv10005c";
  std::string bytes = ReadAll(characters);
  const std::size_t at = Deluxe() ? 217 : 214;
  ASSERT_GT(bytes.size(), at);
  const int saved = static_cast<unsigned char>(bytes[at]);
  bytes[at] = static_cast<char>(saved ^ 8);
  std::ofstream(characters, std::ios::binary) << bytes;
  const fs::path summary = game.SaveFolder() / "orv100.sum";
  const std::string listed = ReadAll(summary);
  const std::string file = "save" + std::string(Deluxe() ? "_p" : "") + "\\orv100.sum";
  struct Case {
    const char* name;
    bool removed;  // else cut to the older form
    std::string said;
  };
  const Case cases[] = {{"the older form", false, "is of the older form, which lists no checks"},
                        {"removed", true, "is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(summary, std::ios::binary) << OldestFormSummary(listed);
    if (c.removed) fs::remove(summary);
    // Enter ends the opening, "1" the scenario selection, "1" the slot; the
    // message stands until Enter, then the introduction plays (before the
    // deluxe edition's summoning gives its gift).
    InputScript s;
    s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n");
    s.ShotAt(100, "told");
    s.Raw("100 " + game.DumpLine("told.txt") + "\n");
    s.Raw("160 key tap 13\n");
    s.ShotAt(250, "intro");
    s.Raw("300 " + game.DumpLine("loaded.txt") + "\n");
    const OrvRun r = game.Run({"--frames", "320"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotMatchesGolden(Edition() + "-title-unchecked-load", r.Shot("told"));
    // The introduction's letterbox comes only once the message is answered.
    EXPECT_EQ(Pixel(r.Shot("told"), kBandX, kTopBandY), 0u);
    EXPECT_NE(Pixel(r.Shot("intro"), kBandX, kTopBandY), 0u);
    // Loaded while it is told, and still on the title.
    EXPECT_EQ(LineOf(game.Read("told.txt"), "scene ").rfind("scene 3000, ", 0), 0u) << game.Read("told.txt");
    const std::string dump = game.Read("loaded.txt");
    ExpectAtTheStartPosition(dump);
    int id = -1, baseMaxHp = -1;
    std::sscanf(LineOf(dump, "member 0:").c_str(),
                "member 0: %d hp %*d/%*d mp %*d/%*d status %*d morale %*d level %*d "
                "exp %*u/%*u base %d",
                &id, &baseMaxHp);
    EXPECT_EQ(id, 0) << dump;
    EXPECT_EQ(baseMaxHp, saved ^ 8) << dump;
    EXPECT_NE(r.output.find("slot 0's summary file " + file + " " + c.said +
                            ": the slot's parts are loaded without their checks"),
              std::string::npos)
        << r.output;
  }
}

// One bit of part 02c flipped in the scenario code: the slot row shows the
// code its summary file holds (not the flipped one), standard error names
// the part, not the summary file, and the load is refused with a message.
TEST_P(TitleRun, AFlippedScenarioCodeShowsTheSlotsOwnCodeAndNamesThePart) {
  const ProgramResult made =
      game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "2", "--hero", "Ash", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const fs::path header = game.SaveFolder() / "orv10002c";
  std::string bytes = ReadAll(header);
  const std::size_t at = bytes.find(std::string("\x01\x02\x03\x04\x05", 5));
  ASSERT_NE(at, std::string::npos);
  bytes[at] = static_cast<char>(bytes[at] ^ 2);  // 01-02-03-04-05 becomes 03-02-03-04-05
  std::ofstream(header, std::ios::binary) << bytes;
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n");
  s.ShotAt(65, "slot-rows");
  s.Raw("70 key tap 97\n");
  s.Raw("120 " + game.DumpLine("refused.txt") + "\n");
  const OrvRun r = game.Run({"--frames", "130"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotMatchesGolden(Edition() + "-title-flipped-scenario-code", r.Shot("slot-rows"));
  const std::string folder = "save" + std::string(Deluxe() ? "_p" : "") + "\\";
  EXPECT_NE(r.output.find("slot 0's part 02c " + folder +
                          "orv10002c is damaged or comes from another save: its bytes are not those the save wrote; "
                          "the slot shows what its summary file says"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("summary file " + folder + "orv100.sum"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("slot 0 cannot be loaded: part 02c is damaged"), std::string::npos) << r.output;
  // Still on the title: nothing of the slot went into play.
  EXPECT_EQ(LineOf(game.Read("refused.txt"), "scene ").rfind("scene 3000, ", 0), 0u) << game.Read("refused.txt");
}

// A save folder the game cannot read: the title says what is wrong over
// the eight empty rows of the slot screen, and so does standard error. A
// file in the folder's place stops any user; a folder without permissions
// stops all but root, who reads it all, so that case runs for other users.
TEST_P(TitleRun, ASaveFolderTheGameCannotReadIsNamedAtTheTitle) {
  const std::string folder = std::string("the save folder save") + (Deluxe() ? "_p" : "") + "\\ ";
  struct Case {
    const char* name;
    bool file;  // a file in the folder's place; else a folder without permissions
    std::string said;
  };
  const Case cases[] = {
      {"save-folder-a-file", true, folder + "is a file, not a folder; no saved game can be shown and no game can be saved"},
      {"save-folder-unreadable", false, folder + "cannot be read: Permission denied; no saved game can be shown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file && ::geteuid() == 0) {
      std::printf("skipped as root, whom permissions do not stop: %s\n", c.name);
      continue;
    }
    fs::remove_all(game.SaveFolder());
    if (c.file) {
      std::ofstream(game.SaveFolder()) << "x";
    } else {
      fs::create_directories(game.SaveFolder());
      fs::permissions(game.SaveFolder(), fs::perms::none);
    }
    InputScript s;
    s.Raw("10 key tap 13\n40 key tap 97\n");
    s.ShotAt(100, c.name);
    const OrvRun r = game.Run({"--frames", "120"}, s);
    if (!c.file) fs::permissions(game.SaveFolder(), fs::perms::owner_all);
    fs::remove_all(game.SaveFolder());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotMatchesGolden(Edition() + "-title-" + c.name, r.Shot(c.name));
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
  }
}

// The summary file of slot 2 copied over slot 1's: the title shows slot 1
// with what its parts say (not a second row of the other scenario), and the
// load names the summary file, not an intact part.
TEST_P(TitleRun, ASummaryFileFromAnotherSlotIsNamed) {
  for (const char* slot : {"0", "1"}) {
    const ProgramResult made = game.Scenario({"--code", std::string(slot) + ",1,4,1,5", "--difficulty", "2",
                                              "--hero", *slot == '0' ? "Ash" : "Bo", "--save-slot", slot});
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }
  fs::copy_file(game.SaveFolder() / "orv101.sum", game.SaveFolder() / "orv100.sum",
                fs::copy_options::overwrite_existing);
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n");
  s.ShotAt(65, "slot-rows");
  s.Raw("70 key tap 97\n");
  const OrvRun r = game.Run({"--frames", "200"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotMatchesGolden(Edition() + "-title-summary-of-another-slot", r.Shot("slot-rows"));
  const std::string file = "save" + std::string(Deluxe() ? "_p" : "") + "\\orv100.sum";
  EXPECT_NE(r.output.find("the summary file " + file +
                          " of slot 0 names the scenario 01-01-04-01-05, its parts 00-01-04-01-05"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("slot 0 cannot be loaded: its summary file " + file + " does not describe its parts"),
            std::string::npos)
      << r.output;
}

// The prologue is the introduction's: a slot without it loads, the
// introduction goes without it, and play starts where the game was saved.
TEST_P(TitleRun, ASlotWithoutItsPrologueLoadsAndTheIntroductionGoesWithoutIt) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));
  fs::remove(game.SaveFolder() / "orv10019c");
  InputScript s = LoadFirstSlot();
  if (Deluxe()) AnswerSummoning(s, 700);
  s.Raw("1251 " + game.DumpLine("play.txt") + "\n");
  const OrvRun r = game.Run({"--frames", "1300"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = game.Read("play.txt");
  ExpectAtTheStartPosition(dump);
  EXPECT_NE(LineOf(dump, "scene ").find("scene 6000"), std::string::npos) << dump;
  EXPECT_NE(r.output.find("slot 0's prologue save" + std::string(Deluxe() ? "_p" : "") +
                          "\\orv10019c is missing; the game is loaded and its introduction goes without it"),
            std::string::npos)
      << r.output;
}

// The run ends while the introduction of a loaded game still plays: every
// task is ended at once, the main menu's among them, and the program leaves
// cleanly (under the sanitizers nothing writes into an ended task's stack).
TEST_P(TitleRun, ARunMayEndWhileTheIntroductionPlays) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n");
  s.ShotAt(200, "intro");
  const OrvRun r = game.Run({"--frames", "201"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const fs::path intro = r.Shot("intro");
  EXPECT_NE(Pixel(intro, kBandX, kTopBandY), 0u);  // the introduction's letterbox band
}

// "いいえ" to the quit question brings the main menu back, the title tune
// playing on; "はい" then ends the program before its frame limit (the
// late shot is never written).
TEST_P(TitleRun, NoToTheQuitQuestionBringsTheMenuBack) {
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 105\n70 key tap 98\n");
  s.ShotAt(100, "title-after-no");
  s.Raw("120 key tap 105\n150 key tap 97\n");
  s.ShotAt(299, "late");
  const OrvRun r = game.Run({"--frames", "300"}, s);
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_FALSE(fs::exists(r.Shot("late")));
  ExpectShotMatchesGolden(Edition() + "-title-after-no", r.Shot("title-after-no"));
}

// The name field holds nine letters: "Alexandria" typed whole keeps
// "Alexandri", and what is composed after that is not drawn past the last
// place (over the field's closing bracket), nor is the cursor; the made
// scenario's hero has the name the field showed.
TEST_P(TitleRun, TheNameFieldStopsAtTheLengthTheNameHolds) {
  constexpr int kEnter = 13, kDown = 40;
  InputScript s(10);
  s.Tap(kEnter, 30);
  s.Tap(Pad(2), 30);  // scenario making
  s.Tap(Pad(1), 30);
  s.Tap(Pad(2), 30);  // NORMAL
  s.Tap(Pad(1), 30);  // the code is typed
  for (const char digit : std::string("0712345689")) s.Tap(digit, 10);
  s.Tap(kEnter, 40);
  s.Line("text Alexandria", 10);
  s.Line("compose x", 20);
  s.Shot("making-name-full");
  s.Line("text x", 10);  // the composition ends: no room for it
  s.Tap(kDown, 20);
  s.Tap(kEnter, 30);
  s.Tap(Pad(1), 30);  // メイキング
  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 300)}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotMatchesGolden(Edition() + "-making-name-full", r.Shot("making-name-full"));
  const ProgramResult loaded = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
  EXPECT_NE(loaded.output.find(Utf8(u8"Ａｌｅｘａｎｄｒｉ")), std::string::npos) << loaded.output;
  EXPECT_EQ(loaded.output.find(Utf8(u8"Ａｌｅｘａｎｄｒｉａ")), std::string::npos) << loaded.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, TitleRun, ::testing::Values("deluxe", "standard"));

}  // namespace
