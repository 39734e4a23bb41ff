// The title through orv-run: a scenario made with the wizard (a typed code
// and a name through the input method), chosen and played; a saved scenario
// loaded from the title with the introduction skipped.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class TitleRun : public ::testing::TestWithParam<const char*> {
 protected:
  bool Deluxe() const { return std::string(GetParam()) == "deluxe"; }
  fs::path MakeGame(const TempFolder& folder) const {
    const fs::path game = folder.Path() / "game";
    const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
    EXPECT_EQ(data.exitCode, 0) << data.output;
    return game;
  }
  fs::path SaveFolder(const fs::path& game) const { return game / (Deluxe() ? "save_p" : "save"); }
};

// Scripts are UTF-8 whatever the execution character set.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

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

// The deluxe edition's summoning prologue, answered from frame `from` on:
// seven lines, the first gift, the prayer, the blessing, three lines.
std::string PrologueKeys(const std::string& edition, int from) {
  if (edition != "deluxe") return "";
  std::string keys;
  int f = from;
  for (int i = 0; i < 7; ++i, f += 20) keys += std::to_string(f) + " key tap 13\n";
  keys += std::to_string(f) + " key tap 49\n";
  keys += std::to_string(f + 40) + " key tap 13\n";
  for (int i = 0, g = f + 300; i < 3; ++i, g += 40) keys += std::to_string(g) + " key tap 13\n";
  return keys;
}

// Places of the letterbox of the introduction: the top band and the band the
// prologue scrolls in.
constexpr int kBandX = 900, kTopBandY = 60, kMiddleBandY = 600;
// A place of the field's map view, black until play draws it.
constexpr int kFieldX = 300, kFieldY = 300;

TEST_P(TitleRun, MakesAScenarioWithTheWizardAndPlaysIt) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  // Enter ends the opening; "2" scenario making: slot "1", "NORMAL", a code
  // "07-12-34-56-89" typed on the top row, a name through the input method,
  // Down to the button, Enter; "メイキング"; after the flash slot "1".
  const fs::path script = folder.Path() / "make.txt";
  std::ofstream(script) << "10 key tap 13\n40 key tap 98\n70 key tap 97\n100 key tap 98\n130 key tap 97\n"
                           "160 key tap 48\n170 key tap 55\n180 key tap 49\n190 key tap 50\n200 key tap 51\n"
                           "210 key tap 52\n220 key tap 53\n230 key tap 54\n240 key tap 56\n250 key tap 57\n"
                           "260 key tap 13\n"
                        << Utf8(u8"300 compose ゆうしゃ\n310 text 勇者\n")
                        << "330 key tap 40\n350 key tap 13\n380 key tap 97\n700 key tap 97\n"
                        << PrologueKeys(GetParam(), 4000);
  const fs::path intro = folder.Path() / "intro.png";
  const fs::path play = folder.Path() / "play.png";
  const ProgramResult r =
      RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "5000", "--input",
                                  script.string(), "--shot", "1000:" + intro.string(), "--shot", "4990:" + play.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The introduction's letterbox was up, and is gone: the field is drawn.
  EXPECT_NE(Pixel(intro, kBandX, kTopBandY), Pixel(play, kBandX, kTopBandY));
  EXPECT_NE(Pixel(intro, kBandX, kMiddleBandY), Pixel(play, kBandX, kMiddleBandY));
  EXPECT_NE(Pixel(play, kFieldX, kFieldY), 0u);

  // Slot 1 holds the scenario of the typed code and difficulty.
  const ProgramResult loaded =
      RunBuiltProgram("orv-scenario", {"--edition", GetParam(), "--game", game.string(), "--load-slot", "0"});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
  const ProgramResult plain = RunBuiltProgram(
      "orv-scenario", {"--edition", GetParam(), "--game", game.string(), "--code", "7,12,34,56,89", "--difficulty", "2"});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  EXPECT_FALSE(PlaceHashes(loaded.output).empty());
  EXPECT_EQ(PlaceHashes(loaded.output), PlaceHashes(plain.output));
  EXPECT_NE(loaded.output.find("code 07-12-34-56-89"), std::string::npos);
}

TEST_P(TitleRun, LoadsASavedScenarioAndSkipsTheIntroduction) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  const ProgramResult made = RunBuiltProgram(
      "orv-scenario", {"--edition", GetParam(), "--game", game.string(), "--code", "3,1,4,1,5", "--difficulty", "1",
                       "--hero", "Ash", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // Saved by the player three times: the summary's save count (+60).
  const fs::path system = SaveFolder(game) / "orv10000c";
  {
    std::fstream f(system, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.good());
    f.seekp((Deluxe() ? 2 : 0) + 60);
    const char three[4] = {3, 0, 0, 0};
    f.write(three, 4);
  }
  // Enter ends the opening; "1" scenario selection, slot "1"; keypad 0 the
  // introduction's "ゲーム開始" button.
  const fs::path script = folder.Path() / "load.txt";
  std::ofstream(script) << "10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n"
                        << PrologueKeys(GetParam(), 700);
  const fs::path intro = folder.Path() / "intro.png";
  const fs::path play = folder.Path() / "play.png";
  const ProgramResult r =
      RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "1300", "--input",
                                  script.string(), "--shot", "120:" + intro.string(), "--shot", "1250:" + play.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Without the button the prologue would still be waiting to scroll.
  EXPECT_NE(Pixel(intro, kBandX, kTopBandY), Pixel(play, kBandX, kTopBandY));
  EXPECT_NE(Pixel(intro, kBandX, kMiddleBandY), Pixel(play, kBandX, kMiddleBandY));
  EXPECT_NE(Pixel(play, kFieldX, kFieldY), 0u);
}

INSTANTIATE_TEST_SUITE_P(Editions, TitleRun, ::testing::Values("deluxe", "standard"));

}  // namespace
