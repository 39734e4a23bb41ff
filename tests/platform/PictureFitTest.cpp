#include "platform/PictureFit.h"

#include <gtest/gtest.h>

namespace {

constexpr int W = 1024;
constexpr int H = 768;

TEST(PictureFit, LargestFourThreeRectangleOnCommonOutputs) {
  struct Case {
    int outW, outH;
    int x, y, width, height, upscale;
    bool exact;
  } cases[] = {
      {1280, 720, 160, 0, 960, 720, 1, false},     // smaller than the picture: smooth down
      {1366, 768, 171, 0, 1024, 768, 1, true},     // pixel for pixel
      {1920, 1080, 240, 0, 1440, 1080, 2, false},  // x2, then down
      {2560, 1440, 320, 0, 1920, 1440, 2, false},
      {3840, 2160, 480, 0, 2880, 2160, 3, false},
      {800, 600, 0, 0, 800, 600, 1, false},
      {2048, 1536, 0, 0, 2048, 1536, 2, true},     // an integer factor fits exactly
      {1024, 1280, 0, 256, 1024, 768, 1, true},    // a portrait output: bars above and below
      {1025, 769, 0, 0, 1025, 768, 2, false},      // one pixel more: not quite the picture
      {1024, 768, 0, 0, 1024, 768, 1, true},       // a window of the picture's own size
      {700, 700, 0, 87, 700, 525, 1, false},       // a square window: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.outW) + " x " + std::to_string(c.outH));
    const plat::PictureFit fit = plat::FitPicture(c.outW, c.outH, W, H);
    EXPECT_EQ(fit.x, c.x);
    EXPECT_EQ(fit.y, c.y);
    EXPECT_EQ(fit.width, c.width);
    EXPECT_EQ(fit.height, c.height);
    EXPECT_EQ(fit.upscale, c.upscale);
    EXPECT_EQ(fit.exact, c.exact);
    EXPECT_LE(fit.x + fit.width, c.outW);
    EXPECT_LE(fit.y + fit.height, c.outH);

    // Every output pixel of the rectangle maps to a picture pixel whose
    // centre maps back to a pixel of the same picture pixel; corners reach
    // the picture's corners; the bars hold to the edge.
    for (int ox = fit.x; ox < fit.x + fit.width; ++ox) {
      int px = 0, py = 0, backX = 0, backY = 0, againX = 0, againY = 0;
      plat::OutputToPicture(fit, W, H, ox, fit.y, px, py);
      plat::PictureToOutput(fit, W, H, px, py, backX, backY);
      plat::OutputToPicture(fit, W, H, backX, backY, againX, againY);
      ASSERT_EQ(againX, px) << ox;
      ASSERT_EQ(againY, py) << ox;
    }
    int px = 0, py = 0;
    plat::OutputToPicture(fit, W, H, fit.x, fit.y, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    plat::OutputToPicture(fit, W, H, fit.x + fit.width - 1, fit.y + fit.height - 1, px, py);
    EXPECT_EQ(px, W - 1);
    EXPECT_EQ(py, H - 1);
    plat::OutputToPicture(fit, W, H, 0, 0, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 0);
    plat::OutputToPicture(fit, W, H, c.outW - 1, c.outH - 1, px, py);
    EXPECT_EQ(px, W - 1);
    EXPECT_EQ(py, H - 1);
    // When the picture is enlarged, every picture pixel's centre maps back to it.
    if (fit.width >= W) {
      for (int x = 0; x < W; ++x) {
        int ox = 0, oy = 0;
        plat::PictureToOutput(fit, W, H, x, H - 1, ox, oy);
        plat::OutputToPicture(fit, W, H, ox, oy, px, py);
        ASSERT_EQ(px, x);
        ASSERT_EQ(py, H - 1);
      }
    }
  }
}

}  // namespace
