#pragma once
// 16-bit 5-6-5 pixel surfaces of our own: the display's primary surface,
// back buffer and work surface, and the off-screen surfaces of cached
// bitmaps, composite images, texts, polygons, movies and fades.
//
// A surface can be lost, as video memory is lost when another program takes
// the display: every operation on a lost surface then fails with
// ResultSurfaceLost until it is restored. Failures never throw: each
// operation returns 1 or 0 and records the failing step in the error record
// of its owner.

#include <cstdint>
#include <memory>

#include "engine/common/Dib.h"

// Step codes of the display's error records.
enum DisplayStep : int {
  StepCreate = 200,          // device, off-screen surface, bitmap copy, movie frame
  StepSetMode = 202,         // cooperative level, display mode, colour key
  StepRestoreMode = 203,
  StepSurfaceBlit = 204,     // fast blit between off-screen surfaces
  StepCreateScreen = 205,    // primary, back buffer, work surface; fill of a surface
  StepSurfaceDc = 206,
  StepSurfaceDcRelease = 207,
  StepBlitScreen = 208,      // blit onto the back buffer or the work surface
  StepFastBlitWork = 210,
  StepFlip = 211,
  StepFillWork = 213,
  StepScreenDc = 214,
  StepPrimaryDcRelease = 215,
  StepBackDc = 216,
  StepTargetDcRelease = 217,
};

// Result codes kept beside the step code.
enum DisplayResult : int {
  ResultOk = 0,
  ResultSurfaceLost = 1,
  ResultNoSurface = 2,
  ResultOutOfMemory = 3,
  ResultInvalidSize = 4,
};

struct DisplayError {
  int flag = 0;
  int result = 0;
  int step = 0;
  void Set(int resultCode, int stepCode) {
    flag = 1;
    result = resultCode;
    step = stepCode;
  }
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// Largest side of any surface; the screen is 1024 x 768.
inline constexpr int SurfaceMaxSide = 8192;

// Rows [top, bottom) of a destination surface. A fill or blit given a band
// changes only the destination rows inside it, exactly as the whole
// operation would change them: each destination pixel depends only on the
// source and on its own former value, so drawing a sequence of operations
// band by band, in the same order in every band, gives the same pixels as
// drawing each operation whole.
struct RowBand {
  int top = 0;
  int bottom = SurfaceMaxSide;
};

// Blit effect: mirror left to right.
inline constexpr int BlitMirror = 2;

struct Surface {
  std::unique_ptr<std::uint16_t[]> pixels;  // null when released
  int width = 0;
  int height = 0;
  int pitch = 0;  // in pixels
  int bitsPerPixel = 0;
  std::uint32_t colorKey = 0;
  int keySet = 0;
  std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
  int lost = 0;
  DisplayError error;

  bool Exists() const { return pixels != nullptr; }
  std::uint16_t* Row(int y) { return pixels.get() + static_cast<std::size_t>(y) * pitch; }
  const std::uint16_t* Row(int y) const { return pixels.get() + static_cast<std::size_t>(y) * pitch; }
};

// Creates (or re-creates) the surface; key set flag 0. Returns 1, or 0 with
// step 200 (or `failStep` when given) in the surface's error record.
int CreateOffscreenSurface(Surface& s, int width, int height, int failStep = StepCreate);
void ReleaseSurface(Surface& s);
// Re-creates a lost surface at its size, fills it with its colour key and
// keeps the key; the caller redraws the content.
int RestoreSurface(Surface& s);
int IsSurfaceLost(const Surface& s);
// Marks the surface lost (the display was taken away).
void LoseSurface(Surface& s);

int SetSurfaceKeyBlack(Surface& s);
int SetSurfaceKeyFromPixel(Surface& s, int x, int y);
int SurfaceFill(Surface& s, std::uint32_t pixel, int failStep = StepCreateScreen, RowBand band = {});
// Draws a movie frame at the surface's top-left corner, clipped.
int DrawDibToSurface(Surface& s, const DibImage& dib);

// "Device context": direct access to the pixels for text and polygon drawing.
// Fails (step 206) on a lost or released surface.
int LockSurface(Surface& s);

// Fast blit of `src` (its rectangle `srcRect`, or the whole surface when
// null) to (x, y) of `dst`: a negative x or y cuts the left or top of the
// source; what passes the right or bottom edge is cut; nothing left to draw
// counts as success. Keyed by the source's colour key when `keyed` is set.
// Failures go to `err` with `step`.
int FastBlit(Surface& dst, int x, int y, const Surface& src, const Rect* srcRect, int keyed, DisplayError& err,
             int step, RowBand band = {});
// Blit of `srcRect` into `dstRect` (scaled when sizes differ), mirrored left
// to right with BlitMirror, keyed by the source's colour key when `keyed` is
// set; clipped against the destination like FastBlit.
int StretchBlit(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect, int keyed, int effect,
                DisplayError& err, int step, RowBand band = {});
