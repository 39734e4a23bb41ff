// The screen device: mode, the primary surface with its back buffer, the
// work surface, and the blits that target them.
#include <utility>

#include "edition/Edition.h"
#include "engine/display/Screen.h"
#include "platform/Platform.h"

namespace {

bool SurfaceUsable(const Surface& s) { return s.Exists() && !s.lost; }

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

int BlitToWork(Screen& screen, const Surface& src, const Rect& dst, const Rect& srcRect, int keyed, int effect) {
  return StretchBlit(DrawTarget(screen), dst, src, srcRect, keyed, effect, screen.error, StepBlitScreen);
}

int FastBlitClipped(Screen& screen, const Surface& src, int x, int y, const Rect* srcRect, int keyed) {
  return FastBlit(DrawTarget(screen), x, y, src, srcRect, keyed, screen.error, StepFastBlitWork);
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
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    if (node->text.surface) LoseSurface(node->text.surface->surface);
    if (node->polygon.surface) LoseSurface(node->polygon.surface->surface);
    if (node->movie.node) LoseSurface(node->movie.node->surface);
  }
  LoseSurface(screen.fade.source);
  LoseSurface(screen.fade.result);
}
