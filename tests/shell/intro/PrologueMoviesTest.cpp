// The sample folder's prologue movies against the prologues of new games: a
// movie stands over its prologue's text while the text waits and scrolls
// below it, so it fills the picture band above the text and plays about as
// long as the text of its kind takes. Never longer than the shortest text,
// which would hold a new player on a finished text, and not much shorter,
// which left the band dark for most of the prologue; its last picture is
// held until the text is done.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/movie/AviReader.h"
#include "shell/ScrollBacking.h"
#include "shell/intro/NewGameIntro.h"
#include "support/SampleScenarioFixture.h"
#include "world/story/Prologue.h"

namespace {

constexpr double kGameFramesPerSecond = 60;
constexpr int kBandWidth = 600, kBandHeight = 336;  // from (212, 112) to the text's band at y 448
constexpr double kMostDarkSeconds = 10;

class PrologueMovies : public SampleScenarioFixture {};

// Seconds from the start of the introduction until a prologue of n lines has
// scrolled away: the wait, then a quarter of a pixel a frame from the lower
// letterbox's top until its top is below the band's bottom less a line step
// a line.
double TextSeconds(int lines) {
  const int end = ScrollBackingBottom - PrologueScrollLineStep * lines;
  return IntroTextWaitMs / 1000.0 + (4 * (LetterboxPos[2][1] - end) + 1) / kGameFramesPerSecond;
}

TEST_F(PrologueMovies, EachLastsAsLongAsTheTextsItStandsOver) {
  const std::string tool = std::string(ORV_TEST_BINARY_DIR) + "/bin/orv-sample-data";
  if (!std::filesystem::exists(tool)) GTEST_SKIP() << "orv-sample-data is not built";
  const std::string command = tool + " --edition " + (IsDeluxe ? "deluxe" : "standard") + " --out " +
                              folder_.Path().string() + " --diagnostic > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  double shortest[3] = {1e9, 1e9, 1e9}, longest[3] = {0, 0, 0};
  for (int i = 0; i < SampleSweepCodes(12); ++i) {
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
      Make(i * 3 + difficulty, difficulty);
      const std::vector<std::uint8_t>& image = NewGamePrologueImage();
      PrologueFile prologue;
      ASSERT_EQ(ParsePrologueFile(image.data(), image.size(), &prologue), 1);
      const int lines = PrologueLineCount(PrologueScreenText(prologue.text.data()));
      ASSERT_GT(lines, 0);
      shortest[prologue.kind] = std::min(shortest[prologue.kind], TextSeconds(lines));
      longest[prologue.kind] = std::max(longest[prologue.kind], TextSeconds(lines));
    }
  }
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(PrologueMoviePath(kind));
    ASSERT_LT(shortest[kind], 1e9) << "no new game of the sweep told this prologue";
    AviReader movie;
    ASSERT_EQ(OpenAviFile(movie, PrologueMoviePath(kind)), 1);
    EXPECT_EQ(movie.frameWidth, kBandWidth);
    EXPECT_EQ(movie.frameHeight, kBandHeight);
    // The standard edition plays it at its own rate, the deluxe edition at
    // the file's.
    const double rate = MovieRateIsPercent ? AviFrameRate(movie) : MovieRate(MovieId::Prologue);
    const double seconds = movie.frameCount / rate;
    std::printf("[ prologue ] kind %d: movie %.1f s, texts %.1f-%.1f s\n", kind, seconds, shortest[kind], longest[kind]);
    EXPECT_LE(seconds, shortest[kind]);
    EXPECT_GE(seconds, shortest[kind] - kMostDarkSeconds);
  }
}

}  // namespace
