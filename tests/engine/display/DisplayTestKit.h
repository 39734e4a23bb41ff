#pragma once
// A small world for display tests: bitmaps written into a temporary game
// folder, a cell table of the tests' own over them, and a started Screen.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Screen.h"
#include "support/Bmp24.h"
#include "support/TempFolder.h"

namespace testkit {

// Cells of the test table.
enum : int {
  CellStrip = 0,     // 0-7: 16 x 16 cells of solid colours StripColor(i)
  CellGradient = 8,  // 64 x 64, every pixel different and non-black
  CellBackdrop = 9,  // 1024 x 768, opaque
  CellBall = 10,     // 32 x 32, a ball on black, keyed
  CellChecker = 11,  // 32 x 32, a checkerboard, keyed by its key pixel (0, 0)
  CellMissing = 12,  // its bitmap file does not exist
  CellOutside = 13,  // a rectangle reaching past its bitmap
  CellTestCount = 14
};
enum : int { BitmapStrip, BitmapGradient, BitmapBackdrop, BitmapParts, BitmapMissing, BitmapTestCount };

std::uint16_t StripColor(int i);
// The gradient cell's pixel at (x, y).
std::uint16_t GradientPixel(int x, int y);
// The pixels of the frame on screen (the primary surface).
std::vector<std::uint16_t> PresentedPixels(const Screen& screen);


struct TestDisplay {
  TestDisplay();
  ~TestDisplay();
  TempFolder folder;
  std::vector<CellRecord> cells;
  std::vector<const char*> names;
  Screen screen;

  SpriteNode& NewNode();
  // Renders (and presents) one frame; returns the render result.
  int Frame();
  // The composed picture (work surface, or the back buffer before present).
  const Surface& Target() { return DrawTarget(screen); }
  std::uint16_t At(int x, int y) { return Target().Row(y)[x]; }
};

}  // namespace testkit
