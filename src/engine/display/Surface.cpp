/*
 * Holds 16-bit pictures in memory and copies, fills and stretches them with clipping. A surface is
 * usable while it has pixels and is not marked lost; functions that touch pixels check this first,
 * and refuse with 0 and an error naming the failed step. Drawing that is clipped away entirely
 * counts as success. A blit narrows its rectangles to both surfaces and to a band of target rows,
 * then copies, and colour-keyed pixels are skipped only if both the caller and the source ask for
 * it.
 */
#include "engine/display/Surface.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Avx2.h"

namespace {

// Five bits of red, six of green and five of blue, from the top bit down.
constexpr std::uint32_t kRedMask = 0xF800;
constexpr std::uint32_t kGreenMask = 0x07E0;
constexpr std::uint32_t kBlueMask = 0x001F;

bool Usable(const Surface& s) { return s.pixels != nullptr && !s.lost; }

// Call only after Usable has failed: it tells a surface without pixels from a lost one, and a
// usable surface would be reported as lost.
int Refuse(DisplayError& err, const Surface& s, int step) {
  err.Set(s.pixels == nullptr ? ResultNoSurface : ResultSurfaceLost, step);
  return 0;
}

// Copies `h` rows of `w` pixels, skipping pixels equal to the key. Written
// as a select so the compiler can vectorise it.
[[gnu::always_inline]] inline void CopyRowsKeyed(std::uint16_t* __restrict d, int dPitch,
                                                 const std::uint16_t* __restrict s, int sPitch, int w, int h,
                                                 std::uint16_t key) {
  // A skipped pixel is written back with its own value, so the target is written across the full
  // width. Source and target must not overlap, as __restrict promises.
  for (int row = 0; row < h; ++row) {
    for (int i = 0; i < w; ++i) {
      const std::uint16_t v = s[i];
      d[i] = v == key ? d[i] : v;
    }
    d += dPitch;
    s += sPitch;
  }
}

void CopyRowsKeyedBaseline(std::uint16_t* d, int dPitch, const std::uint16_t* s, int sPitch, int w, int h,
                           std::uint16_t key) {
  CopyRowsKeyed(d, dPitch, s, sPitch, w, h, key);
}

#ifdef ORV_AVX2_TWINS
// The forced inlining compiles the same loop a second time for AVX2. Call it only after
// ProcessorHasAvx2 says yes.
ORV_TARGET_AVX2 void CopyRowsKeyedAvx2(std::uint16_t* d, int dPitch, const std::uint16_t* s, int sPitch, int w,
                                       int h, std::uint16_t key) {
  CopyRowsKeyed(d, dPitch, s, sPitch, w, h, key);
}
#endif

// A source rectangle limited to the surface it reads from.
Rect ClampToSurface(const Rect& r, const Surface& s) {
  // A rectangle wholly outside comes back with zero or negative width or height, which callers
  // must treat as empty.
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, s.width), std::min(r.bottom, s.height)};
}

}  // namespace

// The old pixels go first, whatever the outcome. On failure the size is zero too, so no stale
// dimensions describe absent memory. On success the surface is black and has no colour key.
int CreateOffscreenSurface(Surface& s, int width, int height, int failStep) {
  s.pixels.reset();
  s.lost = 0;
  if (width <= 0 || height <= 0 || width > SurfaceMaxSide || height > SurfaceMaxSide) {
    s.width = s.height = s.pitch = 0;
    s.error.Set(ResultInvalidSize, failStep);
    return 0;
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  s.pixels.reset(new (std::nothrow) std::uint16_t[count]);
  if (!s.pixels) {
    s.width = s.height = s.pitch = 0;
    s.error.Set(ResultOutOfMemory, failStep);
    return 0;
  }
  // Two bytes for each pixel; the plain array new leaves the memory uninitialised.
  std::memset(s.pixels.get(), 0, count * 2);
  s.width = width;
  s.height = height;
  s.pitch = width;
  s.bitsPerPixel = 16;
  s.redMask = kRedMask;
  s.greenMask = kGreenMask;
  s.blueMask = kBlueMask;
  s.keySet = 0;
  s.colorKey = 0;
  return 1;
}

void ReleaseSurface(Surface& s) {
  // The error outlives the surface, so a caller can still read why it was released.
  DisplayError keep = s.error;
  s = Surface{};
  s.error = keep;
}

int RestoreSurface(Surface& s) {
  if (s.width <= 0 || s.height <= 0) {
    s.error.Set(ResultNoSurface, StepCreate);
    return 0;
  }
  // Creating the surface resets the key, so it is saved here and put back below. Filling with the
  // key makes a keyed surface fully transparent until it is redrawn.
  const std::uint32_t key = s.colorKey;
  const int keySet = s.keySet;
  if (!CreateOffscreenSurface(s, s.width, s.height)) return 0;
  SurfaceFill(s, key);
  s.colorKey = key;
  s.keySet = keySet;
  return 1;
}

int IsSurfaceLost(const Surface& s) { return s.lost ? 1 : 0; }

void LoseSurface(Surface& s) {
  if (!s.pixels) return;
  // The memory and size stay, so RestoreSurface can make a new surface of the same size.
  s.lost = 1;
  // What video memory held is gone; make that visible should anything read it.
  std::memset(s.pixels.get(), 0xA5, static_cast<std::size_t>(s.pitch) * s.height * 2);
}

int SetSurfaceKeyBlack(Surface& s) {
  if (!Usable(s)) return Refuse(s.error, s, StepSetMode);
  s.colorKey = 0;
  s.keySet = 1;
  return 1;
}

int SetSurfaceKeyFromPixel(Surface& s, int x, int y) {
  if (!Usable(s)) return Refuse(s.error, s, StepSetMode);
  if (x < 0 || y < 0 || x >= s.width || y >= s.height) {
    s.error.Set(ResultInvalidSize, StepSetMode);
    return 0;
  }
  // At 16 bits per pixel the mask is 0xFFFF.
  s.colorKey = s.Row(y)[x] & ((1u << s.bitsPerPixel) - 1u);
  s.keySet = 1;
  return 1;
}

int SurfaceFill(Surface& s, std::uint32_t pixel, int failStep, RowBand band) {
  if (!Usable(s)) return Refuse(s.error, s, failStep);
  // Limits the band to the surface: with height 480, rows 240 to 600 become 240 to 479. A band
  // wholly outside fills nothing and succeeds.
  const int top = std::max(band.top, 0);
  const int bottom = std::min(band.bottom, s.height);
  if (top >= bottom) return 1;
  // Whole rows lie one after another, so the band is filled as a single run.
  const std::size_t count = static_cast<std::size_t>(s.pitch) * static_cast<std::size_t>(bottom - top);
  const std::uint16_t v = static_cast<std::uint16_t>(pixel);
  if (v == 0) {
    std::memset(s.Row(top), 0, count * 2);
  } else {
    std::fill_n(s.Row(top), count, v);
  }
  return 1;
}

int DrawDibToSurface(Surface& s, const DibImage& dib) {
  if (!Usable(s)) return Refuse(s.error, s, StepCreate);
  // Three bytes per pixel are read below, so both the stride and the buffer must cover the stated
  // size.
  if (dib.Empty() || dib.stride < dib.width * 3 ||
      dib.bits.size() < static_cast<std::size_t>(dib.stride) * static_cast<std::size_t>(dib.height)) {
    s.error.Set(ResultInvalidSize, StepCreate);
    return 0;
  }
  // A size mismatch is cropped at the right and bottom, not scaled.
  const int w = std::min(dib.width, s.width);
  const int h = std::min(dib.height, s.height);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* src = dib.bits.data() + static_cast<std::size_t>(y) * dib.stride;
    std::uint16_t* dst = s.Row(y);
    // The source stores blue, green, red, so the red byte is at offset 2.
    for (int x = 0; x < w; ++x) dst[x] = Pack565(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
  }
  return 1;
}

int LockSurface(Surface& s) {
  if (!Usable(s)) return Refuse(s.error, s, StepSurfaceDc);
  return 1;
}

int FastBlit(Surface& dst, int x, int y, const Surface& src, const Rect* srcRect, int keyed, DisplayError& err,
             int step, RowBand band) {
  if (!Usable(dst)) return Refuse(err, dst, step);
  if (!Usable(src)) return Refuse(err, src, step);
  Rect r = srcRect ? ClampToSurface(*srcRect, src) : Rect{0, 0, src.width, src.height};
  if (srcRect) {  // clamping the source moves what remains
    // A source left of -4 drawn at x 10 is cut to 0, and what remains lands at 14, where it would
    // have been uncut.
    x += r.left - srcRect->left;
    y += r.top - srcRect->top;
  }
  if (x < 0) {
    // Wholly left of the target. Otherwise the hidden columns are cut from the source: x -3 moves
    // the left edge by 3 and draws from 0.
    if (x <= -r.Width()) return 1;
    r.left -= x;
    x = 0;
  }
  if (y < 0) {
    if (y <= -r.Height()) return 1;
    r.top -= y;
    y = 0;
  }
  if (x >= dst.width || y >= dst.height) return 1;
  if (x + r.Width() > dst.width) r.right = r.left + (dst.width - x);
  if (y + r.Height() > dst.height) r.bottom = r.top + (dst.height - y);
  const int w = r.Width();
  // Band rows are target rows, turned here into rows of the rectangle. With y 100, height 50 and
  // band 120 to 140, rows 20 to 39 are copied. y is no longer negative, so a very large band
  // bottom cannot overflow the subtraction.
  const int first = std::max(0, band.top - y);
  const int h = std::min(r.Height(), band.bottom - y);
  if (w <= 0 || h <= first) return 1;
  const std::uint16_t* s = src.Row(r.top + first) + r.left;
  std::uint16_t* d = dst.Row(y + first) + x;
  if (keyed && src.keySet) {
    const std::uint16_t key = static_cast<std::uint16_t>(src.colorKey);
#ifdef ORV_AVX2_TWINS
    if (ProcessorHasAvx2()) {
      CopyRowsKeyedAvx2(d, dst.pitch, s, src.pitch, w, h - first, key);
      return 1;
    }
#endif
    CopyRowsKeyedBaseline(d, dst.pitch, s, src.pitch, w, h - first, key);
    return 1;
  }
  // Without a key each row is copied whole; the pitches step over the rest of both rows.
  for (int row = first; row < h; ++row, d += dst.pitch, s += src.pitch)
    std::memcpy(d, s, static_cast<std::size_t>(w) * 2);
  return 1;
}

int StretchBlit(Surface& dst, const Rect& dstRect, const Surface& src, const Rect& srcRect, int keyed, int effect,
                DisplayError& err, int step, RowBand band) {
  if (!Usable(dst)) return Refuse(err, dst, step);
  if (!Usable(src)) return Refuse(err, src, step);
  const int dw = dstRect.Width();
  const int dh = dstRect.Height();
  const int sw = srcRect.Width();
  const int sh = srcRect.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return 1;
  const bool mirror = (effect & BlitMirror) != 0;
  // Equal sizes need no scaling and take the faster path, but that path cannot mirror.
  if (dw == sw && dh == sh && !mirror)
    return FastBlit(dst, dstRect.left, dstRect.top, src, &srcRect, keyed, err, step, band);
  const int x0 = std::max(dstRect.left, 0);
  const int y0 = std::max({dstRect.top, 0, band.top});
  const int x1 = std::min(dstRect.right, dst.width);
  const int y1 = std::min({dstRect.bottom, dst.height, band.bottom});
  if (x0 >= x1 || y0 >= y1) return 1;
  const bool useKey = keyed && src.keySet;
  const std::uint16_t key = static_cast<std::uint16_t>(src.colorKey);
  // Source pixels outside the source surface are skipped, as a fast blit
  // cuts a rectangle reaching past its source.
  for (int y = y0; y < y1; ++y) {
    // Measured from the unclipped top, so clipping or splitting into bands picks the same source
    // rows as drawing it all at once. The product is 64-bit to avoid overflow.
    const int sy = srcRect.top + static_cast<int>(static_cast<std::int64_t>(y - dstRect.top) * sh / dh);
    if (sy < 0 || sy >= src.height) continue;
    const std::uint16_t* srow = src.Row(sy);
    std::uint16_t* drow = dst.Row(y);
    for (int x = x0; x < x1; ++x) {
      // Takes the source pixel at or before the scaled position: 4 columns stretched to 8 give
      // column 2 for offset 5, and mirrored 4 - 1 - 2 = 1.
      int u = static_cast<int>(static_cast<std::int64_t>(x - dstRect.left) * sw / dw);
      if (mirror) u = sw - 1 - u;
      const int sx = srcRect.left + u;
      if (sx < 0 || sx >= src.width) continue;
      const std::uint16_t v = srow[sx];
      if (!useKey || v != key) drow[x] = v;
    }
  }
  return 1;
}
