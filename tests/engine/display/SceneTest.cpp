#include <gtest/gtest.h>

#include <filesystem>

#include "engine/display/DisplayTestKit.h"

using namespace testkit;

namespace {

// Pixels of the target that differ from black, and their bounding box.
struct Painted {
  int count = 0;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};
Painted PaintedArea(const Surface& s) {
  Painted p;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.Row(y)[x] != 0) {
        ++p.count;
        p.left = std::min(p.left, x);
        p.top = std::min(p.top, y);
        p.right = std::max(p.right, x + 1);
        p.bottom = std::max(p.bottom, y + 1);
      }
  return p;
}

TEST(DisplayScene, ClippedFastBlitCutsAtEveryEdge) {
  TestDisplay d;
  struct Case {
    int x, y;
    int width, height;  // pixels drawn
    int srcX, srcY;     // source pixel at the first drawn pixel
  } cases[] = {
      {1000, 740, 24, 28, 0, 0},  // past the right and bottom edges
      {-10, 0, 54, 64, 10, 0},    // negative x cuts the left columns
      {0, -20, 64, 44, 0, 20},    // negative y cuts the top rows
      {-63, -63, 1, 1, 63, 63},
      {-64, 100, 0, 0, 0, 0},     // wholly off screen: nothing, and success
      {1024, 100, 0, 0, 0, 0},
      {100, 768, 0, 0, 0, 0},
  };
  ASSERT_EQ(LoadBitmapById(d.screen, BitmapGradient), 1);
  Surface& cell = d.screen.bitmaps.at(BitmapGradient);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "at " << c.x << ", " << c.y);
    FillWork(d.screen, 0);
    const Rect whole{0, 0, 64, 64};
    ASSERT_EQ(FastBlitClipped(d.screen, cell, c.x, c.y, &whole, 1), 1);
    const Painted p = PaintedArea(d.Target());
    EXPECT_EQ(p.count, c.width * c.height);
    if (c.width == 0) continue;
    EXPECT_EQ(p.left, std::max(c.x, 0));
    EXPECT_EQ(p.top, std::max(c.y, 0));
    EXPECT_EQ(d.At(p.left, p.top), GradientPixel(c.srcX, c.srcY));
  }
}

TEST(DisplayScene, SmallerPriorityIsOnTopAndTheLastGivenWinsATie) {
  TestDisplay d;
  SpriteNode& a = d.NewNode();
  SpriteNode& b = d.NewNode();
  SpriteNode& c = d.NewNode();
  for (SpriteNode* n : {&a, &b, &c}) SetNodePos(*n, 0, 0);
  SetNodeCell(d.screen, a, CellStrip + 0);
  SetNodeCell(d.screen, b, CellStrip + 1);
  SetNodeCell(d.screen, c, CellStrip + 2);
  SetNodePriority(d.screen, a, 10);
  SetNodePriority(d.screen, b, 20);
  SetNodePriority(d.screen, c, 30);
  d.Frame();
  EXPECT_EQ(d.At(4, 4), StripColor(0));
  SetNodePriority(d.screen, c, 10);  // ties with a, given last: on top
  d.Frame();
  EXPECT_EQ(d.At(4, 4), StripColor(2));
  // A node without a priority draws under everything.
  SpriteNode& fresh = d.NewNode();
  SetNodeCell(d.screen, fresh, CellStrip + 5);
  d.Frame();
  EXPECT_EQ(d.At(4, 4), StripColor(2));
}

// The cell a node draws in each of the first frames, told by its colour.
std::vector<int> DrawnCells(TestDisplay& d, SpriteNode& node, int frames) {
  std::vector<int> seen;
  for (int f = 0; f < frames; ++f) {
    d.Frame();
    int cell = -1;
    for (int i = 0; i < 8; ++i)
      if (d.At(node.x + 4, node.y + 4) == StripColor(i)) cell = i;
    seen.push_back(cell);
  }
  return seen;
}

TEST(DisplayScene, AnimationModes) {
  struct Case {
    int mode, frames, delay, start;
    std::vector<int> drawn;
  } cases[] = {
      {1, 3, 1, -1, {0, 1, 2, 2, 2}},        // once
      {1, 1, 1, -1, {0, 0, 0}},              // once, one frame: shows its cell and stays
      {2, 3, 1, -1, {0, 1, 2, 1, 0, 1}},     // ping-pong
      {2, 1, 1, -1, {0, 0, 0}},              // ping-pong of one frame stays on it
      {3, 3, 1, -1, {0, 1, 2, 0, 1}},        // loop
      {3, 4, 1, 2, {2, 3, 0, 1}},            // loop from a given frame
      {3, 3, 1, 7, {0, 1, 2}},               // a start past the end starts at 0
      {3, 2, 2, -1, {0, 0, 1, 1, 0, 0}},     // each cell for `delay` frames
      {3, 2, 0, -1, {0, 1, 0, 1}},           // delay 0 steps every frame
      {4, 3, 1, -1, {2, 1, 0, 0}},           // reverse once, from the last frame
      {5, 3, 1, -1, {2, 1, 0, 1, 2, 1}},     // ping-pong from the last frame
      {6, 3, 1, -1, {2, 1, 0, 2, 1}},        // reverse loop
      {6, 1, 1, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << ", " << c.frames << " frames, delay " << c.delay
                                      << ", start " << c.start);
    TestDisplay d;
    SpriteNode& n = d.NewNode();
    SetNodeCell(d.screen, n, CellStrip);
    EXPECT_EQ(StartNodeAnimation(d.screen, n, c.frames, c.delay, c.mode, 0, c.start), c.frames);
    EXPECT_EQ(DrawnCells(d, n, static_cast<int>(c.drawn.size())), c.drawn);
  }
}

TEST(DisplayScene, AnimationKeepsRunningAndSyncKeysRunInStep) {
  TestDisplay d;
  SpriteNode& a = d.NewNode();
  SpriteNode& b = d.NewNode();
  SpriteNode& c = d.NewNode();
  SetNodePos(b, 100, 0);
  SetNodePos(c, 200, 0);
  for (SpriteNode* n : {&a, &b, &c}) SetNodeCell(d.screen, *n, CellStrip);
  StartNodeAnimation(d.screen, a, 5, 1, 3, 7, -1);
  DrawnCells(d, a, 2);
  // Set later with the same first cell and key: joins a's step; without the
  // key it starts from its first frame.
  StartNodeAnimation(d.screen, b, 5, 1, 3, 7, -1);
  StartNodeAnimation(d.screen, c, 5, 1, 3, 0, -1);
  for (int f = 0; f < 6; ++f) {
    d.Frame();
    EXPECT_EQ(d.At(104, 4), d.At(4, 4)) << "frame " << f;
    EXPECT_NE(d.At(204, 4), d.At(4, 4)) << "frame " << f;
  }
  // Setting the shown cell again, or starting the same mode again, changes nothing.
  const int index = a.frameIndex;
  SetNodeCell(d.screen, a, CellStrip);
  EXPECT_EQ(StartNodeAnimation(d.screen, a, 5, 1, 3, 7, 0), 5);
  EXPECT_EQ(a.animOn, 1);
  EXPECT_EQ(a.frameIndex, index);
  // An animation never runs past the table.
  SpriteNode& last = d.NewNode();
  SetNodeCell(d.screen, last, CellTestCount - 2);
  EXPECT_EQ(StartNodeAnimation(d.screen, last, 10, 1, 3, 0, -1), 2);
}

TEST(DisplayScene, BitmapCacheHoldsExactlyTheBitmapsInUse) {
  TestDisplay d;
  SpriteNode& a = d.NewNode();
  SpriteNode& b = d.NewNode();
  SetNodeCell(d.screen, a, CellStrip + 1);
  d.Frame();
  ASSERT_EQ(d.screen.cachedBitmaps, 1);
  const std::uint16_t* pixels = d.screen.bitmaps.at(BitmapStrip).pixels.get();
  // The file goes away: what is in use must never be read again.
  std::filesystem::remove(d.folder.Path() / "GRAPHIC/TEST/STRIP.BMP");
  SetNodeCell(d.screen, a, CellStrip + 2);
  SetNodeCell(d.screen, b, CellStrip + 3);
  SetNodePos(b, 50, 0);
  StartNodeAnimation(d.screen, b, 3, 1, 3, 0, -1);
  for (int f = 0; f < 3; ++f) d.Frame();
  EXPECT_EQ(d.screen.bitmaps.at(BitmapStrip).pixels.get(), pixels);
  EXPECT_EQ(d.At(4, 4), StripColor(2));
  // Still in use by b after a's image is cleared; gone after b's is too.
  ClearNodeImage(d.screen, a);
  d.Frame();
  EXPECT_EQ(d.screen.cachedBitmaps, 1);
  EXPECT_EQ(d.At(4, 4), 0);
  ClearNodeImage(d.screen, b);
  d.Frame();
  EXPECT_EQ(d.screen.cachedBitmaps, 0);
  EXPECT_TRUE(d.screen.bitmaps.empty());
  // Kept aside, within the budget: shown again soon after (a screen opened
  // again), the picture comes back without its file being read.
  EXPECT_EQ(d.screen.kept.count(BitmapStrip), 1u);
  SetNodeCell(d.screen, a, CellStrip + 1);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.At(4, 4), StripColor(1));
  EXPECT_EQ(d.screen.bitmaps.at(BitmapStrip).pixels.get(), pixels);
  EXPECT_TRUE(d.screen.kept.empty());
  // Beyond the budget it is really unloaded: with the file gone the cell
  // can no longer be shown.
  d.screen.keptBudget = 0;
  ClearNodeImage(d.screen, a);
  d.Frame();
  EXPECT_TRUE(d.screen.bitmaps.empty());
  EXPECT_TRUE(d.screen.kept.empty());
  SetNodeCell(d.screen, a, CellStrip + 1);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.At(4, 4), 0);
  // Removing the last node of a bitmap unloads it too.
  SetNodeCell(d.screen, b, CellGradient);
  d.Frame();
  EXPECT_EQ(d.screen.bitmaps.count(BitmapGradient), 1u);
  RemoveSpriteNode(d.screen, b.listNode);
  d.Frame();
  EXPECT_EQ(d.screen.bitmaps.count(BitmapGradient), 0u);
}

// The pictures kept after the scene let them go stay within their budget,
// the oldest going first, and a display that is lost drops them all (they
// would be lost surfaces).
TEST(DisplayScene, KeptPicturesStayWithinTheirBudget) {
  TestDisplay d;
  SpriteNode& a = d.NewNode();
  SetNodeCell(d.screen, a, CellGradient);
  d.Frame();
  SetNodeCell(d.screen, a, CellStrip);
  d.Frame();
  const std::size_t gradientBytes = d.screen.kept.at(BitmapGradient).pitch *
                                    static_cast<std::size_t>(d.screen.kept.at(BitmapGradient).height) * 2;
  EXPECT_EQ(d.screen.keptBytes, gradientBytes);
  // Room for the gradient alone: keeping the strip drops the older gradient.
  d.screen.keptBudget = std::max<std::size_t>(gradientBytes, d.screen.bitmaps.at(BitmapStrip).pitch *
                                                                 static_cast<std::size_t>(d.screen.bitmaps.at(BitmapStrip).height) * 2);
  ClearNodeImage(d.screen, a);
  d.Frame();
  EXPECT_EQ(d.screen.kept.count(BitmapStrip), 1u);
  EXPECT_EQ(d.screen.kept.count(BitmapGradient), 0u);
  EXPECT_LE(d.screen.keptBytes, d.screen.keptBudget);
  LoseScreenSurfaces(d.screen);
  EXPECT_TRUE(d.screen.kept.empty());
  EXPECT_EQ(d.screen.keptBytes, 0u);
}

TEST(DisplayScene, BadCellsAndBitmapsLeaveSpritesUndrawn) {
  TestDisplay d;
  d.folder.Write("GRAPHIC/TEST/MISSING.BMP", "BM not really a picture");
  SpriteNode& bad = d.NewNode();
  SetNodeCell(d.screen, bad, CellMissing);
  SpriteNode& outside = d.NewNode();
  SetNodeCell(d.screen, outside, d.screen.cellCount);  // refused: not in the table
  EXPECT_EQ(outside.imageState, 255);
  SetNodeCell(d.screen, outside, -1);
  EXPECT_EQ(outside.imageState, 255);
  SpriteNode& past = d.NewNode();
  SetNodeCell(d.screen, past, CellOutside);  // reaches past its bitmap: cut at the bitmap's edge
  SetNodePos(past, 0, 100);
  SpriteNode& good = d.NewNode();
  SetNodeCell(d.screen, good, CellStrip + 3);
  SetNodePos(good, 300, 300);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.At(304, 304), StripColor(3));
  EXPECT_EQ(d.At(4, 104), StripColor(7));
  EXPECT_EQ(d.At(10, 104), 0);
  EXPECT_EQ(d.screen.bitmaps.count(BitmapMissing), 0u);
  // Mirrored, the same cut cell shows its part at the right and ends no frame.
  SetNodeMirror(past);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.At(79 - 4, 104), StripColor(7));
  EXPECT_EQ(d.At(4, 104), 0);
  EXPECT_EQ(d.At(304, 304), StripColor(3));
}

TEST(DisplayScene, CompositeMirrorAndWipe) {
  TestDisplay d;
  // Composite: the ball over the checkerboard. The image is filled with the
  // first part's key colour (the checker's green), and each part is keyed by
  // its own key pixel.
  SpriteNode& comp = d.NewNode();
  const SpritePart parts[] = {{CellChecker, 0, 0}, {CellBall, 16, 0}};
  SetNodeParts(d.screen, comp, 48, 32, 2, parts);
  EXPECT_LT(comp.bitmapId, 0);
  d.Frame();
  const std::uint16_t green = Pack565(0, 255, 0);
  const std::uint16_t blue = Pack565(0x20, 0x40, 0xFF);
  EXPECT_EQ(d.At(0, 0), green);   // the fill under the checker's keyed squares
  EXPECT_EQ(d.At(4, 0), blue);    // its other squares
  EXPECT_EQ(d.At(40, 2), green);  // beside the ball, past the checker: the fill
  EXPECT_NE(d.At(32, 16), 0);     // the ball's middle
  EXPECT_NE(d.At(32, 16), green);
  // The part bitmaps were only needed to build it.
  EXPECT_EQ(d.screen.bitmaps.count(BitmapParts), 0u);
  EXPECT_EQ(d.screen.bitmaps.count(comp.bitmapId), 1u);

  // A new composite gets a new id; the old image is released.
  const int oldId = comp.bitmapId;
  SetNodeParts(d.screen, comp, 32, 32, 1, parts);
  EXPECT_NE(comp.bitmapId, oldId);
  d.Frame();
  EXPECT_EQ(d.screen.bitmaps.count(oldId), 0u);

  // Mirror: the gradient's right column shows at the left, partly off screen too.
  SpriteNode& m = d.NewNode();
  SetNodeCell(d.screen, m, CellGradient);
  SetNodePos(m, 100, 100);
  SetNodeMirror(m);
  SetNodePriority(d.screen, m, 1);
  d.Frame();
  EXPECT_EQ(d.At(100, 100), GradientPixel(63, 0));
  EXPECT_EQ(d.At(163, 163), GradientPixel(0, 63));
  SetNodePos(m, 1000, 100);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(d.At(1023, 100), GradientPixel(40, 0));

  // Wipe of speed 4 over 64 rows: 0, 4, 8, ... 60 rows, then the whole cell.
  SpriteNode& w = d.NewNode();
  SetNodeCell(d.screen, w, CellGradient);
  SetNodePos(w, 500, 500);
  StartNodeWipe(w, 4);
  for (int f = 0; f < 16; ++f) {
    d.Frame();
    int rows = 0;
    while (rows < 64 && d.At(510, 500 + rows) != 0) ++rows;
    EXPECT_EQ(rows, f * 4) << "frame " << f;
    EXPECT_EQ(IsNodeWiping(w), 1);
  }
  d.Frame();
  EXPECT_EQ(IsNodeWiping(w), 0);
  EXPECT_EQ(d.At(510, 563), GradientPixel(10, 63));
}

}  // namespace
