// Map tiles: the world tiles by terrain and neighbours, the dungeon tiles by
// wall pattern and feature, the town tiles and houses, and the flat colours of
// the map screens. A tile's neighbours come from the table's looks: "edge"
// (which sides continue the terrain), "coast" (where land meets the sea) and
// "walls" (which sides and corners of a dungeon floor are rock).

#include <algorithm>
#include <cmath>
#include <functional>

#include "art/ArtPainters.h"

namespace art {

namespace {

// World tile numbers of a sheet (see the manifest's notes).
constexpr int kPlain = 0, kForest = 1, kDesert = 17, kHills = 33, kMountains = 49, kCoast = 65, kOpenSea = 104;
constexpr int kSeaFrames = 112, kCastle = 120, kTown = 121, kDungeon = 122, kTower = 123, kPatches = 124;
constexpr int kPathLook2 = 125, kSiteLook = 126, kPathLook = 127, kSiteLook2 = 128, kRuins = 129;

bool Has(const std::string& sides, char side) { return sides.find(side) != std::string::npos; }

// A world pick of the sheet's world: "world2.<name>" for the second world
// when the table has it, else "world.<name>".
std::string WorldPick(ArtSet& a, bool second, const std::string& name) {
  if (second && !a.PickList("world2." + name).empty()) return "world2." + name;
  return "world." + name;
}

// How deep a point lies inside the parts of a tile that a look names: sides
// (strips of `band` pixels along N, E, S, W) and corners (quarter discs of
// radius `band` at NW, NE, SW, SE). Positive inside, negative outside.
double Depth(const Attributes& look, double x, double y, int size, double band) {
  const std::string sides = look.count("sides") ? look.at("sides") : "";
  const std::string corners = look.count("corners") ? look.at("corners") : "";
  double d = -1e9;
  if (Has(sides, 'N')) d = std::max(d, band - y);
  if (Has(sides, 'S')) d = std::max(d, band - (size - y));
  if (Has(sides, 'W')) d = std::max(d, band - x);
  if (Has(sides, 'E')) d = std::max(d, band - (size - x));
  auto corner = [&](double cx, double cy) { d = std::max(d, band - std::hypot(x - cx, y - cy)); };
  for (std::size_t i = 0; i + 2 <= corners.size(); i += 3) {
    const std::string c = corners.substr(i, 2);
    if (c == "NW") corner(0, 0);
    else if (c == "NE") corner(size, 0);
    else if (c == "SW") corner(0, size);
    else if (c == "SE") corner(size, size);
  }
  return d;
}

// Paints every pixel of the tile from one of two textures by how deep it lies
// in the look's parts: `inside` beyond `edge` pixels deep, an edge colour
// near the border, `outside` elsewhere.
void SplitTile(Image& out, const Image& outside, const Image& inside, const Attributes& look, double band,
               Rgba edgeIn, Rgba edgeOut, double edgeWidth) {
  const int size = out.Width();
  Image a(size, size), b(size, size);
  a.DrawWhole(outside, {0, 0, size, size});
  b.DrawWhole(inside, {0, 0, size, size});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = Depth(look, x + 0.5, y + 0.5, size, band);
      Rgba c = d > 0 ? b.At(x, y) : a.At(x, y);
      if (d > 0 && d <= edgeWidth) c = Mix(c, WithAlpha(edgeIn, 255), edgeIn.a);
      if (d <= 0 && d > -edgeWidth) c = Mix(c, WithAlpha(edgeOut, 255), edgeOut.a);
      out.Set(x, y, WithAlpha(c, 255));
    }
}

// A mountain of rock texture with a light and a shaded side and a snow cap.
void Mountain(Image& out, const Image& rock, double cx, double base, double half, double height) {
  const Point top{cx, base - height}, left{cx - half, base}, right{cx + half, base};
  TexturedPolygon(out, {top, left, {cx, base}}, rock, 32, Opaque(235, 225, 210));
  TexturedPolygon(out, {top, {cx, base}, right}, rock, 32, Opaque(150, 140, 135));
  const double s = 0.32;
  out.FillPolygon({top, {cx - half * s, base - height * (1 - s)}, {cx - half * s * 0.3, base - height * (1 - s) + 3},
                   {cx + half * s * 0.4, base - height * (1 - s) - 1}, {cx + half * s, base - height * (1 - s)}},
                  Opaque(240, 245, 255));
}

void Hill(Image& out, double cx, double base, double rx, double ry, Rgba colour) {
  out.FillEllipse(cx, base, rx, ry, colour);
  out.FillEllipse(cx - rx * 0.25, base - ry * 0.35, rx * 0.55, ry * 0.45, Mix(colour, Opaque(255, 255, 210), 70));
}

// A little house of a town on the world map.
void House(Image& out, double x, double base, double w, Rgba roof) {
  const double wallH = w * 0.55;
  out.FillRect({static_cast<int>(x), static_cast<int>(base - wallH), static_cast<int>(w), static_cast<int>(wallH)},
               Opaque(225, 205, 165));
  out.Frame({static_cast<int>(x), static_cast<int>(base - wallH), static_cast<int>(w), static_cast<int>(wallH)}, 1,
            Opaque(90, 70, 50));
  out.FillPolygon({{x - 2, base - wallH + 1}, {x + w / 2, base - wallH - w * 0.45}, {x + w + 2, base - wallH + 1}},
                  roof);
  out.FillRect({static_cast<int>(x + w / 2 - 2), static_cast<int>(base - 6), 4, 6}, Opaque(90, 60, 30));
}

}  // namespace

Source PaintWorldTile(ArtSet& a, const CellJob& job, Image& out) {
  const int tile = job.index % 130;
  const bool second = ArgInt(job, "second", 0) != 0;
  const int part = ArgInt(job, "part", 0);
  auto pic = [&](const std::string& name, int i = 0) { return a.Picture(WorldPick(a, second, name), i); };
  const Image* grass = pic("grass", tile);
  const Image* sea = pic("sea");
  if (grass == nullptr || sea == nullptr) return Source::Missing;
  const int n = out.Width();
  const Rect all{0, 0, n, n};
  // The patches lie over the figures and the ground the cell shows beneath
  // them: on a keyed cell they are tufts alone.
  if (!(tile == kPatches && job.keyed)) out.DrawWhole(*grass, all);
  auto edge = [&](int first) { return a.LookOf("edge", tile - first); };
  auto sides = [&](int first) {
    const Attributes& l = edge(first);
    return l.count("same") ? l.at("same") : std::string();
  };
  if (tile >= kForest && tile < kDesert) {
    const std::string same = sides(kForest);
    struct Spot {
      double x, y, s;
      char side;
    };
    const Spot spots[] = {{24, 12, 0.8, 'N'}, {4, 30, 0.8, 'W'}, {44, 30, 0.8, 'E'}, {14, 30, 0.9, 0},
                          {34, 32, 0.9, 0},   {24, 46, 1.0, 0},  {24, 58, 0.9, 'S'}};
    for (int i = 0; i < 7; ++i) {
      const Spot& s = spots[i];
      if (s.side != 0 && !Has(same, s.side)) continue;
      const Image* tree = pic("tree", tile * 7 + i);
      if (tree != nullptr) StandAt(out, *tree, s.x, s.y, s.s);
    }
  } else if (tile >= kDesert && tile < kHills) {
    const Image* sand = pic("sand", tile);
    if (sand == nullptr) return Source::Missing;
    // Sand in the middle and toward the sides that stay desert; grass at the others.
    const std::string same = sides(kDesert);
    Attributes look;
    std::string open;
    for (char c : std::string("NESW"))
      if (!Has(same, c)) open += c;
    look["sides"] = open;
    SplitTile(out, *sand, *grass, look, 7, WithAlpha(Opaque(120, 150, 60), 90), WithAlpha(Opaque(200, 170, 100), 120), 2);
  } else if (tile >= kHills && tile < kMountains) {
    const std::string same = sides(kHills);
    const Rgba hill = Opaque(92, 128, 52);
    if (Has(same, 'N')) Hill(out, 24, 14, 16, 10, hill);
    if (Has(same, 'W')) Hill(out, 6, 30, 12, 9, hill);
    if (Has(same, 'E')) Hill(out, 42, 30, 12, 9, hill);
    Hill(out, 16, 34, 15, 11, hill);
    Hill(out, 32, 40, 15, 10, Mix(hill, Opaque(90, 110, 40), 80));
  } else if (tile >= kMountains && tile < kCoast) {
    const Image* rock = pic("rock", tile);
    if (rock == nullptr) return Source::Missing;
    const std::string same = sides(kMountains);
    if (Has(same, 'N')) Mountain(out, *rock, 24, 16, 16, 20);
    if (Has(same, 'W')) Mountain(out, *rock, 4, 34, 14, 22);
    if (Has(same, 'E')) Mountain(out, *rock, 44, 34, 14, 22);
    Mountain(out, *rock, 24, 46, 22, 38);
    if (Has(same, 'S')) Mountain(out, *rock, 24, 62, 16, 18);
  } else if ((tile >= kCoast && tile < kSeaFrames) || tile == kOpenSea) {
    const Attributes& look = a.LookOf("coast", tile);
    SplitTile(out, *sea, *grass, look, 15, WithAlpha(Opaque(225, 205, 140), 255), WithAlpha(Opaque(150, 200, 230), 150),
              3);
  } else if (tile >= kSeaFrames && tile < kCastle) {
    // The sea under blocked ground: eight frames of the water drifting.
    const int f = tile - kSeaFrames;
    out.Fill(Opaque(0, 0, 0));
    out.Tile(*sea, all, 1, f * 4, f * 2);
    for (int i = 0; i < 3; ++i)
      out.FillEllipse((f * 7 + i * 17) % n, (i * 19 + f * 3) % n, 2, 1, WithAlpha(Opaque(230, 245, 255), 180));
  } else if (tile == kCastle) {
    const Image* stone = pic("stone");
    if (stone == nullptr) return Source::Missing;
    TexturedPolygon(out, {{8, 44}, {8, 20}, {40, 20}, {40, 44}}, *stone, 16, Opaque(230, 225, 215));
    for (double x : {4.0, 34.0}) {
      TexturedPolygon(out, {{x, 45}, {x, 10}, {x + 10, 10}, {x + 10, 45}}, *stone, 16, Opaque(210, 205, 200));
      out.FillPolygon({{x - 2, 11}, {x + 5, 1}, {x + 12, 11}}, Opaque(60, 80, 170));
    }
    TexturedPolygon(out, {{18, 44}, {18, 12}, {30, 12}, {30, 44}}, *stone, 16, Opaque(245, 240, 230));
    out.FillPolygon({{16, 13}, {24, 0}, {32, 13}}, Opaque(180, 40, 40));
    out.FillRoundRect({20, 32, 8, 12}, 4, Opaque(50, 30, 20));
  } else if (tile == kTown) {
    House(out, 4, 24, 16, Opaque(190, 60, 40));
    House(out, 26, 22, 18, Opaque(60, 90, 170));
    House(out, 14, 44, 18, Opaque(170, 110, 40));
  } else if (tile == kDungeon) {
    const Image* rock = pic("rock");
    if (rock == nullptr) return Source::Missing;
    TexturedPolygon(out, {{2, 46}, {10, 14}, {24, 4}, {38, 14}, {46, 46}}, *rock, 32, Opaque(190, 180, 170));
    out.FillRoundRect({14, 22, 20, 26}, 10, Opaque(10, 8, 8));
    out.FillRect({14, 40, 20, 8}, Opaque(10, 8, 8));
  } else if (tile == kTower) {
    const Image* stone = pic("stone");
    if (stone == nullptr) return Source::Missing;
    TexturedPolygon(out, {{14, 46}, {16, 8}, {32, 8}, {34, 46}}, *stone, 16, Opaque(120, 110, 130));
    out.FillPolygon({{12, 10}, {24, -2}, {36, 10}}, Opaque(70, 40, 90));
    out.FillRect({22, 16, 4, 6}, Opaque(250, 220, 120));
  } else if (tile == kPatches) {
    // Tufts of tall grass with a flower in every other one.
    for (int i = 0; i < 9; ++i) {
      const double x = (i * 17 + tile) % 40 + 4, y = (i * 29 + 7) % 38 + 8;
      for (int b = -1; b <= 1; ++b)
        out.Line({x + b * 2.0, y}, {x + b * 4.0, y - 7 + (b != 0 ? 2 : 0)}, 1.5, b == 0 ? Opaque(60, 120, 40) : Opaque(85, 150, 55));
      if (i % 2 == 0) out.FillEllipse(x, y - 7, 1.5, 1.5, i % 4 ? Opaque(250, 230, 90) : Opaque(240, 120, 150));
    }
  } else if (tile == kPathLook2) {
    // The tear's rainbow bridge: the whole cell is the crossing, an arch of
    // the seven colours over open water from the west side to the east.
    out.Tile(*sea, all, 1, 0, 0);
    static const Rgba kBands[7] = {Opaque(230, 60, 60),  Opaque(245, 150, 50), Opaque(250, 230, 80),
                                   Opaque(90, 200, 90),  Opaque(70, 150, 235), Opaque(90, 80, 200),
                                   Opaque(170, 90, 210)};
    const double cx = n / 2.0, cy = n * 0.92, outer = n * 0.56, band = n * 0.045;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        const int b = static_cast<int>((outer - r) / band);
        if (b < 0 || b >= 7) continue;
        // The arch, and its paler reflection in the water below its feet.
        if (y + 0.5 <= cy) out.Set(x, y, kBands[b]);
        else out.Set(x, y, Mix(out.At(x, y), kBands[b], 90));
      }
    for (int i = 0; i < 6; ++i)
      out.FillEllipse((i * 13 + 5) % n, (i * 7 + 3) % (n / 2) + 2, 1, 1, WithAlpha(Opaque(255, 255, 255), 220));
  } else if (tile == kPathLook) {
    const Image* path = pic("path");
    if (path == nullptr) return Source::Missing;
    Attributes look;
    look["sides"] = "NS";
    Image road(n, n);
    road.DrawWhole(*path, all);
    SplitTile(out, *grass, road, look, 32, WithAlpha(Opaque(150, 120, 80), 80), WithAlpha(Opaque(90, 130, 50), 90), 2);
  } else if (tile == kSiteLook || tile == kSiteLook2 || tile == kRuins) {
    const Image* stone = pic("stone");
    if (stone == nullptr) return Source::Missing;
    if (tile != kRuins) out.FillEllipse(24, 26, 20, 16, WithAlpha(Opaque(180, 170, 150), 200));
    const double xs[] = {8, 20, 32, 40};
    for (int i = 0; i < 4; ++i) {
      const double h = tile == kRuins ? 10 + (i * 7) % 16 : 22;
      TexturedPolygon(out, {{xs[i], 40}, {xs[i], 40 - h}, {xs[i] + 6, 40 - h + (tile == kRuins ? 3 : 0)}, {xs[i] + 6, 40}},
                      *stone, 16, Opaque(220, 215, 205));
    }
  }
  out.Multiply(DayTint(part));
  return Source::Tile;
}

Source PaintDungeonTile(ArtSet& a, const CellJob& job, Image& out) {
  const int set = ArgInt(job, "set", 0);
  const int value = job.index;
  const std::string base = "dungeon" + std::to_string(set) + ".";
  const Image* floor = a.Picture(base + "floor", value);
  const Image* wall = a.Picture(base + "wall", value);
  if (floor == nullptr || wall == nullptr) return Source::Missing;
  const int n = out.Width();
  const Rect all{0, 0, n, n};
  // Set 0 draws its features (values 50 up) on a keyed cell over the floor beneath.
  const bool overlay = job.keyed;
  if (value == 0) {
    out.Fill(Opaque(6, 6, 10));
    return Source::Drawn;
  }
  if (value == 1) {
    out.DrawWhole(*wall, all);
    return Source::Tile;
  }
  if (!overlay) {
    const Attributes& look = a.LookOf("walls", value >= 2 && value <= 48 ? value : 14);
    SplitTile(out, *floor, *wall, look, 10, WithAlpha(Opaque(255, 240, 210), 70), WithAlpha(Opaque(0, 0, 0), 110), 2);
  }
  auto feature = [&](const std::string& name, int i = 0) {
    const Image* p = a.Picture(base + name, i);
    if (p == nullptr) p = a.Picture("dungeon." + name, i);
    if (p != nullptr) out.DrawWhole(*p, all);
    return p != nullptr;
  };
  switch (value) {
    case 49: case 50: feature("door", value - 49); break;
    case 51: feature("up"); break;
    case 52: feature("down"); break;
    case 53:
      feature("up");
      {
        Image half(n, n);
        const Image* down = a.Picture("dungeon.down");
        if (down != nullptr) half.DrawWhole(*down, all);
        out.Put(half, {n / 2, 0, n - n / 2, n}, n / 2, 0);
      }
      break;
    case 54: case 55: case 56: case 57: {
      // A chest (54), opened and emptied (55); the bottom floor's special
      // chest (56), opened (57).
      // The closed chest sits in the middle of its cell, where a figure of
      // the cell stands, not at its foot, which a figure of the row below
      // stands before; an opened one keeps its base and raises its lid.
      const Image chest = ChestPicture(a, value >= 56, value % 2 == 1 ? 1.0 : 0.0, 0, false);
      const Image closed = ChestPicture(a, value >= 56, 0.0, 0, false);
      if (chest.Empty() || closed.Empty()) return Source::Missing;
      const double scale = FitScale(ChestPicture(a, true, 1.0, 0, false), n - 6, n - 8, 2);
      const double height = closed.Bounds({0, 0, closed.Width(), closed.Height()}).h * scale;
      StandAt(out, chest, n / 2.0, std::round((n + height) / 2.0), scale);
      break;
    }
    case 58: out.FillEllipse(n / 2.0, n / 2.0, n * 0.36, n * 0.3, Opaque(8, 6, 6)); break;
    case 59: feature("trap"); break;
    case 60: feature("warp"); break;
    case 61: case 62: case 71: case 72: {
      // A passage through the rock: found (rubble in the opening) or open.
      if (overlay) out.Fill({});
      const bool upDown = value == 61 || value == 71;
      Image rock(n, n);
      rock.DrawWhole(*wall, all);
      Attributes look;
      look["sides"] = upDown ? "EW" : "NS";
      Image opened(n, n);
      SplitTile(opened, *floor, rock, look, 14, WithAlpha(Opaque(255, 240, 210), 60), WithAlpha(Opaque(0, 0, 0), 100), 2);
      out.DrawWhole(opened, all);
      if (value <= 62) feature("rubble");
      break;
    }
    default:
      if (value >= 73) {
        // Water, eight frames drifting.
        const Image* water = a.Picture(base + "water");
        if (water == nullptr) water = a.Picture("world.sea");
        if (water == nullptr) return Source::Missing;
        out.Tile(*water, all, 1, (value - 73) * 4, (value - 73) * 2);
      }
      break;
  }
  return Source::Tile;
}

Source PaintTownTile(ArtSet& a, const CellJob& job, Image& out) {
  // Cell = base + 18 family + 9 night + slot.
  static const char* const kSlots[9] = {"wall", "street", "verge", "gate", "halldoor", "hallfloor", "door", "bwall",
                                        "labyrinth"};
  const int family = job.index / 18, night = job.index / 9 % 2, slot = job.index % 9;
  auto picture = [&](int s) {
    const std::string own = "town" + std::to_string(family) + "." + kSlots[s];
    return a.Picture(a.PickList(own).empty() ? std::string("town.") + kSlots[s] : own, job.index);
  };
  const Image* p = picture(slot);
  if (p == nullptr) return Source::Missing;
  const int n = out.Width();
  // Gates and doors are set in the wall they open.
  const int under = slot == 3 ? 0 : slot == 4 || slot == 6 ? 7 : -1;
  if (under >= 0 && picture(under) != nullptr) out.DrawWhole(*picture(under), {0, 0, n, n});
  out.DrawWhole(*p, {0, 0, n, n});
  if (night) out.Multiply(DayTint(2));
  return Source::Tile;
}

const char* FacilitySignText(int kind) {
  static const char* const kSigns[5] = {"宿屋", "よろず屋", "酒場", "魔術の館", "神殿"};
  return kind >= 0 && kind < 5 ? kSigns[kind] : "";
}

Source PaintHouse(ArtSet& a, const CellJob& job, Image& out) {
  // A run per family and time: images of the building kinds at +0 to +8,
  // the facilities' signs at +9 to +13, further cells repeat the images.
  const int k = job.index;
  const bool night = ArgInt(job, "night", 0) != 0;
  const int n = out.Width();
  if (k >= 9 && k < 14) {
    const int kind = k - 9;
    // A hanging board with the facility's emblem and name; the name keeps
    // clear of the board's rim (four words fit at 13 pixels).
    const Rect board{2, 22, n - 4, 44};
    constexpr int kRim = 3, kEmblem = 24, kClear = 3;
    out.Line({20, 4}, {20, 24}, 2, Opaque(70, 50, 30));
    out.Line({n - 20.0, 4}, {n - 20.0, 24}, 2, Opaque(70, 50, 30));
    out.FillRoundRect(board, 6, Opaque(120, 80, 40));
    out.FillRoundRect({board.x + kRim, board.y + kRim, board.w - 2 * kRim, board.h - 2 * kRim}, 4, Opaque(170, 120, 65));
    const Image* emblem = a.Picture("house.emblem", kind);
    const int emblemX = board.x + kRim + 2;
    if (emblem != nullptr) out.DrawWhole(*emblem, {emblemX, board.y + (board.h - kEmblem) / 2, kEmblem, kEmblem});
    TextStyle s = LabelTextStyle(16);
    s.fill = Opaque(255, 245, 210);
    s.shadow = WithAlpha(Opaque(40, 20, 0), 255);
    const int textX = emblemX + kEmblem + 2, textRight = board.x + board.w - kRim - kClear;
    a.Text().DrawFitted(out, {textX, board.y + kRim, textRight - textX, board.h - 2 * kRim}, FacilitySignText(kind), s);
    if (night) out.Multiply(DayTint(2));
    return Source::Drawn;
  }
  const int kind = (k >= 14 ? k - 14 : k) % 9;
  const Image* roof = a.Picture("house.roof", kind);
  const Image* wall = a.Picture("house.wall", kind);
  if (roof == nullptr || wall == nullptr) return Source::Missing;
  // The roof seen from above and the south: a ridge, two slopes, a chimney.
  TexturedPolygon(out, {{0, 56}, {8, 6}, {n - 8.0, 6}, {n + 0.0, 56}}, *roof, 24, Opaque(255, 255, 255));
  TexturedPolygon(out, {{8, 6}, {n - 8.0, 6}, {n - 14.0, 28}, {14, 28}}, *roof, 24, Opaque(185, 180, 175));
  out.Line({8, 6}, {n - 8.0, 6}, 3, Opaque(60, 40, 30));
  TexturedPolygon(out, {{4, 56}, {n - 4.0, 56}, {n - 4.0, n + 0.0}, {4, n + 0.0}}, *wall, 24, Opaque(235, 230, 220));
  for (int w = 0; w < 2; ++w) {
    const int x = w == 0 ? 16 : n - 34;
    out.FillRect({x, 66, 18, 14}, night ? Opaque(250, 210, 110) : Opaque(90, 120, 150));
    out.Frame({x - 1, 65, 20, 16}, 2, Opaque(70, 50, 30));
  }
  out.FillRect({n - 30, 0, 10, 16}, Opaque(130, 70, 50));
  if (night) out.Multiply(DayTint(2));
  return Source::Tile;
}

Source PaintColour(ArtSet& /*a*/, const CellJob& job, Image& out) {
  const std::vector<int> v = IntList(Arg(job, "rgb"));
  const int i = job.index * 3;
  if (i + 2 >= static_cast<int>(v.size())) return Source::Missing;
  out.Fill(Opaque(v[i], v[i + 1], v[i + 2]));
  return Source::Drawn;
}

Source PaintMapMarker(ArtSet& /*a*/, const CellJob& job, Image& out) {
  // A party or place marker: a bright diamond, its frames pulsing.
  const double w = out.Width(), h = out.Height();
  const Rgba colour = ArgColour(job, "rgb", Opaque(255, 255, 255));
  const double grow = 1.0 - 0.12 * (job.index % 3);
  out.FillPolygon({{w / 2, 0.5}, {w - 0.5, h / 2}, {w / 2, h - 0.5}, {0.5, h / 2}}, Opaque(20, 20, 20));
  out.FillPolygon({{w / 2, h / 2 - h / 2 * grow + 1.5}, {w / 2 + w / 2 * grow - 1.5, h / 2},
                   {w / 2, h / 2 + h / 2 * grow - 1.5}, {w / 2 - w / 2 * grow + 1.5, h / 2}},
                  colour);
  return Source::Drawn;
}

}  // namespace art
