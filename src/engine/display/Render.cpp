// Once a frame: draw every sprite node into the work surface in priority
// order and present the result; full-screen fades to and from white; the
// recovery after the display's surfaces were lost.
#include <algorithm>
#include <utility>

#include "edition/Edition.h"
#include "engine/display/Screen.h"
#include "platform/Platform.h"

namespace {

int SceneRender(Screen& screen);
int PlainPresent(Screen& screen);
int FadePresent(Screen& screen);

int DrawNodeImage(Screen& screen, SpriteNode& node) {
  const int cell = !node.animOn ? node.cell : screen.framePrepared ? node.shownCell : StepNodeAnimation(node);
  if (node.image == nullptr) return 1;  // its bitmap could not be loaded: nothing to draw
  const CellRecord* c = FindNodeCell(node, cell);
  if (c == nullptr) return 1;
  const Surface& image = *node.image;
  const Rect r{c->left, c->top, c->right, c->bottom};
  const int w = r.Width();
  const int h = r.Height();
  if (node.blitEffect != 0)
    return BlitToWork(screen, image, Rect{node.x, node.y, node.x + w, node.y + h}, r, c->keyed, node.blitEffect);
  if (node.wipeOn) {
    const long rows = static_cast<long>(node.wipeRows) * node.wipeSpeed;
    if (node.wipeRows < (1 << 24)) ++node.wipeRows;
    if (rows >= h) {
      node.wipeOn = 0;
      return BlitToWork(screen, image, Rect{node.x, node.y, node.x + w, node.y + h}, r, c->keyed, 0);
    }
    if (rows <= 0) return 1;
    const int shown = static_cast<int>(rows);
    const Rect top{r.left, r.top, r.right, r.top + shown};
    return BlitToWork(screen, image, Rect{node.x, node.y, node.x + w, node.y + shown}, top, c->keyed, 0);
  }
  return FastBlitClipped(screen, image, node.x, node.y, &r, c->keyed);
}

// True when the bottom node is an opaque still picture that covers the whole
// frame: every pixel is drawn over, so the frame needs no clearing first.
bool BackdropCoversFrame(Screen& screen) {
  const PtrListNode* n = screen.scene.tail;
  if (n == nullptr) return false;
  const SpriteNode& node = *static_cast<const SpriteNode*>(n->item);
  if (node.loadedCount == 0 || node.image == nullptr || node.animOn || node.wipeOn || node.blitEffect != 0)
    return false;
  const Surface& image = *node.image;
  const CellRecord* c = FindNodeCell(node, node.cell);
  if (c == nullptr || !image.Exists() || image.lost || (c->keyed && image.keySet)) return false;
  const Surface& target = DrawTarget(screen);
  return c->left >= 0 && c->top >= 0 && c->right <= image.width && c->bottom <= image.height && node.x <= 0 &&
         node.y <= 0 && node.x + (c->right - c->left) >= target.width && node.y + (c->bottom - c->top) >= target.height;
}

int ComposeScene(Screen& screen) {
  if (!BackdropCoversFrame(screen) && !FillWork(screen, 0)) return 0;
  // From the largest priority number to the smallest: smaller numbers cover.
  for (PtrListNode* n = screen.scene.tail; n != nullptr; n = n->previous) {
    SpriteNode& node = *NodeOf(n);
    if (node.loadedCount != 0 && !DrawNodeImage(screen, node)) return 0;
    if (node.movie.on && !DrawMovieNode(screen, node)) return 0;
    if (node.polygon.on && !DrawPolygonNode(screen, node)) return 0;
    if (node.text.on && !DrawTextNode(screen, node)) return 0;
  }
  return 1;
}

int SceneRender(Screen& screen) {
  if (!screen.framePrepared) {
    SceneCacheUpkeep(screen);
    BuildPendingParts(screen);
  }
  // The nodes only say what to draw; the drawing itself goes a band of rows
  // at a time, so that the frame's many small blits meet a band held in
  // the near caches rather than a whole frame that has left them. What a
  // render that stops on a failure had drawn is drawn all the same.
  screen.deferDraws = 1;
  const int composed = ComposeScene(screen);
  screen.deferDraws = 0;
  RunDrawList(screen);
  return composed;
}

int RestoreThenRender(Screen& screen) {
  screen.render = SceneRender;
  if (!RestoreScreenDevice(screen)) return 0;
  ReloadSceneImages(screen);
  const int result = SceneRender(screen);
  if (screen.fade.prepared) {
    FadeState& f = screen.fade;
    if (CreateOffscreenSurface(f.source, f.width, f.height) && CreateOffscreenSurface(f.result, f.width, f.height))
      FastBlit(f.source, 0, 0, DrawTarget(screen), nullptr, 0, screen.error, StepSurfaceBlit);
  }
  return result;
}

int PlainPresent(Screen& screen) {
  if constexpr (HasWorkSurface) {
    Surface& work = screen.work;
    Surface& back = screen.back;
    if (work.Exists() && back.Exists() && !work.lost && !back.lost && work.width == back.width &&
        work.height == back.height && work.pitch == back.pitch) {
      // The composed frame itself becomes the back buffer; every render
      // covers the work surface whole again.
      std::swap(work.pixels, back.pixels);
    } else {
      const Rect whole{0, 0, screen.width, screen.height};
      if (!BlitToBackBuffer(screen, work, whole, whole, 0, 0)) return 0;
    }
  }
  return FlipScreen(screen);
}

// One fade frame: the frozen picture with each channel raised toward white
// (fade out) or floored from white (fade in).
int FadeStep(Screen& screen) {
  FadeState& f = screen.fade;
  if (f.counter == 0 &&
      !FastBlit(f.source, 0, 0, DrawTarget(screen), nullptr, 0, screen.error, StepSurfaceBlit))
    return 0;
  if (!LockSurface(f.source) || !LockSurface(f.result)) {
    screen.error = f.source.lost ? f.source.error : f.result.error;
    return 0;
  }
  // Per-channel tables for this counter: at most 64 entries each.
  std::uint16_t table[3][64];
  for (int ch = 0; ch < 3; ++ch) {
    const int max = std::min(f.max[ch], 63);
    const int lift = f.counter * f.step[ch];
    for (int c = 0; c <= max; ++c) {
      const int v = f.out ? std::min(c + lift, max) : std::max(c, max - lift);
      table[ch][c] = static_cast<std::uint16_t>(v << f.shift[ch]);
    }
  }
  const int h = std::min(f.height, std::min(f.source.height, f.result.height));
  const int w = std::min(f.width, std::min(f.source.width, f.result.width));
  const unsigned m0 = static_cast<unsigned>(f.max[0]), m1 = static_cast<unsigned>(f.max[1]),
                 m2 = static_cast<unsigned>(f.max[2]);
  for (int y = 0; y < h; ++y) {
    const std::uint16_t* src = f.source.Row(y);
    std::uint16_t* dst = f.result.Row(y);
    for (int x = 0; x < w; ++x) {
      const unsigned p = src[x];
      dst[x] = static_cast<std::uint16_t>(table[0][(p >> f.shift[0]) & m0] | table[1][(p >> f.shift[1]) & m1] |
                                          table[2][(p >> f.shift[2]) & m2]);
    }
  }
  // Past 32 the fade only holds its end state; the counter stops growing.
  f.counter = std::min(f.counter + 2, 64);
  const Rect whole{0, 0, w, h};
  return BlitToBackBuffer(screen, f.result, whole, whole, 0, 0);
}

int FadePresent(Screen& screen) {
  const int stepped = FadeStep(screen);
  const int flipped = FlipScreen(screen);
  return stepped && flipped;
}

// Lowest set bit and the channel's largest value.
void ChannelOf(std::uint32_t mask, int& shift, int& max) {
  shift = 0;
  max = 0;
  if (mask == 0) return;
  while (((mask >> shift) & 1u) == 0) ++shift;
  max = static_cast<int>(mask >> shift);
}

}  // namespace

int RenderScene(Screen& screen) {
  if (screen.render == nullptr) screen.render = SceneRender;
  return screen.render(screen);
}

int PresentScene(Screen& screen) {
  if (screen.present == nullptr) screen.present = PlainPresent;
  return screen.present(screen);
}

int DrawFrame(Screen& screen) {
  if (screen.render == nullptr) screen.render = SceneRender;
  if (screen.present == nullptr) screen.present = PlainPresent;
  // The digest of the scene this frame draws, when it is taken before the
  // render: a scene that does not move by itself is left by its render as
  // the render found it.
  bool digestTaken = false;
  std::uint64_t digest = 0;
  if (screen.render == SceneRender) {
    // What the render does first, then the animations it would step: the
    // frame is drawn only when that leaves the picture changed.
    SceneCacheUpkeep(screen);
    BuildPendingParts(screen);
    StepSceneAnimations(screen);
    if (!SceneMovesByItself(screen)) {
      digest = SceneDigest(screen);
      digestTaken = true;
      if (screen.shownValid && digest == screen.shownDigest) {
        plat::PresentPixels(screen.primary.pixels.get(), screen.primary.pitch, false);
        return 1;
      }
    }
    screen.framePrepared = 1;
  }
  const int rendered = RenderScene(screen);
  screen.framePrepared = 0;
  const int presented = PresentScene(screen);
  screen.shownValid = rendered && presented ? 1 : 0;
  if (screen.shownValid) screen.shownDigest = digestTaken ? digest : SceneDigest(screen);
  return screen.shownValid;
}

void RequestScreenRestore(Screen& screen) {
  if constexpr (HasSurfaceRecovery) screen.render = RestoreThenRender;
}

int PrepareFade(Screen& screen) {
  if (screen.fade.prepared) EndFade(screen);
  FadeState& f = screen.fade;
  const Surface& target = DrawTarget(screen);
  f.width = screen.width;
  f.height = screen.height;
  ChannelOf(target.redMask, f.shift[0], f.max[0]);
  ChannelOf(target.greenMask, f.shift[1], f.max[1]);
  ChannelOf(target.blueMask, f.shift[2], f.max[2]);
  for (int& s : f.step) s = 1;
  // The channel whose range differs from the other two steps faster, so all
  // reach white together (5-6-5: green by 2).
  for (int odd = 0; odd < 3; ++odd) {
    const int a = (odd + 1) % 3;
    const int b = (odd + 2) % 3;
    if (f.max[a] == f.max[b] && f.max[odd] != f.max[a] && f.max[odd] > 0 && f.max[a] > 0)
      f.step[odd] = std::max(f.max[odd], f.max[a]) / std::min(f.max[odd], f.max[a]);
  }
  if (f.max[0] <= 0 || f.max[1] <= 0 || f.max[2] <= 0 || !CreateOffscreenSurface(f.source, f.width, f.height) ||
      !CreateOffscreenSurface(f.result, f.width, f.height)) {
    EndFade(screen);
    return 0;
  }
  f.prepared = 1;
  screen.present = FadePresent;
  return 1;
}

void StartFade(Screen& screen, int out) {
  screen.fade.counter = 0;
  screen.fade.out = out == 1 ? 1 : 0;
}

int FadeDone(const Screen& screen) { return screen.fade.counter >= 32 ? 1 : 0; }

void FinishFade(Screen& screen) { screen.fade.counter = 32; }

void EndFade(Screen& screen) {
  screen.fade = FadeState{};
  screen.present = PlainPresent;
}

int ToggleScreenMode(Screen& screen) {
  constexpr int ScreenDepth = 16;
  const int fullScreen = screen.fullScreen != 0 ? 0 : 1;
  if constexpr (HasSurfaceRecovery) {
    if (!ApplyScreenMode(screen, fullScreen, screen.width, screen.height, ScreenDepth)) return 0;
    RequestScreenRestore(screen);
    return 1;
  }
  return RestoreDisplay(screen, fullScreen, screen.width, screen.height, ScreenDepth);
}

int RestoreDisplay(Screen& screen, int fullScreen, int width, int height, int bitsPerPixel) {
  if (!ApplyScreenMode(screen, fullScreen, width, height, bitsPerPixel)) return 0;
  ReleaseScreenSurfaces(screen);
  if (!CreateScreenSurfaces(screen)) return 0;
  std::vector<int> ids;
  for (const auto& [id, surface] : screen.bitmaps) ids.push_back(id);
  for (int id : ids) {
    UnloadBitmapById(screen, id);
    // Composite images have no file: they are built again from their parts.
    if (id >= 0) LoadBitmapById(screen, id);
  }
  for (PtrListNode* n = screen.scene.head; n != nullptr; n = n->next) {
    SpriteNode* node = NodeOf(n);
    if (node->imageState == 0 && node->partCount > 0) MarkCompositePending(screen, *node);
  }
  SceneCacheUpkeep(screen);
  return 1;
}
