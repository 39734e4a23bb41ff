// A facility's yes/no question in the whole program: the facility runs under
// the status display's tall bottom panel, and the two answers, which stand in
// the panel's top strip, are seen in front of it; the keys answer them.

#include <gtest/gtest.h>

#include <string>

#include "platform/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class FacilityQuestionRun : public SampleGameTest {};

struct ShotRgb {
  int r, g, b;
  bool operator==(const ShotRgb&) const = default;
};

ShotRgb PixelAt(const std::string& rgb, int width, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
  return {static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
          static_cast<unsigned char>(rgb[at + 2])};
}

// Pixels of the rectangle that differ from the colour given.
int PixelsApart(const std::string& rgb, int width, int left, int top, int right, int bottom, ShotRgb colour) {
  int n = 0;
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) n += PixelAt(rgb, width, x, y) == colour ? 0 : 1;
  return n;
}

// The inn of town 1 (door at (7, 19), standard (6, 28)): "泊まる" asks
// whether the party stays; the frame shows the question, then "いいえ" by
// key leaves gold and clock as they were.
TEST_P(FacilityQuestionRun, TheInnsStayQuestionShowsItsAnswersOverTheStatusPanel) {
  InputScript s;
  s.At(50, "test gold 100");
  s.At(100, std::string("test warp town 1 ") + (Deluxe() ? "7 20" : "6 29"));
  s.TapAt(130, '8');
  s.TapAt(260, '1');  // stay
  s.ShotAt(300, "question");
  s.TapAt(310, '2');  // no
  s.At(400, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", "420", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(r.Shot("question").string(), rgb, w, h));
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 768);
  // The panel's own colour in its top strip, right of the answers.
  const ShotRgb panel = PixelAt(rgb, w, 900, 470);
  EXPECT_EQ(PixelsApart(rgb, w, 700, 463, 1000, 491, panel), 0) << "the strip beside the answers is the panel's";
  for (const int x : {378, 538}) {
    EXPECT_GT(PixelsApart(rgb, w, x, 463, x + 28, 491, panel), 50) << "the answer's frame at x " << x;
    EXPECT_GT(PixelsApart(rgb, w, x + 46, 469, x + 110, 485, panel), 20) << "the answer's text at x " << x;
  }

  const std::string after = game.Read("after.txt");
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 100,", 0), 0u) << after;
  EXPECT_NE(after.find(", clock 0, part of day 0\n"), std::string::npos) << after;
}

INSTANTIATE_TEST_SUITE_P(Editions, FacilityQuestionRun, ::testing::Values("deluxe", "standard"));

}  // namespace
