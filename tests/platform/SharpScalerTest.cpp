#include "platform/SharpScaler.h"

#include "engine/common/Fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int PicW = 16;
constexpr int PicH = 12;

struct Output {
  int width, height;
};

std::vector<std::uint32_t> DrawWhole(const plat::SharpScaler& scaler, const std::vector<std::uint16_t>& picture) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(scaler.OutputWidth()) * scaler.OutputHeight(), 0xDEADBEEFu);
  scaler.Draw(picture.data(), PicW, out.data(), scaler.OutputWidth(), {0, scaler.OutputHeight()});
  return out;
}

std::string Name(Output o) { return std::to_string(o.width) + " x " + std::to_string(o.height); }

TEST(SharpScaler, WidensEachChannelToItsFullRange) {
  struct Case {
    std::uint16_t in;
    std::uint32_t out;
  } cases[] = {
      {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000},
      {0x07E0, 0x00FF00}, {0x001F, 0x0000FF}, {0x0841, 0x080808},  // 1, 2, 1: the top bits repeat
      {0x8410, 0x848284},
  };
  plat::SharpScaler scaler;
  scaler.Resize(1, 1, 1, 1);
  for (const Case& c : cases) {
    std::uint32_t out = 0;
    scaler.Draw(&c.in, 1, &out, 1, {0, 1});
    EXPECT_EQ(out, c.out) << std::hex << c.in;
  }
}

// At an exact integer factor every picture pixel becomes a square of output
// pixels, unblended; the bars are black.
TEST(SharpScaler, ExactFactorsRepeatPixelsAndBlackenTheBars) {
  struct Case {
    Output output;
    int x, y, factor;
  } cases[] = {{{16, 12}, 0, 0, 1}, {{32, 24}, 0, 0, 2}, {{40, 24}, 4, 0, 2}, {{16, 20}, 0, 4, 1}};
  std::vector<std::uint16_t> picture(PicW * PicH);
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint16_t>(i * 2654435761u >> 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.output));
    plat::SharpScaler scaler;
    scaler.Resize(c.output.width, c.output.height, PicW, PicH);
    const std::vector<std::uint32_t> out = DrawWhole(scaler, picture);
    std::vector<std::uint32_t> one(1);
    for (int y = 0; y < c.output.height; ++y)
      for (int x = 0; x < c.output.width; ++x) {
        const int px = x - c.x, py = y - c.y;
        std::uint32_t want = 0;
        if (px >= 0 && py >= 0 && px < PicW * c.factor && py < PicH * c.factor) {
          plat::SharpScaler widen;
          widen.Resize(1, 1, 1, 1);
          widen.Draw(&picture[(py / c.factor) * PicW + px / c.factor], 1, &want, 1, {0, 1});
        }
        ASSERT_EQ(out[y * c.output.width + x], want) << x << "," << y;
      }
  }
}

// Scaled by a factor that does not fit: flat colour stays flat to the edges,
// and a hard edge between two colours stays hard (at most one blended output
// pixel when enlarged).
TEST(SharpScaler, OtherSizesBlendOnlyAtTheSeams) {
  const Output outputs[] = {{20, 15}, {40, 30}, {37, 29}, {12, 9}, {64, 40}};
  for (const Output o : outputs) {
    SCOPED_TRACE(Name(o));
    plat::SharpScaler scaler;
    scaler.Resize(o.width, o.height, PicW, PicH);
    const plat::PictureFit fit = scaler.Fit();
    std::vector<std::uint16_t> picture(PicW * PicH, 0x8410);
    std::vector<std::uint32_t> out = DrawWhole(scaler, picture);
    for (int y = fit.y; y < fit.y + fit.height; ++y)
      for (int x = fit.x; x < fit.x + fit.width; ++x) ASSERT_EQ(out[y * o.width + x], 0x848284u) << x << "," << y;

    // Left half red, right half blue.
    for (int y = 0; y < PicH; ++y)
      for (int x = 0; x < PicW; ++x) picture[y * PicW + x] = x < PicW / 2 ? 0xF800 : 0x001F;
    out = DrawWhole(scaler, picture);
    const int row = fit.y + fit.height / 2;
    int blended = 0;
    for (int x = fit.x; x < fit.x + fit.width; ++x) {
      const std::uint32_t p = out[row * o.width + x];
      if (p != 0xFF0000u && p != 0x0000FFu) ++blended;
      // Red never comes back once blue has started.
      if (x > fit.x && out[row * o.width + x - 1] != 0xFF0000u) {
        EXPECT_NE(p, 0xFF0000u) << x;
      }
    }
    EXPECT_LE(blended, fit.width >= PicW ? 1 : 2);
    EXPECT_EQ(out[row * o.width + fit.x], 0xFF0000u);
    EXPECT_EQ(out[row * o.width + fit.x + fit.width - 1], 0x0000FFu);
  }
}

// Drawing again only the output rows that changed picture rows reach, and
// of them only the rectangle (the bars beside it stay from the first draw),
// leaves the same output as drawing it all.
TEST(SharpScaler, RedrawingTheReachedRowsEqualsAWholeDraw) {
  const Output outputs[] = {{16, 12}, {32, 24}, {20, 15}, {37, 29}, {12, 9}, {50, 12}, {16, 30}};
  struct Change {
    int first, end;
  } changes[] = {{0, 1}, {5, 6}, {11, 12}, {3, 9}, {0, 12}};
  std::mt19937 random(57);
  for (const Output o : outputs)
    for (const Change c : changes) {
      SCOPED_TRACE(Name(o) + ", rows " + std::to_string(c.first) + "-" + std::to_string(c.end));
      plat::SharpScaler scaler;
      scaler.Resize(o.width, o.height, PicW, PicH);
      std::vector<std::uint16_t> picture(PicW * PicH);
      for (auto& p : picture) p = static_cast<std::uint16_t>(random());
      std::vector<std::uint32_t> shown = DrawWhole(scaler, picture);
      for (int y = c.first; y < c.end; ++y)
        for (int x = 0; x < PicW; ++x) picture[y * PicW + x] = static_cast<std::uint16_t>(random());
      const plat::SharpScaler::Rows rows = scaler.OutputRowsOf({c.first, c.end});
      scaler.Draw(picture.data(), PicW, shown.data(), o.width, rows, false);
      EXPECT_EQ(shown, DrawWhole(scaler, picture));
      EXPECT_FALSE(rows.Empty());
    }
}

TEST(SharpScaler, AnOutputWithNoRoomShowsNothing) {
  plat::SharpScaler scaler;
  scaler.Resize(0, 0, PicW, PicH);
  EXPECT_TRUE(scaler.OutputRowsOf({0, PicH}).Empty());
  scaler.Resize(3, 1, PicW, PicH);  // room for a 1 x 1 rectangle at most
  std::vector<std::uint16_t> picture(PicW * PicH, 0xFFFF);
  const std::vector<std::uint32_t> out = DrawWhole(scaler, picture);
  EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0xFFFFFFu, 0}));
}

// The whole output for the game's picture of random pixels on the usual
// outputs, fingerprinted: a faster drawing must show every pixel as before.
TEST(SharpScaler, TheGamesPictureOnCommonOutputsKeepsItsPixels) {
  constexpr int W = 1024, H = 768;
  std::vector<std::uint16_t> picture(static_cast<std::size_t>(W) * H);
  std::mt19937 random(4711);
  for (auto& p : picture) p = static_cast<std::uint16_t>(random());
  struct Case {
    Output output;
    std::uint64_t fingerprint;
  } cases[] = {
      {{1024, 768}, 0xecdd4d0e58b177dfull},  {{1920, 1080}, 0x0a1face2aea17bbfull},
      {{1280, 800}, 0x3e3f88ca37832adbull},  {{1366, 768}, 0x23de32c998998adfull},
      {{800, 600}, 0xd4df47d64d54a581ull},   {{2560, 1440}, 0xad7292065d7c56dfull},
      {{3840, 2160}, 0x15d376c7a9b60392ull}, {{1025, 769}, 0xe940e5b4e33eb768ull},
  };
  for (const Case& c : cases) {
    plat::SharpScaler scaler;
    scaler.Resize(c.output.width, c.output.height, W, H);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.output.width) * c.output.height, 0xDEADBEEFu);
    scaler.Draw(picture.data(), W, out.data(), c.output.width, {0, c.output.height});
    EXPECT_EQ(Fnv1a(out.data(), out.size() * 4), c.fingerprint) << Name(c.output);
  }
}

}  // namespace
