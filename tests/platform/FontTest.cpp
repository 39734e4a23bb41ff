#include "platform/Font.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kTextBack = 0x0841;
constexpr std::uint16_t kTextInk = 0xFFFF;

int PixelHeight(int points) { return plat::CharHeightForPoints(points); }

std::unique_ptr<plat::Font> Gothic(int points, int weight, int charExtra) {
  return plat::Font::Create({PixelHeight(points), weight, false, "ＭＳ ゴシック", charExtra});
}

// A buffer with a guard band of `kGuard` pixels on every side, so writes
// outside the drawing area show up.
struct TextCanvas {
  static constexpr int kGuard = 32;
  int width, height, pitch;
  std::vector<std::uint16_t> all;
  TextCanvas(int w, int h)
      : width(w), height(h), pitch(w + 2 * kGuard), all(std::size_t(pitch) * (h + 2 * kGuard), kTextBack) {}
  std::uint16_t* Pixels() { return all.data() + std::size_t(kGuard) * pitch + kGuard; }
  std::uint16_t At(int x, int y) const { return all[std::size_t(y + kGuard) * pitch + x + kGuard]; }
  void Draw(const plat::Font& f, int x, int y, std::string_view text) {
    f.DrawLine(Pixels(), pitch, width, height, x, y, text, kTextInk);
  }
  bool GuardUntouched() const {
    for (int y = -kGuard; y < height + kGuard; ++y)
      for (int x = -kGuard; x < width + kGuard; ++x)
        if ((x < 0 || y < 0 || x >= width || y >= height) && At(x, y) != kTextBack) return false;
    return true;
  }
  int InkCount() const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += At(x, y) != kTextBack;
    return n;
  }
};

#define REQUIRE_FONT(f) \
  if (!(f)) GTEST_SKIP() << "no Japanese gothic face installed"

TEST(Font, FullWidthAdvancesExactlyTwiceHalfWidth) {
  for (int extra : {0, -1}) {
    auto f = Gothic(11, 600, extra);
    REQUIRE_FONT(f);
    EXPECT_EQ(f->LineWidth("あ"), 2 * f->LineWidth("a")) << extra;
    EXPECT_EQ(f->LineWidth("漢字ab"), 6 * f->ByteAdvance()) << extra;
    // The glyph after a full-width space sits exactly one half-width cell
    // further right than after a half-width space.
    TextCanvas half(80, 20), full(80, 20);
    half.Draw(*f, 0, 0, " W");
    full.Draw(*f, 0, 0, "　W");
    const int adv = f->ByteAdvance();
    ASSERT_GT(half.InkCount(), 0);
    EXPECT_EQ(half.InkCount(), full.InkCount()) << extra;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x + adv < 80; ++x) ASSERT_EQ(half.At(x, y), full.At(x + adv, y)) << extra << " " << x << "," << y;
  }
}

TEST(Font, HeightsFollowThePointSize) {
  struct Case {
    int points, charHeight;
  };
  for (const Case c : {Case{11, 15}, Case{10, 13}}) {
    ASSERT_EQ(PixelHeight(c.points), c.charHeight);
    auto f = Gothic(c.points, 0, 0);
    REQUIRE_FONT(f);
    // The character height is the em: a line is as tall as it, and every
    // glyph, descenders included, lands inside it.
    EXPECT_EQ(f->LineHeight(), c.charHeight) << c.points;
    EXPECT_GT(f->Ascent(), c.charHeight * 3 / 4) << c.points;
    EXPECT_LT(f->Ascent(), c.charHeight) << c.points;
    TextCanvas canvas(200, 3 * c.charHeight);
    canvas.Draw(*f, 0, c.charHeight, "漢字「あ」gjy_Ｗ");
    int top = canvas.height, bottom = -1;
    for (int y = 0; y < canvas.height; ++y)
      for (int x = 0; x < canvas.width; ++x)
        if (canvas.At(x, y) != kTextBack) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    EXPECT_GE(top, c.charHeight) << c.points;
    EXPECT_LT(bottom, 2 * c.charHeight) << c.points;
    // A kanji fills most of the em.
    EXPECT_GE(bottom - top + 1, c.charHeight * 3 / 4) << c.points;
  }
}

TEST(Font, DrawsOnlyGlyphPixelsInTheOneColour) {
  for (int weight : {0, 600}) {
    auto f = Gothic(11, weight, 0);
    REQUIRE_FONT(f);
    TextCanvas canvas(300, 20);
    canvas.Draw(*f, 0, 0, "魔法の剣を手に入れた！ Level 12");
    int ink = 0;
    for (std::uint16_t px : canvas.all) {
      ASSERT_TRUE(px == kTextBack || px == kTextInk) << px;
      ink += px == kTextInk;
    }
    EXPECT_GT(ink, 100);
  }
  // Emboldening adds ink.
  auto normal = Gothic(11, 0, 0), bold = Gothic(11, 600, 0);
  TextCanvas a(100, 20), b(100, 20);
  a.Draw(*normal, 0, 0, "漢字");
  b.Draw(*bold, 0, 0, "漢字");
  EXPECT_GT(b.InkCount(), a.InkCount());
}

TEST(Font, InvalidCodePage932DrawsAMark) {
  auto f = Gothic(11, 600, -1);
  REQUIRE_FONT(f);
  // A lone lead byte at the end, a lead byte with a bad trail byte, an
  // unassigned pair and an unassigned single byte.
  for (const std::string& text : {std::string("\x82"), std::string("\x82\x01", 2), std::string("\x85\x40"),
                                 std::string("\xA0"), std::string("\xFF")}) {
    TextCanvas canvas(40, 20);
    canvas.Draw(*f, 0, 0, text);
    EXPECT_GT(canvas.InkCount(), 0) << text.size();
    EXPECT_EQ(f->LineWidth(text), int(text.size()) * f->ByteAdvance());
  }
}

TEST(Font, ClipsToTheBuffer) {
  auto f = Gothic(11, 600, 0);
  REQUIRE_FONT(f);
  TextCanvas canvas(30, 10);
  const int far = std::numeric_limits<int>::max();
  for (int x : {-far, -20, -3, 5, 25, far})
    for (int y : {-far, -8, 4, far}) canvas.Draw(*f, x, y, "あいうabc\x82");
  EXPECT_TRUE(canvas.GuardUntouched());
  EXPECT_GT(canvas.InkCount(), 0);
}

// Font 0 (11 points, weight 600) text of two lines, two and three
// characters, goes on a surface of 33 pixels (the longest line in bytes
// times the point size) by two character heights: every line must fit.
TEST(Font, TwoLinesOfFontZeroFitThirtyThreePixels) {
  for (int extra : {0, -1}) {
    auto f = Gothic(11, 600, extra);
    REQUIRE_FONT(f);
    const int charHeight = PixelHeight(11);
    struct Text {
      const char* first;
      const char* second;
    };
    for (const Text t : {Text{"ab", "xyz"}, Text{"MW", "WWW"}, Text{"あい", "漢字語"}}) {
      const int bytes = int(std::string_view(t.second).size());
      const int width = bytes * 11;
      EXPECT_LE(f->LineWidth(t.first), width);
      EXPECT_LE(f->LineWidth(t.second), width);
      // Drawn at the surface's size and on a larger one, the same ink shows:
      // nothing was cut off.
      TextCanvas exact(width, 2 * charHeight), large(width + 30, 2 * charHeight + 30);
      for (TextCanvas* c : {&exact, &large}) {
        c->Draw(*f, 0, 0, t.first);
        c->Draw(*f, 0, charHeight, t.second);
      }
      EXPECT_EQ(exact.InkCount(), large.InkCount()) << t.second << " extra " << extra;
    }
    EXPECT_EQ(f->LineWidth("abc"), 3 * f->ByteAdvance());
    EXPECT_LE(f->LineWidth("abc"), 33);
  }
}

}  // namespace

#undef REQUIRE_FONT
