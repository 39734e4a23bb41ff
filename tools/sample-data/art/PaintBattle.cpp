// The battle field: the grid's cell pictures (outlines of the perspective
// cells), the floating digits, the backdrop pieces (the ground drawn in the
// grid's perspective, the horizon, the sides and the front edge), obstacles,
// effects and chests.

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/ArtPainters.h"
#include "ui/common/GridTables.h"

namespace art {

namespace {

// Screen y of a corner row and x of a corner, read from the game's grid.
double RowY(int row) { return CornerGrid[static_cast<std::size_t>(row)][0].y; }
double CornerX(int row, int column) {
  return CornerGrid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)].x;
}

// The grid position (column u, row v, both fractional; outside 0-16 off the
// grid) of a screen point below the top corner row.
void GridPosition(double x, double y, double& u, double& v) {
  int row = 0;
  while (row < kGridSize - 1 && y >= RowY(row + 1)) ++row;
  const double t = std::clamp((y - RowY(row)) / std::max(1.0, RowY(row + 1) - RowY(row)), -0.5, 1.5);
  v = row + t;
  const double left = CornerX(row, 0) + (CornerX(row + 1, 0) - CornerX(row, 0)) * t;
  const double right = CornerX(row, kGridSize) + (CornerX(row + 1, kGridSize) - CornerX(row, kGridSize)) * t;
  u = kGridSize * (x - left) / std::max(1.0, right - left);
}

// The ground of a backdrop: every pixel takes the texture of the grid cell it
// lies in (picture (column + row) of the list), faint lines part the cells,
// the ground off the grid is darker.
void PerspectiveGround(ArtSet& a, Image& out, int screenTop, const std::string& pick, Rgba lines, Rgba multiply) {
  std::vector<const Image*> tiles;
  for (int i = 0; i < static_cast<int>(a.PickList(pick).size()); ++i)
    if (const Image* t = a.Picture(pick, i)) tiles.push_back(t);
  if (tiles.empty()) return;
  const int n = static_cast<int>(tiles.size());
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      double u = 0, v = 0;
      GridPosition(x + 0.5, screenTop + y + 0.5, u, v);
      const int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
      const Image* tile = tiles[static_cast<std::size_t>(((cu * 7 + cv * 3) % n + n) % n)];
      const double fu = u - cu, fv = v - cv;
      Rgba c = tile->At(std::clamp(static_cast<int>(fu * tile->Width()), 0, tile->Width() - 1),
                        std::clamp(static_cast<int>(fv * tile->Height()), 0, tile->Height() - 1));
      c = {static_cast<std::uint8_t>(c.r * multiply.r / 255), static_cast<std::uint8_t>(c.g * multiply.g / 255),
           static_cast<std::uint8_t>(c.b * multiply.b / 255), 255};
      const bool onGrid = u >= 0 && u <= kGridSize && v >= 0 && v <= kGridSize;
      const double near = std::min({fu, 1 - fu, fv, 1 - fv}) * 32;
      if (onGrid && near < 1.2) c = Mix(c, WithAlpha(lines, 255), lines.a);
      if (!onGrid) c = Mix(c, Opaque(0, 0, 0), 70);
      out.Set(x, y, c);
    }
}

// The screen places of the backdrop's pieces above the grid: the corners and
// the strip between them show one band, 96 pixels high, from y 128.
constexpr int kBandTop = 128;
int PieceScreenX(const std::string& piece) { return piece == "n" ? 154 : piece == "ne" ? 768 : 0; }

// The band above the ground: sky, then the scenery of a class (0 plain land,
// 1 sea, 2 mountains, 3 dungeon wall, 4 town houses), drawn for the part of
// the screen from `screenX` that the picture covers. The scenery stands at
// the same screen places in every piece of a set, so the corners and the
// strip meet without a seam.
void Horizon(ArtSet& a, Image& out, int scenery, bool night, int seed, int screenX) {
  const int w = out.Width(), h = out.Height();
  out.Gradient({0, 0, w, h}, night ? Opaque(10, 15, 45) : Opaque(90, 150, 220),
               night ? Opaque(40, 50, 90) : Opaque(200, 225, 245));
  auto tex = [&](const std::string& name) { return a.Picture(name, seed); };
  // The first screen place at or left of the picture, by a step.
  auto firstPlace = [&](int step, int shift) { return screenX - ((screenX - shift) % step + step) % step - step; };
  switch (scenery) {
    case 1: {  // the sea to the horizon
      const Image* sea = tex("world.sea");
      if (sea != nullptr) out.Tile(*sea, {0, h / 2, w, h - h / 2}, 1, screenX, 0);
      out.FillRect({0, h / 2, w, 2}, WithAlpha(Opaque(235, 245, 255), 160));
      break;
    }
    case 2: {  // a mountain range
      const Image* rock = tex("world.rock");
      if (rock == nullptr) break;
      for (int sx = firstPlace(60, seed * 23 % 40); sx < screenX + w + 70; sx += 60) {
        const double cx = sx - screenX;
        const double peak = h * (0.15 + 0.25 * ((((sx / 60) * 37 + seed) % 5 + 5) % 5) / 5.0);
        TexturedPolygon(out, {{cx - 70, static_cast<double>(h)}, {cx, peak}, {cx + 70, static_cast<double>(h)}}, *rock,
                        32, Opaque(200, 195, 190));
        out.FillPolygon({{cx, peak}, {cx - 12, peak + 14}, {cx + 12, peak + 14}}, Opaque(245, 248, 255));
      }
      break;
    }
    case 3: {  // a dungeon wall
      const Image* wall = a.Picture("backdrop.wall", seed);
      if (wall != nullptr) out.Tile(*wall, {0, 0, w, h}, 2, screenX, 0);
      out.Gradient({0, h - 24, w, 24}, WithAlpha(Opaque(0, 0, 0), 0), WithAlpha(Opaque(0, 0, 0), 150));
      out.Gradient({0, 0, w, 24}, WithAlpha(Opaque(0, 0, 0), 180), WithAlpha(Opaque(0, 0, 0), 0));
      break;
    }
    case 4: {  // house fronts of a town, along the whole width
      for (int sx = firstPlace(110, seed * 37 % 90); sx < screenX + w + 110; sx += 110) {
        const int house = sx / 110 + seed;
        const Image* wall = a.Picture("house.wall", house);
        const Image* roof = a.Picture("house.roof", house);
        if (wall == nullptr || roof == nullptr) break;
        const double x = sx - screenX;
        TexturedPolygon(out, {{x + 4.0, h - 0.0}, {x + 4.0, h * 0.45}, {x + 100.0, h * 0.45}, {x + 100.0, h - 0.0}},
                        *wall, 32, Opaque(240, 235, 225));
        TexturedPolygon(out, {{x - 2.0, h * 0.47}, {x + 52.0, h * 0.08}, {x + 106.0, h * 0.47}}, *roof, 32,
                        Opaque(255, 255, 255));
        const Rgba pane = night ? Opaque(250, 210, 110) : Opaque(80, 110, 140);
        out.FillRect({static_cast<int>(x) + 20, static_cast<int>(h * 0.6), 16, 14}, pane);
        out.FillRect({static_cast<int>(x) + 66, static_cast<int>(h * 0.6), 16, 14}, pane);
      }
      break;
    }
    default: {  // distant hills and a line of trees
      for (int sx = firstPlace(80, seed * 11 % 50); sx < screenX + w + 80; sx += 80)
        out.FillEllipse(sx - screenX, h * 0.85, 70, h * 0.3, Opaque(90, 140, 70));
      for (int sx = firstPlace(28, seed * 7 % 30); sx < screenX + w + 28; sx += 28) {
        const Image* tree = a.Picture("world.tree", sx / 28 + seed);
        if (tree != nullptr) StandAt(out, *tree, sx - screenX, h - 2.0 - (((sx * 13) % 9 + 9) % 9), 1.0);
      }
      break;
    }
  }
  if (night) out.Multiply(DayTint(2));
}

// The part of a side piece that lies off the grid: left of the grid's left
// edge (or right of its right edge), below the top corner row (above it the
// corners and the strip show the band).
bool OffGrid(int x, int screenY, int pieceX, bool left) {
  if (screenY < RowY(0)) return false;
  double u = 0, v = 0;
  GridPosition(pieceX + x + 0.5, screenY + 0.5, u, v);
  return left ? u < -0.05 : u > kGridSize + 0.05;
}

// What lies beside the grid at the ground's level, for a side piece at
// screen (pieceX, 128): the sea, rock or a dungeon wall; land and a town's
// streets leave it to the ground piece under it.
bool SideScenery(ArtSet& a, Image& out, int scenery, bool night, int seed, int pieceX) {
  const std::string tile = scenery == 1 ? "world.sea" : scenery == 2 ? "world.rock" : scenery == 3 ? "backdrop.wall" : "";
  const Image* p = tile.empty() ? nullptr : a.Picture(tile, seed);
  if (p == nullptr) return false;
  const int w = out.Width(), h = out.Height();
  Image side(w, h);
  side.Tile(*p, {0, 0, w, h}, scenery == 1 ? 1 : 2, pieceX, kBandTop);
  if (scenery != 1) side.Gradient({0, 0, w, h}, WithAlpha(Opaque(0, 0, 0), 40), WithAlpha(Opaque(0, 0, 0), 140));
  if (night) side.Multiply(DayTint(2));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (OffGrid(x, kBandTop + y, pieceX, pieceX == 0)) out.Set(x, y, side.At(x, y));
  return true;
}

}  // namespace

Source PaintGridCell(ArtSet& /*a*/, const CellJob& job, Image& out) {
  const int r = job.index / 8, c = job.index % 8;
  const double llx = CornerX(r + 1, c);
  const double h = out.Height() - 1;
  const std::vector<Point> quad = {{CornerX(r, c) - llx + 0.5, 0.5},
                                   {CornerX(r, c + 1) - llx - 0.5, 0.5},
                                   {CornerX(r + 1, c + 1) - llx - 0.5, h},
                                   {0.5, h}};
  const Rgba colour = ArgColour(job, "rgb", Opaque(255, 255, 255));
  out.FillPolygon(quad, WithAlpha(colour, ArgInt(job, "fill", 90)));
  for (std::size_t i = 0; i < quad.size(); ++i) out.Line(quad[i], quad[(i + 1) % quad.size()], 2, colour);
  return Source::Drawn;
}

Source PaintGridFloor(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // The floor of a square of the grid's cells (corner columns and rows "from"
  // to "to") for a picture placed at ("x", "y") on a screen that shows the
  // grid "lift" pixels higher: tiles parted by faint lines, nothing around
  // them. The far edge has no line: figures standing on the far row rise
  // over the wall behind it, not over a border.
  const int px = ArgInt(job, "x", 0), py = ArgInt(job, "y", 0) + ArgInt(job, "lift", 0);
  const double from = ArgInt(job, "from", 0), to = ArgInt(job, "to", kGridSize);
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      double u = 0, v = 0;
      GridPosition(px + x + 0.5, py + y + 0.5, u, v);
      if (u < from || u > to || v < from || v > to) continue;
      const int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
      const double fu = u - cu, fv = v - cv;
      Rgba c = (cu + cv) % 2 == 0 ? Opaque(52, 46, 40) : Opaque(62, 55, 47);
      const bool farEdge = v - from < 0.5;
      const double near = std::min({fu, 1 - fu, farEdge ? 1.0 : fv, 1 - fv}) * 32;
      if (near < 1.2) c = Opaque(150, 128, 80);
      out.Set(x, y, c);
    }
  return Source::Drawn;
}

Source PaintBattleDigits(ArtSet& a, const CellJob& job, Image& out) {
  // The miss mark, then digits 0-9 in two looks (a + 2n and its blink),
  // damage first and recovery after.
  if (job.index == 0) {
    TextStyle s = KeyTextStyle(14);
    s.fill = Opaque(200, 220, 255);
    a.Text().DrawFitted(out, {0, 0, out.Width(), out.Height()}, "MISS", s);
    return Source::Drawn;
  }
  const int i = job.index - 1;
  const bool recovery = i >= 20, blink = i % 2 == 1;
  const int digit = i % 20 / 2;
  TextStyle s = KeyTextStyle(16);
  s.fill = recovery ? (blink ? Opaque(200, 255, 200) : Opaque(90, 230, 110))
                    : (blink ? Opaque(255, 255, 255) : Opaque(255, 200, 80));
  a.Text().DrawFitted(out, {0, 0, out.Width(), out.Height()}, std::string(1, static_cast<char>('0' + digit)), s);
  return Source::Drawn;
}

Source PaintBackdrop(ArtSet& a, const CellJob& job, Image& out) {
  // kind: world (piece by the index of a 34-piece set), dungeon or town
  // (piece named by the run); the pieces' screen places: NW (0, 128),
  // N (154, 128), NE (768, 128), W (0, 128), E (870, 128), ground (0, 224),
  // S (0, 561).
  const std::string kind = Arg(job, "kind", "world");
  const bool night = ArgInt(job, "night", 0) != 0;
  std::string piece = Arg(job, "piece");
  // The pieces of one set share the scenery's seed, so that they meet.
  const int seed = ArgInt(job, "variant", 0);
  if (kind == "town") {
    static const char* const kOrder[7] = {"nw", "ne", "n", "w", "e", "s", "ground"};
    piece = kOrder[job.index % 7];
  }
  const int scenery = kind == "dungeon" ? 3 : kind == "town" ? 4 : ArgInt(job, "scenery", 0);
  const Rgba dark = night ? DayTint(2) : Opaque(255, 255, 255);
  const std::string ground = Arg(job, "ground", "world.grass");
  // The class of what the piece shows: the run's "classes" list by the
  // piece's variant (the last one for the variants past the list).
  const std::vector<int> classes = IntList(Arg(job, "classes"));
  const int shown = classes.empty() ? scenery
                                    : classes[static_cast<std::size_t>(std::min<int>(job.index, classes.size() - 1))];
  if (piece == "ground") {
    PerspectiveGround(a, out, 224, ground, WithAlpha(Opaque(20, 30, 10), 120), dark);
    return Source::Tile;
  }
  if (piece == "n" || piece == "nw" || piece == "ne") {
    // Corners and the strip show the band of their own class.
    Horizon(a, out, shown, night, seed, PieceScreenX(piece));
    return Source::Tile;
  }
  if (piece == "w" || piece == "e") return SideScenery(a, out, shown, night, seed, piece == "w" ? 0 : 870) ? Source::Tile : Source::Drawn;
  if (piece == "s") {
    const int s = shown;
    const int w = out.Width(), h = out.Height();
    if (s == 1) {
      const Image* sea = a.Picture("world.sea");
      if (sea != nullptr) out.Tile(*sea, {0, 4, w, h - 4}, 1, 0, 0);
      out.FillRect({0, 3, w, 2}, WithAlpha(Opaque(230, 240, 255), 200));
    } else if (s == 2 || s == 3) {
      const Image* rock = a.Picture(s == 2 ? "world.rock" : "backdrop.wall", seed);
      if (rock != nullptr) out.Tile(*rock, {0, 6, w, h - 6}, 1, 0, 0);
      out.Gradient({0, 6, w, h - 6}, WithAlpha(Opaque(0, 0, 0), 60), WithAlpha(Opaque(0, 0, 0), 140));
    } else {
      for (int x = -(seed * 13 % 24); x < w; x += 24) {
        out.FillEllipse(x + 12, h - 12, 16, 14, Opaque(60, 110, 45));
        out.FillEllipse(x + 8, h - 18, 7, 6, Opaque(90, 150, 60));
      }
    }
    if (night) out.Multiply(DayTint(2));
    return Source::Tile;
  }
  return Source::Missing;
}

Source PaintObstacle(ArtSet& a, const CellJob& job, Image& out) {
  // Runs of six per set (j 0-3 small, 4-5 big), or of ten in the dungeons
  // (6-9 the frames of one animated obstacle).
  const int per = ArgInt(job, "per", 6);
  const int j = job.index % per, set = job.index / per;
  const std::string pick = Arg(job, "pick", "obstacle.rock");
  const bool night = ArgInt(job, "night", 0) != 0;
  const int w = out.Width(), h = out.Height();
  if (j >= 6) {
    // A burning brazier: the flame's frames flicker.
    const Image* stand = a.Picture("obstacle.brazier");
    const Image* flame = a.Picture("obstacle.flame", j - 6);
    if (stand == nullptr || flame == nullptr) return Source::Missing;
    StandAt(out, *stand, w / 2.0 + 8, h - 1.0, 1.0);
    StandAt(out, *flame, w / 2.0 + 8, h - 20.0, 1.0);
    return Source::Tile;
  }
  const Image* p = a.Picture(pick, set * 6 + j);
  if (p == nullptr) return Source::Missing;
  const bool big = j >= 4;
  const double scale = FitScale(*p, big ? w - 8 : 32, h - 4, big ? 3 : 1.5);
  StandAt(out, *p, big ? w / 2.0 : 32.0, h - 1.0, scale);
  if (night) out.Multiply(DayTint(2));
  return Source::Tile;
}

Source PaintEffect(ArtSet& a, const CellJob& job, Image& out) {
  // A run of pictures of `frames` frames each: frame f of a picture grows
  // and fades; the table's list gives the picture of each group.
  const int frames = ArgInt(job, "frames", 4);
  const int group = job.index / frames, f = job.index % frames;
  const std::string pick = Arg(job, "pick", "effect.burst");
  const int w = out.Width(), h = out.Height();
  if (pick == "ward") {
    out.FillEllipse(w / 2.0, h / 2.0, w / 2.0 - 2 + f, h / 2.0 - 4, WithAlpha(Opaque(120, 200, 255), 90 + 40 * f));
    out.FillEllipse(w / 2.0, h / 2.0, w / 2.0 - 8, h / 2.0 - 10, WithAlpha(Opaque(220, 245, 255), 60));
    return Source::Drawn;
  }
  if (pick == "shade") {
    out.Fill(WithAlpha(Opaque(0, 0, 20), 130));
    return Source::Drawn;
  }
  const Image* p = a.Picture(pick, group + ArgInt(job, "offset", 0));
  if (p == nullptr) return Source::Missing;
  const double grow = 0.55 + 0.45 * (f + 1) / frames;
  const int s = static_cast<int>(std::min(w, h) * grow);
  Look look;
  look.alpha = 256 - 150 * f / std::max(frames - 1, 1) * (f + 1 == frames ? 1 : 0) - 30 * f / frames;
  const int dx = ArgInt(job, "drift", 0) * f;
  out.DrawWhole(*p, {(w - s) / 2 + dx, (h - s) / 2, s, s}, look);
  return Source::Tile;
}

Image ChestPicture(ArtSet& a, bool special, double open, double light, bool gold) {
  const Image* picture = a.Picture("chest");
  if (picture == nullptr) return {};
  const Rect b = picture->Bounds({0, 0, picture->Width(), picture->Height()});
  if (b.w == 0) return {};
  // The ordinary chest is of wood; the special one keeps its gold.
  Image chest = picture->Crop(b);
  if (!special) chest.Multiply(Opaque(190, 130, 85));
  // The lid is the picture's upper part; raised, it stands above the body,
  // shorter as it tips back, its inside darker, and the chest's inside shows
  // between them.
  const int lidH = b.h * 11 / 25;
  const int inner = static_cast<int>(std::lround(lidH * 0.5 * open));
  const int lift = static_cast<int>(std::lround(lidH * 0.7 * open));
  Image pic(b.w, b.h + lift);
  const int bodyTop = lift + lidH;
  pic.Put(chest, {0, lidH, b.w, b.h - lidH}, 0, bodyTop);
  if (open > 0) {
    const int lidShown = std::max(2, static_cast<int>(std::lround(lidH * (1 - 0.45 * open))));
    Look back;
    const int shade = static_cast<int>(255 - 110 * open);
    back.multiply = Opaque(shade, shade, shade);
    pic.Draw(chest, {0, 0, b.w, lidH}, {0, bodyTop - inner - lidShown, b.w, lidShown}, back);
    pic.FillRoundRect({2, bodyTop - inner, b.w - 4, inner + 2}, 2,
                      Mix(Opaque(30, 18, 10), Opaque(255, 225, 130), static_cast<int>(256 * light)));
    if (gold)
      for (int i = 0; i < 5; ++i)
        pic.FillEllipse(5 + (b.w - 10) * i / 4.0, bodyTop - inner / 2.0, 3, 2, Opaque(250, 215, 90));
  } else {
    pic.Put(chest, {0, 0, b.w, lidH}, 0, 0);
  }
  return pic;
}

Source PaintChest(ArtSet& a, const CellJob& job, Image& out) {
  // Six frames: the chest, its lid rising on a gleam from inside, the last
  // one open with its gold (the picture a found chest keeps while its items
  // are shown).
  static constexpr double kOpen[6] = {0, 0.15, 0.4, 0.7, 0.9, 1.0};
  static constexpr double kLight[6] = {0, 0.9, 0.8, 0.6, 0.4, 0.2};
  const int f = std::clamp(job.index, 0, 5), w = out.Width(), h = out.Height();
  const bool special = ArgInt(job, "special", 0) != 0;
  const Image chest = ChestPicture(a, special, kOpen[f], kLight[f], f == 5);
  if (chest.Empty()) return Source::Missing;
  // Every frame at the open chest's scale, so that the body stays put.
  const double scale = FitScale(ChestPicture(a, special, 1.0, 0, false), w - 8, h - 8, 2);
  StandAt(out, chest, w / 2.0, h - 4.0, scale);
  return Source::Tile;
}

}  // namespace art
