// The screen device: mode, the primary surface with its back buffer, the
// work surface, and the blits that target them.
#include <algorithm>
#include <utility>

#include "edition/Edition.h"
#include "engine/display/Screen.h"
#include "platform/Platform.h"

namespace {

bool SurfaceUsable(const Surface& s) { return s.Exists() && !s.lost; }

// Rows of the draw target in one band: 64 rows of a 1024-pixel frame are
// 128 KB, small enough to stay in the near caches while every fill and blit
// of the frame draws its part of them.
constexpr int DrawBandRows = 32;

void RunDrawOp(Screen& screen, Surface& target, const DrawOp& op, RowBand band) {
  switch (op.kind) {
    case DrawOp::Kind::Fill:
      SurfaceFill(target, op.pixel, StepFillWork, band);
      break;
    case DrawOp::Kind::Copy:
      FastBlit(target, op.dst.left, op.dst.top, *op.src, op.wholeSource ? nullptr : &op.srcRect, op.keyed,
               screen.error, StepFastBlitWork, band);
      break;
    case DrawOp::Kind::Stretch:
      StretchBlit(target, op.dst, *op.src, op.srcRect, op.keyed, op.effect, screen.error, StepBlitScreen, band);
      break;
  }
}

}  // namespace

Surface& DrawTarget(Screen& screen) {
  if constexpr (HasWorkSurface) return screen.work;
  return screen.back;
}

int ApplyScreenMode(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel) {
  if (screen.modeSet) screen.modeSet = 0;  // the previous mode is given back first
  // The pixel memory is ours: only the 16-bit mode of the game's own size exists.
  if (bitsPerPixel != 16 || width != plat::ScreenWidth || height != plat::ScreenHeight) {
    screen.error.Set(ResultInvalidSize, StepSetMode);
    return 0;
  }
  screen.fullScreen = fullScreen;
  screen.width = width;
  screen.height = height;
  screen.bitsPerPixel = bitsPerPixel;
  screen.modeSet = 1;
  return 1;
}

int CreateScreenSurfaces(Screen& screen) {
  Surface* chain[] = {&screen.primary, &screen.back, &screen.work};
  const int count = HasWorkSurface ? 3 : 2;
  for (int i = 0; i < count; ++i) {
    if (!CreateOffscreenSurface(*chain[i], screen.width, screen.height, StepCreateScreen)) {
      screen.error = chain[i]->error;
      return 0;
    }
  }
  return 1;
}

void ReleaseScreenSurfaces(Screen& screen) {
  ReleaseSurface(screen.work);
  ReleaseSurface(screen.back);
  ReleaseSurface(screen.primary);
}

int InitScreen(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel) {
  if (!ApplyScreenMode(screen, fullScreen, width, height, bitsPerPixel)) return 0;
  return CreateScreenSurfaces(screen);
}

int RestoreScreenDevice(Screen& screen) {
  if (!ApplyScreenMode(screen, screen.fullScreen, screen.width, screen.height, screen.bitsPerPixel)) return 0;
  ReleaseScreenSurfaces(screen);
  return CreateScreenSurfaces(screen);
}

void ReleaseScreen(Screen& screen) {
  ReleaseScreenSurfaces(screen);
  screen.modeSet = 0;
}

int BlitToBackBuffer(Screen& screen, const Surface& src, const Rect& dst, const Rect& srcRect, int keyed,
                     int effect) {
  return StretchBlit(screen.back, dst, src, srcRect, keyed, effect, screen.error, StepBlitScreen);
}

// While draws are deferred, an operation that can run is kept for
// RunDrawList; one that cannot (a lost or missing surface) runs at once, so
// that it fails now with the error it would give.
int BlitToWork(Screen& screen, const Surface& src, const Rect& dst, const Rect& srcRect, int keyed, int effect) {
  Surface& target = DrawTarget(screen);
  if (!screen.deferDraws || !SurfaceUsable(target) || !SurfaceUsable(src))
    return StretchBlit(target, dst, src, srcRect, keyed, effect, screen.error, StepBlitScreen);
  DrawOp op;
  op.kind = DrawOp::Kind::Stretch;
  op.keyed = keyed;
  op.effect = effect;
  op.src = &src;
  op.dst = dst;
  op.srcRect = srcRect;
  op.top = dst.top;
  op.bottom = dst.bottom;
  screen.drawList.push_back(op);
  return 1;
}

int FastBlitClipped(Screen& screen, const Surface& src, int x, int y, const Rect* srcRect, int keyed) {
  Surface& target = DrawTarget(screen);
  if (!screen.deferDraws || !SurfaceUsable(target) || !SurfaceUsable(src))
    return FastBlit(target, x, y, src, srcRect, keyed, screen.error, StepFastBlitWork);
  DrawOp op;
  op.kind = DrawOp::Kind::Copy;
  op.keyed = keyed;
  op.src = &src;
  op.dst = Rect{x, y, x, y};
  op.wholeSource = srcRect == nullptr;
  if (srcRect != nullptr) op.srcRect = *srcRect;
  // Clipping the source rectangle only moves the corner down and cuts rows.
  op.top = y;
  op.bottom = y + (srcRect != nullptr ? srcRect->Height() : src.height);
  screen.drawList.push_back(op);
  return 1;
}

void RunDrawList(Screen& screen) {
  Surface& target = DrawTarget(screen);
  const std::vector<DrawOp>& ops = screen.drawList;
  if (!ops.empty() && SurfaceUsable(target)) {
    // Each band's operations, in the order they were made: a counting sort
    // of the operations by the bands they reach.
    const int bands = (target.height + DrawBandRows - 1) / DrawBandRows;
    const auto firstBand = [&](const DrawOp& op) { return std::max(op.top, 0) / DrawBandRows; };
    const auto lastBand = [&](const DrawOp& op) { return std::min(op.bottom, target.height) - 1; };
    std::vector<std::uint32_t>& start = screen.bandStart;
    std::vector<std::uint32_t>& order = screen.bandOrder;
    start.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const DrawOp& op : ops) {
      const int last = lastBand(op);
      if (last < std::max(op.top, 0)) continue;
      for (int b = firstBand(op); b <= last / DrawBandRows; ++b) ++start[static_cast<std::size_t>(b) + 1];
    }
    for (int b = 0; b < bands; ++b) start[static_cast<std::size_t>(b) + 1] += start[static_cast<std::size_t>(b)];
    order.resize(start[static_cast<std::size_t>(bands)]);
    std::vector<std::uint32_t>& fill = screen.bandFill;
    fill.assign(start.begin(), start.end() - 1);
    for (std::uint32_t i = 0; i < ops.size(); ++i) {
      const int last = lastBand(ops[i]);
      if (last < std::max(ops[i].top, 0)) continue;
      for (int b = firstBand(ops[i]); b <= last / DrawBandRows; ++b) order[fill[static_cast<std::size_t>(b)]++] = i;
    }
    for (int b = 0; b < bands; ++b) {
      const RowBand band{b * DrawBandRows, std::min((b + 1) * DrawBandRows, target.height)};
      for (std::uint32_t k = start[static_cast<std::size_t>(b)]; k < start[static_cast<std::size_t>(b) + 1]; ++k)
        RunDrawOp(screen, target, ops[order[k]], band);
    }
  }
  screen.drawList.clear();
}

int FlipScreen(Screen& screen) {
  if (!SurfaceUsable(screen.primary) || !SurfaceUsable(screen.back)) {
    screen.error.Set(screen.primary.Exists() && screen.back.Exists() ? ResultSurfaceLost : ResultNoSurface,
                     StepFlip);
    return 0;
  }
  std::swap(screen.primary.pixels, screen.back.pixels);
  plat::PresentPixels(screen.primary.pixels.get(), screen.primary.pitch);
  return 1;
}

int FillWork(Screen& screen, std::uint32_t pixel) {
  Surface& target = DrawTarget(screen);
  if (screen.deferDraws && SurfaceUsable(target)) {
    DrawOp op;
    op.pixel = pixel;
    op.top = 0;
    op.bottom = target.height;
    screen.drawList.push_back(op);
    return 1;
  }
  if (!SurfaceFill(target, pixel, StepFillWork)) {
    screen.error = target.error;
    return 0;
  }
  return 1;
}

void LoseScreenSurfaces(Screen& screen) {
  LoseSurface(screen.primary);
  LoseSurface(screen.back);
  LoseSurface(screen.work);
  for (auto& [id, surface] : screen.bitmaps) LoseSurface(surface);
  ForgetKeptPictures(screen);
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    if (node->text.surface) LoseSurface(node->text.surface->surface);
    if (node->polygon.surface) LoseSurface(node->polygon.surface->surface);
    if (node->movie.node) LoseSurface(node->movie.node->surface);
  }
  LoseSurface(screen.fade.source);
  LoseSurface(screen.fade.result);
}
