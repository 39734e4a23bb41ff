// The render draws a frame a band of rows at a time; the picture must be the
// one that drawing every node whole, in priority order, gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/display/DisplayTestKit.h"

using namespace testkit;

namespace {

struct Placed {
  int cell, x, y;
  bool mirrored;
};

// Draws the nodes whole, from the last (bottom) to the first, as blits of
// their cells onto a surface of the frame's size.
std::vector<std::uint16_t> DrawnWhole(Screen& screen, const std::vector<Placed>& placed) {
  Surface expected;
  EXPECT_TRUE(CreateOffscreenSurface(expected, screen.width, screen.height));
  DisplayError err;
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    const CellRecord& c = screen.cells[it->cell];
    const Surface& image = screen.bitmaps.at(c.bitmap);
    const Rect r{c.left, c.top, c.right, c.bottom};
    const Rect to{it->x, it->y, it->x + r.Width(), it->y + r.Height()};
    EXPECT_TRUE(StretchBlit(expected, to, image, r, c.keyed, it->mirrored ? BlitMirror : 0, err, StepBlitScreen));
  }
  std::vector<std::uint16_t> pixels;
  for (int y = 0; y < expected.height; ++y) pixels.insert(pixels.end(), expected.Row(y), expected.Row(y) + expected.width);
  return pixels;
}

TEST(DisplayBands, BandedFrameEqualsEveryNodeDrawnWholeInOrder) {
  TestDisplay d;
  // First in the list covers the rest. Nodes straddle band edges at every
  // offset, hang off each side of the frame, overlap each other (keyed and
  // opaque), and one is mirrored (a blit that is not a plain copy).
  std::vector<Placed> placed;
  for (int i = 0; i < 40; ++i) {
    const int cells[] = {CellBall, CellChecker, CellGradient, CellStrip + i % 8};
    placed.push_back({cells[i % 4], (i * 97) % 1100 - 40, (i * 29) % 800 - 20, false});
  }
  placed.push_back({CellGradient, 300, 30, true});
  placed.push_back({CellBall, 1010, 760, false});
  placed.push_back({CellBall, -20, -25, false});
  placed.push_back({CellBackdrop, 0, 0, false});
  std::uint32_t priority = 1;
  for (const Placed& p : placed) {
    SpriteNode& n = d.NewNode();
    SetNodeCell(d.screen, n, p.cell);
    SetNodePos(n, p.x, p.y);
    if (p.mirrored) SetNodeMirror(n);
    SetNodePriority(d.screen, n, priority++);
  }
  ASSERT_EQ(d.Frame(), 1);
  std::vector<std::uint16_t> frame;
  for (int y = 0; y < d.Target().height; ++y)
    frame.insert(frame.end(), d.Target().Row(y), d.Target().Row(y) + d.Target().width);
  const std::vector<std::uint16_t> expected = DrawnWhole(d.screen, placed);
  ASSERT_EQ(frame.size(), expected.size());
  for (std::size_t i = 0; i < frame.size(); ++i)
    ASSERT_EQ(frame[i], expected[i]) << "at (" << i % 1024 << ", " << i / 1024 << ")";
}

}  // namespace
