#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/display/DisplayTestKit.h"
#include "edition/Edition.h"
#include "engine/text/FontTable.h"
#include "engine/text/TextStore.h"

using namespace testkit;

namespace {

// A stand-in face: every byte is an 8-pixel cell with a 2-pixel bar at its
// left, as tall as the line.
class BarFont final : public plat::Font {
 public:
  explicit BarFont(int height) : height_(height) {}
  int LineHeight() const override { return height_; }
  int Ascent() const override { return height_ - 2; }
  int LineWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 8; }
  void DrawLine(std::uint16_t* pixels, int pitch, int width, int height, int x, int y, std::string_view text,
                std::uint16_t color) const override {
    for (std::size_t i = 0; i < text.size(); ++i)
      for (int yy = y; yy < std::min(y + height_, height); ++yy)
        for (int xx = x + static_cast<int>(i) * 8; xx < x + static_cast<int>(i) * 8 + 2 && xx < width; ++xx)
          pixels[static_cast<std::size_t>(yy) * pitch + xx] = color;
  }

 private:
  int height_;
};

struct WithFonts {
  WithFonts() {
    for (int f = 0; f < FontCount; ++f) AddFontEntry(f, 0, std::make_unique<BarFont>(FontPixelHeight(FontTable[f].points)));
  }
  ~WithFonts() { FreeFonts(); }
};

TEST(DisplayText, SurfaceSizeReuseAndColours) {
  WithFonts fonts;
  TestDisplay d;
  SpriteNode& n = d.NewNode();
  EXPECT_EQ(FontPixelHeight(11), 15);
  EXPECT_EQ(FontPixelHeight(72), 96);

  // Two lines of two and three bytes in font 0: 3 x 11 wide, two lines high.
  SetNodeText(d.screen, n, 0, "ab\r\ncde", 7);
  SetNodeTextPos(n, 10, 20);
  d.Frame();
  ASSERT_TRUE(n.text.surface);
  EXPECT_EQ(n.text.surface->surface.width, 33);
  EXPECT_EQ(n.text.surface->surface.height, 2 * 15);
  EXPECT_EQ(d.At(10, 20), 0xFFFF);  // white bar of 'a'
  EXPECT_EQ(d.At(12, 20), 0);       // keyed ground
  EXPECT_EQ(d.At(26, 35), 0xFFFF);  // 'e' on the second line

  // The same text again keeps its surface; one byte changed makes a new one.
  const PartSurface* kept = n.text.surface.get();
  SetNodeText(d.screen, n, 0, "ab\r\ncde", 7);
  d.Frame();
  EXPECT_EQ(n.text.surface.get(), kept);
  EXPECT_TRUE(d.screen.pendingText.empty());
  SetNodeText(d.screen, n, 0, "ab\r\ncdf", 7);
  EXPECT_FALSE(n.text.surface);
  d.Frame();
  ASSERT_TRUE(n.text.surface);
  // Another font of the same bytes is another text too.
  SetNodeText(d.screen, n, 1, "ab\r\ncdf", 7);
  d.Frame();
  EXPECT_EQ(d.At(10, 20), Pack565(255, 0, 0));

  // Opaque font 3: blue behind the characters, keyed black beyond the line.
  SetNodeText(d.screen, n, 3, "xy\r\nlonger", 10);
  d.Frame();
  EXPECT_EQ(d.At(10 + 4, 20), Pack565(0, 0, 255));
  EXPECT_EQ(d.At(10 + 20, 20), 0);       // past "xy"
  EXPECT_EQ(d.At(10 + 20, 20 + 15), Pack565(0, 0, 255));

  // Near-black font 7 is drawn on a light ground keyed by its own colour.
  SetNodeText(d.screen, n, 7, "q", 1);
  d.Frame();
  EXPECT_EQ(n.text.surface->surface.colorKey, 0xFBFBu);
  EXPECT_EQ(d.At(10, 20), Pack565(4, 4, 4));
  EXPECT_EQ(d.At(13, 20), 0);

  // Cleared text draws nothing and leaves no surface.
  ClearNodeText(d.screen, n);
  d.Frame();
  EXPECT_FALSE(n.text.surface);
  EXPECT_EQ(d.At(10, 20), 0);
}

TEST(DisplayPolygon, NormalisedAndDrawnOnceUntilChanged) {
  TestDisplay d;
  SpriteNode& n = d.NewNode();
  const plat::Point square[] = {{110, 200}, {150, 200}, {150, 230}, {110, 230}};
  SetNodePolygon(d.screen, n, 6, square, 4);  // pen 2: points move in by 1
  EXPECT_EQ(n.polygon.x, 110);
  EXPECT_EQ(n.polygon.y, 200);
  EXPECT_EQ(n.polygon.points[0].x, 1);
  EXPECT_EQ(n.polygon.points[2].x, 41);
  EXPECT_EQ(n.polygon.points[2].y, 31);
  d.Frame();
  ASSERT_TRUE(n.polygon.surface);
  EXPECT_EQ(n.polygon.surface->surface.width, 43);
  EXPECT_EQ(n.polygon.surface->surface.height, 33);
  EXPECT_EQ(n.polygon.surface->keyed, 0);
  const PartSurface* kept = n.polygon.surface.get();
  SetNodePolygon(d.screen, n, 6, square, 4);
  EXPECT_EQ(n.polygon.surface.get(), kept);
  SetNodePolygon(d.screen, n, 5, square, 4);
  EXPECT_EQ(n.polygon.x, 110);
  EXPECT_EQ(n.polygon.points[0].x, 1);  // pen 1: (1 + 1) / 2
  EXPECT_FALSE(n.polygon.surface);
  // Bad input is refused.
  SetNodePolygon(d.screen, n, 8, square, 4);
  SetNodePolygon(d.screen, n, 0, square, 0);
  EXPECT_EQ(n.polygon.style, 5);
}

TEST(DisplayRestore, LostTextAndPolygonSurfacesAreRemade) {
  WithFonts fonts;
  TestDisplay d;
  SpriteNode& back = d.NewNode();
  SetNodeCell(d.screen, back, CellBackdrop);
  SetNodePriority(d.screen, back, 100);
  SpriteNode& n = d.NewNode();
  SetNodePriority(d.screen, n, 1);
  SetNodeText(d.screen, n, 0, "abc", 3);
  SetNodeTextPos(n, 300, 300);
  const plat::Point box[] = {{100, 100}, {140, 100}, {140, 130}, {100, 130}};
  SetNodePolygon(d.screen, n, 6, box, 4);  // an opaque style: its ground shows
  ASSERT_EQ(d.Frame(), 1);
  const std::uint16_t text = d.At(300, 300);
  const std::uint16_t polygon = d.At(120, 110);
  ASSERT_EQ(text, 0xFFFF);
  ASSERT_NE(polygon, d.At(200, 200));

  LoseSurface(n.text.surface->surface);
  LoseSurface(n.polygon.surface->surface);
  FillWork(d.screen, 0x1234);
  if constexpr (HasSurfaceRecovery) {
    EXPECT_EQ(d.Frame(), 1);
    EXPECT_EQ(d.At(300, 300), text);
    EXPECT_EQ(d.At(120, 110), polygon);
    EXPECT_EQ(IsSurfaceLost(n.text.surface->surface), 0);
    EXPECT_EQ(IsSurfaceLost(n.polygon.surface->surface), 0);
  } else {
    // No recovery in this edition: the blit fails and ends the frame's render.
    EXPECT_EQ(d.Frame(), 0);
    EXPECT_EQ(d.screen.error.step, StepFastBlitWork);
    EXPECT_EQ(d.screen.error.result, ResultSurfaceLost);
  }
}

TEST(DisplayText, WrapTextAndTextStore) {
  struct Case {
    const char* in;
    int width;
    const char* out;
  } cases[] = {
      {"ABCDEFGH", 4, "ABCD\r\nEFGH\r\n"},
      {"ABCD\r\n", 4, "ABCD\r\n"},
      {"ABCD\r\nEF", 4, "ABCD\r\nEF"},
      {"AB\r\nCDEFG", 4, "AB\r\nCDEF\r\nG"},
      {"", 4, ""},
      {"ABC", 0, "ABC"},
  };
  for (const Case& c : cases) {
    char* text = new char[std::strlen(c.in) + 1];
    std::strcpy(text, c.in);
    WrapText(&text, c.width);
    EXPECT_STREQ(text, c.out) << c.in;
    delete[] text;
  }

  PtrListNode* a = AddStoredText(5, "hello", 5, 1, 2);
  PtrListNode* b = AddStoredText(6, "x", 1, 3, 4);
  ASSERT_NE(a, nullptr);
  const auto* entry = static_cast<const StoredText*>(a->item);
  EXPECT_EQ(entry->countPlusOne, 6);
  EXPECT_STREQ(entry->bytes, "hello");
  EXPECT_EQ(TextStore().count, 2);
  RemoveStoredText(a);
  RemoveStoredText(a);  // no longer in the store: ignored
  EXPECT_EQ(TextStore().count, 1);
  (void)b;
  ClearTextStore();
  EXPECT_EQ(TextStore().count, 0);
}

}  // namespace

namespace {

TEST(DisplayText, SystemFacesAdvanceFullWidthTwiceHalfWidth) {
  for (int f = 0; f < FontCount; ++f) ASSERT_EQ(CreateFontEntry(f, -1), 1);
  for (int f : {0, 5, 13}) {
    const FontEntry* entry = FindFontEntry(f);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->font) << "font " << f << " found no face";
    const int half = entry->font->LineWidth("a");
    EXPECT_GT(half, 0);
    EXPECT_EQ(entry->font->LineWidth("全"), 2 * half) << "font " << f;
    EXPECT_EQ(entry->font->LineWidth("全角ab"), 6 * half) << "font " << f;
  }
  // Drawn through a text part: the second full-width character starts two
  // half-width advances after the first.
  TestDisplay d;
  SpriteNode& n = d.NewNode();
  SetNodeText(d.screen, n, 0, "ーー", 4);
  d.Frame();
  ASSERT_TRUE(n.text.surface);
  const Surface& s = n.text.surface->surface;
  EXPECT_EQ(s.width, 4 * 11);
  const int advance = 2 * FindFontEntry(0)->font->LineWidth("a");
  int first = -1;
  for (int x = 0; x < s.width && first < 0; ++x)
    for (int y = 0; y < s.height; ++y)
      if (s.Row(y)[x] == 0xFFFF) {
        first = x;
        break;
      }
  ASSERT_GE(first, 0);
  for (int y = 0; y < s.height; ++y) EXPECT_EQ(s.Row(y)[first], s.Row(y)[first + advance]) << "row " << y;
  FreeFonts();
}

}  // namespace
