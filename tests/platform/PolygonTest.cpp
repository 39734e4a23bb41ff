/*
 * Draws small polygons into 16-bit pixels in memory and compares the result with coverage worked
 * out by hand. Each test sends points through ShapeCanvas, which passes the area inside its guard
 * band to plat::FillPolygon or plat::StrokePolygon and then tells drawn pixels by their difference
 * from the background. Drawings add up on a canvas, so a check of exact pixels needs a fresh one.
 */
#include "platform/Polygon.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kShapeBack = 0x0841;
constexpr std::uint16_t kShapeInk = 0xF800;

using plat::Point;

// A buffer with a guard band on every side, so writes outside show up.
struct ShapeCanvas {
  static constexpr int kGuard = 16;
  int width, height, pitch;
  std::vector<std::uint16_t> all;
  // pitch is declared before all and so is set first, as the size of all depends on it: a 20 x 20
  // canvas has 52 rows of 52.
  ShapeCanvas(int w, int h)
      : width(w), height(h), pitch(w + 2 * kGuard), all(std::size_t(pitch) * (h + 2 * kGuard), kShapeBack) {}
  std::uint16_t* Pixels() { return all.data() + std::size_t(kGuard) * pitch + kGuard; }
  // Coordinates count from the inner buffer and may run from -16 to 15 past the last pixel; adding
  // the guard first keeps the index from going negative.
  bool Set(int x, int y) const { return all[std::size_t(y + kGuard) * pitch + x + kGuard] != kShapeBack; }
  void Fill(const std::vector<Point>& p) {
    plat::FillPolygon(Pixels(), pitch, width, height, p.data(), int(p.size()), kShapeInk);
  }
  void Stroke(const std::vector<Point>& p, int pen, plat::PenJoin join = plat::PenJoin::Mitre) {
    plat::StrokePolygon(Pixels(), pitch, width, height, p.data(), int(p.size()), pen, kShapeInk, join);
  }
  // The pixels inside the buffer that differ from `expected`, as text.
  std::string Mismatches(const std::function<bool(int, int)>& expected) const {
    std::string out;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Set(x, y) != expected(x, y)) {
          out.append(std::to_string(x)).append(",").append(std::to_string(y)).append(" ");
        }
    return out;
  }
  bool GuardUntouched() const {
    for (int y = -kGuard; y < height + kGuard; ++y)
      for (int x = -kGuard; x < width + kGuard; ++x)
        if ((x < 0 || y < 0 || x >= width || y >= height) && Set(x, y)) return false;
    return true;
  }
};

TEST(Polygon, FillCoversExactlyTheInside) {
  struct Case {
    const char* name;
    std::vector<Point> points;
    std::function<bool(int, int)> inside;
  };
  // Pixels on a far edge stay out: in the triangle (7,0) is filled, but (8,0) and (4,4), where x +
  // y is 8, are not. The holed square is one point list that goes out and back along (0,0)-(3,3),
  // so that bridge cancels itself. Going left from (5,5) crosses x = 3 and x = 0, an even count,
  // hence outside.
  const Case cases[] = {
      {"rectangle: right and bottom edges left out",
       {{2, 3}, {12, 3}, {12, 9}, {2, 9}},
       [](int x, int y) { return x >= 2 && x < 12 && y >= 3 && y < 9; }},
      {"triangle",
       {{0, 0}, {8, 0}, {0, 8}},
       [](int x, int y) { return x >= 0 && y >= 0 && x + y <= 7; }},
      {"square with a hole by the alternate rule",
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}},
       [](int x, int y) { return x < 10 && y < 10 && !(x >= 3 && x < 7 && y >= 3 && y < 7); }},
      {"fewer than three points draw nothing", {{1, 1}, {10, 10}}, [](int, int) { return false; }},
  };
  for (const Case& c : cases) {
    ShapeCanvas canvas(20, 20);
    canvas.Fill(c.points);
    EXPECT_EQ(canvas.Mismatches(c.inside), "") << c.name;
    EXPECT_TRUE(canvas.GuardUntouched()) << c.name;
  }
}

TEST(Polygon, StrokeWidthEndsAndJoins) {
  using plat::PenJoin;
  struct Case {
    const char* name;
    std::vector<Point> points;
    int pen;
    PenJoin join;
    std::function<bool(int, int)> covered;
  };
  const auto square = [](int lo, int hi) {  // outline from lo to hi inclusive on both axes
    return [=](int x, int y) {
      const bool inBox = x >= lo && x <= hi && y >= lo && y <= hi;
      return inBox && (x == lo || x == hi || y == lo || y == hi);
    };
  };
  // A stroke, unlike a fill, includes its far points. With pen 2 the side at 3 takes columns 2 and
  // 3 and the side at 13 takes 12 and 13, which leaves the hole from 4 to 11.
  const Case cases[] = {
      {"pen 1 outline: every corner once, as a thin pen draws it",
       {{3, 3}, {13, 3}, {13, 13}, {3, 13}}, 1, PenJoin::Mitre, square(3, 13)},
      {"pen 3 line: one pixel either side, a round end one pixel past each point",
       {{2, 5}, {10, 5}}, 3, PenJoin::Mitre,
       [](int x, int y) { return x >= 1 && x <= 11 && y >= 4 && y <= 6; }},
      {"pen 2 outline: one pixel in, one pixel out, mitred corners filled",
       {{3, 3}, {13, 3}, {13, 13}, {3, 13}}, 2, PenJoin::Mitre,
       [](int x, int y) {
         const bool outer = x >= 2 && x <= 13 && y >= 2 && y <= 13;
         const bool hole = x >= 4 && x <= 11 && y >= 4 && y <= 11;
         return outer && !hole;
       }},
  };
  for (const Case& c : cases) {
    ShapeCanvas canvas(24, 24);
    canvas.Stroke(c.points, c.pen, c.join);
    EXPECT_EQ(canvas.Mismatches(c.covered), "") << c.name;
  }

  // Wide pens show the shape of ends and corners.
  ShapeCanvas line(24, 16);
  // Half of pen 7 is 3.5. From the end point (10,5), pixel (11,2) is about 3.2 away and inside,
  // (12,2) about 3.6 away and outside.
  line.Stroke({{2, 5}, {10, 5}}, 7);
  EXPECT_TRUE(line.Set(13, 5));   // the round end reaches a half pen width past the point...
  EXPECT_TRUE(line.Set(11, 2));
  EXPECT_FALSE(line.Set(12, 2));  // ...but not into its corners
  EXPECT_FALSE(line.Set(13, 2));
  EXPECT_FALSE(line.Set(13, 8));

  const std::vector<Point> box{{5, 5}, {15, 5}, {15, 15}, {5, 15}};
  ShapeCanvas mitre(24, 24), round(24, 24);
  // Pixel (18,2) is 3 past the corner (15,5) on both axes, about 4.2 away, so it separates the two
  // joins; (16,2), about 3.2 away, belongs to the round one too.
  mitre.Stroke(box, 7, PenJoin::Mitre);
  round.Stroke(box, 7, PenJoin::Round);
  EXPECT_TRUE(mitre.Set(18, 2));  // the mitred corner is square
  EXPECT_FALSE(round.Set(18, 2)); // the round join cuts it off
  EXPECT_TRUE(round.Set(16, 2));
}

TEST(Polygon, SharpTurnsAreCutAtTheMitreLimit) {
  // A spike of about 2 degrees: its mitre would reach far past the limit.
  ShapeCanvas canvas(200, 40);
  // Uncut, the mitre would run well over 100 pixels past x = 100, so the canvas is wide enough to
  // show it. The final check keeps an empty canvas from passing.
  canvas.Stroke({{10, 20}, {100, 18}, {10, 22}}, 4);
  for (int x = 110; x < 200; ++x)
    for (int y = 0; y < 40; ++y) ASSERT_FALSE(canvas.Set(x, y)) << x << "," << y;
  EXPECT_TRUE(canvas.Set(99, 18));
}

TEST(Polygon, ClipsAtTheBufferEdges) {
  // Fits an int, but the span from -big to big is 4000000000, more than a signed 32-bit value
  // holds, so edge arithmetic has to be wider.
  const int big = 2000000000;
  const std::vector<std::vector<Point>> shapes = {
      {{-5, -5}, {30, -3}, {25, 30}, {-8, 20}},
      {{-big, -big}, {big, -big}, {big, big}, {-big, big}},
      {{-big, 5}, {big, 6}},
      {{5, -big}, {big, big}, {-big, big / 2}},
  };
  for (const auto& shape : shapes) {
    ShapeCanvas canvas(20, 12);
    canvas.Fill(shape);
    canvas.Stroke(shape, 5);
    canvas.Stroke(shape, 3, plat::PenJoin::Round);
    EXPECT_TRUE(canvas.GuardUntouched());
  }
  // A shape over the whole buffer fills every pixel of it.
  ShapeCanvas canvas(20, 12);
  canvas.Fill({{-5, -5}, {30, -5}, {30, 30}, {-5, 30}});
  EXPECT_EQ(canvas.Mismatches([](int, int) { return true; }), "");
  EXPECT_TRUE(canvas.GuardUntouched());
}

}  // namespace
