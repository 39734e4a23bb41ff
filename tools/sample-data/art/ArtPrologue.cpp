// The prologue movies: the kingdom's land, its castle and the adversary, in
// the light of the prologue's kind (the fallen kingdom at dusk, the peaceful
// morning, the dark land at night). Each scene is composed once, larger than
// the movie, from the tiles of the map and the towns and a splash picture,
// and drifts slowly across the movie; a scene passes into the next, and the
// last comes to rest and stays still to the end, since the game keeps a
// movie's last picture while the prologue's text goes on below it.

#include <algorithm>
#include <cmath>

#include "art/ArtMovies.h"
#include "world/story/Prologue.h"

namespace art {

namespace {

enum class Light { Morning, Dusk, Night };

struct Sky {
  Rgba top, bottom, shade, window;
};

Sky SkyOf(Light light) {
  switch (light) {
    case Light::Morning: return {Opaque(120, 170, 235), Opaque(235, 220, 190), Opaque(255, 250, 240), Opaque(60, 50, 40)};
    case Light::Dusk: return {Opaque(50, 40, 90), Opaque(230, 120, 70), Opaque(215, 170, 150), Opaque(255, 190, 90)};
    case Light::Night: return {Opaque(6, 8, 24), Opaque(40, 40, 80), Opaque(95, 100, 140), Opaque(255, 200, 110)};
  }
  return {};
}

// Picture i of a pick list cut from its sheet; empty when the list or its
// sheet is missing.
Image TileOf(Sheets& sheets, const Picks& picks, const std::string& list, int i = 0) {
  const auto it = picks.picks.find(list);
  if (it == picks.picks.end() || it->second.empty()) return {};
  const Pick& pick = it->second[static_cast<std::size_t>(i) % it->second.size()];
  const Image* sheet = sheets.Get(pick.sheet);
  return sheet != nullptr ? sheet->Crop(pick.rect) : Image();
}

// A small deterministic sequence for placing trees and lights.
struct Scatter {
  unsigned state;
  int Next(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
  }
};

Image Land(Sheets& sheets, const Picks& picks, int w, int h, Light light) {
  const Sky sky = SkyOf(light);
  Image land(w, h, sky.bottom);
  const int horizon = h * 2 / 5;
  land.Gradient({0, 0, w, horizon}, sky.top, sky.bottom);
  // Far hills under the sky, the sea on the left, the fields below.
  std::vector<Point> hills = {{0.0, static_cast<double>(h)}};
  for (int x = 0; x <= w; x += 8)
    hills.push_back({static_cast<double>(x), horizon - 14 - 10 * std::sin(x / 47.0) - 6 * std::sin(x / 13.0)});
  hills.push_back({static_cast<double>(w), static_cast<double>(h)});
  land.FillPolygon(hills, Opaque(50, 90, 60));
  const Image grass = TileOf(sheets, picks, "world.grass");
  const Image sea = TileOf(sheets, picks, "world.sea");
  if (!grass.Empty()) land.Tile(grass, {0, horizon + 18, w, h - horizon - 18}, 2);
  if (!sea.Empty()) land.Tile(sea, {0, horizon + 4, w / 4, 40}, 2);
  // Woods, the farther trees first, with open fields between them.
  Scatter scatter{static_cast<unsigned>(light) * 7919u + 17u};
  std::vector<std::pair<int, int>> trees;
  for (int n = 0; n < 26; ++n) {
    const int y = horizon + 20 + scatter.Next(h - horizon - 80);
    const int x = scatter.Next(w - 64);
    if (x > w * 2 / 5 && x < w * 3 / 5) continue;
    trees.push_back({y, x});
  }
  std::sort(trees.begin(), trees.end());
  for (const auto& [y, x] : trees) {
    const Image tree = TileOf(sheets, picks, "world.tree", x + y);
    if (!tree.Empty()) land.DrawWhole(tree, {x, y, 64, 64});
  }
  land.Multiply(sky.shade);
  return land;
}

Image Castle(Sheets& sheets, const Picks& picks, int w, int h, Light light) {
  const Sky sky = SkyOf(light);
  Image castle(w, h, sky.bottom);
  castle.Gradient({0, 0, w, h}, sky.top, sky.bottom);
  const int ground = h * 4 / 5;
  const Image grass = TileOf(sheets, picks, "world.grass", 1);
  const Image wall = TileOf(sheets, picks, "town.wall");
  const Image gate = TileOf(sheets, picks, "town.gate");
  if (!grass.Empty()) castle.Tile(grass, {0, ground, w, h - ground}, 2);
  const Rgba stone = Opaque(120, 118, 112);
  auto masonry = [&](Rect r) {
    if (!wall.Empty())
      castle.Tile(wall, r, 2);
    else
      castle.FillRect(r, stone);
    // Battlements along the top.
    for (int x = r.x; x + 14 <= r.x + r.w; x += 28) {
      const Rect merlon{x, r.y - 14, 14, 14};
      if (!wall.Empty())
        castle.Tile(wall, merlon, 2, x - r.x, 0);
      else
        castle.FillRect(merlon, stone);
    }
  };
  // The curtain wall, the keep above it and a tower on each side.
  const int keepW = w * 3 / 10, towerW = w / 9;
  masonry({w / 5, ground - h * 3 / 10, w * 3 / 5, h * 3 / 10});
  masonry({(w - keepW) / 2, ground - h / 2, keepW, h / 2 - h * 3 / 10 + 14});
  for (const int x : {w / 5 - towerW / 2, w * 4 / 5 - towerW / 2}) {
    const Rect tower{x, ground - h / 2, towerW, h / 2};
    if (!wall.Empty())
      castle.Tile(wall, tower, 2);
    else
      castle.FillRect(tower, stone);
    const double top = tower.y;
    castle.FillPolygon({{x - 8.0, top}, {x + towerW + 8.0, top}, {x + towerW / 2.0, top - towerW * 1.1}},
                       Opaque(120, 30, 36));
    // A banner on the roof's point.
    const double poleX = x + towerW / 2.0, poleTop = top - towerW * 1.1 - 26;
    castle.Line({poleX, top - towerW * 1.1}, {poleX, poleTop}, 2, Opaque(60, 50, 40));
    castle.FillPolygon({{poleX, poleTop}, {poleX + 22, poleTop + 6}, {poleX, poleTop + 12}}, Opaque(200, 170, 40));
    // Windows, lit at dusk and at night.
    for (int row = 0; row < 3; ++row)
      castle.FillRect({x + towerW / 2 - 4, tower.y + 24 + row * 44, 8, 14}, sky.window);
  }
  for (int n = 0; n < 4; ++n) castle.FillRect({(w - keepW) / 2 + 18 + n * (keepW - 36) / 3, ground - h / 2 + 30, 8, 14}, sky.window);
  // The gate in the middle of the wall.
  const Rect gateRect{w / 2 - 36, ground - 84, 72, 84};
  castle.FillRect(gateRect, Opaque(30, 24, 20));
  if (!gate.Empty()) castle.DrawWhole(gate, gateRect);
  castle.Multiply(sky.shade);
  return castle;
}

// The adversary: a splash picture fitted to the height on black.
Image Adversary(Sheets& sheets, const Picks& picks, int w, int h, const std::string& list) {
  Image picture(w, h, Opaque(0, 0, 0));
  const auto it = picks.picks.find(list);
  if (it == picks.picks.end() || it->second.empty()) return picture;
  const Pick& pick = it->second.front();
  const Image* sheet = sheets.Get(pick.sheet);
  if (sheet == nullptr) return picture;
  const Rect src = pick.rect;
  const int dh = h, dw = src.w * h / src.h;
  picture.Draw(*sheet, src, {(w - dw) / 2, 0, dw, dh});
  return picture;
}

}  // namespace

const std::vector<Image>& MoviePictures::PrologueScenes(int kind, int width, int height) {
  std::vector<Image>& scenes = prologueScenes_[kind];
  if (!scenes.empty()) return scenes;
  // Larger than the movie, so that each drifts across it.
  const int w = width * 5 / 4, h = height * 5 / 4;
  if (kind == PrologueMorning) {
    scenes.push_back(Castle(sheets_, picks_, w, h, Light::Morning));
    scenes.push_back(Land(sheets_, picks_, w, h, Light::Morning));
    scenes.push_back(Adversary(sheets_, picks_, w, h, "splash.mage"));
  } else if (kind == PrologueDark) {
    scenes.push_back(Land(sheets_, picks_, w, h, Light::Night));
    scenes.push_back(Castle(sheets_, picks_, w, h, Light::Night));
    scenes.push_back(Adversary(sheets_, picks_, w, h, "splash.demon"));
  } else {
    scenes.push_back(Land(sheets_, picks_, w, h, Light::Dusk));
    scenes.push_back(Castle(sheets_, picks_, w, h, Light::Dusk));
    scenes.push_back(Adversary(sheets_, picks_, w, h, "splash.warrior"));
  }
  return scenes;
}

void MoviePictures::PaintPrologue(int kind, int frame, int frames, int width, int height, std::uint8_t* bgr,
                                  int stride) {
  const std::vector<Image>& scenes = PrologueScenes(kind, width, height);
  const int count = static_cast<int>(scenes.size());
  const double length = static_cast<double>(std::max(1, frames)) / count;
  // A scene passes into the next over two seconds (at ten pictures a
  // second); the movie opens from black over the first two.
  constexpr int kPassing = 20, kOpening = 20;
  auto window = [&](int scene, double u, Image& out) {
    const Image& s = scenes[static_cast<std::size_t>(scene)];
    // The last scene comes to rest two thirds of the way through its time.
    if (scene == count - 1) u = std::min(1.0, u * 1.5);
    const double eased = (1 - std::cos(std::clamp(u, 0.0, 1.0) * 3.14159265)) / 2;
    const bool leftward = scene % 2 == 1;
    const int x = static_cast<int>((s.Width() - width) * (leftward ? 1 - eased : eased));
    const int y = static_cast<int>((s.Height() - height) * (0.3 + 0.4 * eased));
    out.Put(s, {x, y, width, height}, 0, 0);
  };
  const int scene = std::min(count - 1, static_cast<int>(frame / length));
  const double u = (frame - scene * length) / length;
  Image picture(width, height, Opaque(0, 0, 0));
  window(scene, u, picture);
  const double toNext = (scene + 1) * length - frame;
  int mix = 0;  // 0-256 of the next scene
  Image next;
  if (scene + 1 < count && toNext <= kPassing) {
    next = Image(width, height, Opaque(0, 0, 0));
    window(scene + 1, 0, next);
    mix = static_cast<int>(256 * (1 - toNext / kPassing));
  }
  const int light = std::min(256, frame * 256 / kOpening);
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col) {
      Rgba c = picture.At(col, row);
      if (mix > 0) c = Mix(c, next.At(col, row), mix);
      std::uint8_t* p = bgr + static_cast<std::size_t>(row) * stride + col * 3;
      p[0] = static_cast<std::uint8_t>(c.b * light / 256), p[1] = static_cast<std::uint8_t>(c.g * light / 256);
      p[2] = static_cast<std::uint8_t>(c.r * light / 256);
    }
}

}  // namespace art
