/*
 * Connects the table of picks to the drawing code. A painter is looked up by name, reads its
 * settings from the job's run through the Arg functions, which turn text into numbers, lists or
 * colours and fall back when it is missing or malformed, and draws with the shared helpers at the
 * end. Those helpers build on Image's scaling and blending and measure figures by their visible
 * pixels.
 */
#include "art/ArtPainters.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace art {

// An unknown name gives null, so callers must test the result before calling it. The map is built
// once, on the first call.
Painter FindPainter(const std::string& name) {
  static const std::map<std::string, Painter> painters = {
      {"world", PaintWorldTile},     {"dungeon", PaintDungeonTile},   {"town", PaintTownTile},
      {"house", PaintHouse},         {"colour", PaintColour},         {"map-marker", PaintMapMarker},
      {"grid-cell", PaintGridCell},  {"grid-floor", PaintGridFloor},  {"battle-digits", PaintBattleDigits},
      {"backdrop", PaintBackdrop},
      {"obstacle", PaintObstacle},   {"effect", PaintEffect},         {"chest", PaintChest},
      {"figure", PaintFigure},       {"shadow", PaintShadow},         {"portrait", PaintPortrait},
      {"kind-picture", PaintKindPicture}, {"keeper", PaintKeeper},    {"window", PaintWindowPanel},
      {"tail", PaintWindowTail},     {"menu-button", PaintMenuButton}, {"sub-button", PaintSubButton},
      {"badge", PaintBadge},         {"icon", PaintIcon},             {"arrow", PaintArrow},
      {"cursor", PaintCursor},       {"label", PaintLabel},           {"flash", PaintFlash},
      {"screen", PaintScreen},       {"panel", PaintPanel},           {"gauge", PaintGauge},
  };
  const auto it = painters.find(name);
  return it == painters.end() ? nullptr : it->second;
}

// The fallback stands in only for a missing run or key; a key present with an empty value returns
// the empty text.
std::string Arg(const CellJob& job, const std::string& key, const std::string& fallback) {
  if (job.run == nullptr) return fallback;
  const auto it = job.run->args.find(key);
  return it == job.run->args.end() ? fallback : it->second;
}

int ArgInt(const CellJob& job, const std::string& key, int fallback) {
  const std::string v = Arg(job, key);
  if (v.empty()) return fallback;
  try {
    // std::stoi reads a leading number and ignores the rest, so "12px" gives 12. Text without a
    // number, or one too large for an int, throws and ends in the fallback.
    return std::stoi(v);
  } catch (...) {
    return fallback;
  }
}

std::vector<std::string> ArgList(const CellJob& job, const std::string& key) {
  std::vector<std::string> words;
  const std::string all = Arg(job, key);
  // Running up to and including the size keeps an empty word after a trailing comma: "a,,b," gives
  // "a", "", "b" and "". Positions therefore stay meaningful, while an empty attribute gives no
  // words at all.
  for (std::size_t i = 0, j; i <= all.size() && !all.empty(); i = j + 1) {
    j = all.find(',', i);
    if (j == std::string::npos) j = all.size();
    words.push_back(all.substr(i, j - i));
  }
  return words;
}

// Anything but three or four numbers gives the fallback. Values need to be 0-255, because the
// conversion to 8 bits wraps: 256 would become 0.
Rgba ParseColour(const std::string& text, Rgba fallback) {
  const std::vector<int> v = IntList(text);
  if (v.size() == 3) return Opaque(v[0], v[1], v[2]);
  if (v.size() == 4) return WithAlpha(Opaque(v[0], v[1], v[2]), v[3]);
  return fallback;
}

Rgba ArgColour(const CellJob& job, const std::string& key, Rgba fallback) {
  return ParseColour(Arg(job, key), fallback);
}

bool TileWith(ArtSet& a, Image& out, Rect r, const std::string& pick, int i, int size, const Look& look) {
  const Image* p = a.Picture(pick, i);
  // False means nothing was drawn, so the caller can choose something else. A size of zero would
  // also keep the loops below from advancing.
  if (p == nullptr || size <= 0) return false;
  // Copies are drawn whole, so they pass the right and bottom edges unless the sides are multiples
  // of size: a width of 40 with size 16 is covered by three copies, 48 pixels.
  for (int y = r.y; y < r.y + r.h; y += size)
    for (int x = r.x; x < r.x + r.w; x += size) out.DrawWhole(*p, {x, y, size, size}, look);
  return true;
}

double FitScale(const Image& picture, int w, int h, double most) {
  const Rect b = picture.Bounds({0, 0, picture.Width(), picture.Height()});
  // A picture with nothing visible has no size to fit, and dividing by it must be avoided.
  if (b.w == 0) return 1;
  double s = std::min({most, static_cast<double>(w) / b.w, static_cast<double>(h) / b.h});
  // Rounding down keeps enlargements in Draw's sharp case. A 20 x 30 figure in 70 x 100 could grow
  // 3.33 times and gets 3; scales below 1 are kept as they are.
  if (s >= 1) s = std::floor(s);
  return s;
}

void StandAt(Image& out, const Image& picture, double x, double y, double scale, const Look& look) {
  // Measuring only the visible part keeps clear margins in the source from lifting the figure off
  // the ground or pushing it sideways.
  const Rect b = picture.Bounds({0, 0, picture.Width(), picture.Height()});
  if (b.w == 0) return;
  const int w = static_cast<int>(std::lround(b.w * scale)), h = static_cast<int>(std::lround(b.h * scale));
  // y is the edge just below the figure, so its lowest row is y - 1.
  out.Draw(picture, b, {static_cast<int>(std::lround(x - w / 2.0)), static_cast<int>(std::lround(y)) - h, w, h}, look);
}

// The tile pattern starts at the picture's corner, not the polygon's, so neighbouring polygons
// with the same tile and size join without a seam. size must be positive for the loops to advance.
void TexturedPolygon(Image& out, const std::vector<Point>& points, const Image& tile, int size, Rgba multiply) {
  Image mask(out.Width(), out.Height());
  mask.FillPolygon(points, Opaque(255, 255, 255));
  Image texture(out.Width(), out.Height());
  for (int y = 0; y < out.Height(); y += size)
    for (int x = 0; x < out.Width(); x += size) texture.DrawWhole(tile, {x, y, size, size});
  for (int y = 0; y < out.Height(); ++y)
    for (int x = 0; x < out.Width(); ++x) {
      const int cover = mask.At(x, y).a;
      if (cover == 0) continue;
      Rgba c = texture.At(x, y);
      c.r = static_cast<std::uint8_t>(c.r * multiply.r / 255), c.g = static_cast<std::uint8_t>(c.g * multiply.g / 255);
      c.b = static_cast<std::uint8_t>(c.b * multiply.b / 255);
      // The mask's alpha serves as coverage, rescaled so that 255 becomes the full 256. The
      // texture's own alpha is replaced by 255, so the polygon is filled solidly even where the
      // tile is clear.
      out.Blend(x, y, WithAlpha(c, 255), cover * 256 / 255);
    }
}

// Factors for a multiply, where 255 keeps a channel: at night a red of 200 becomes 200 * 120 / 255
// = 94. An unknown part leaves colours unchanged.
Rgba DayTint(int part) {
  switch (part) {
    case 1: return Opaque(250, 215, 175);
    case 2: return Opaque(120, 130, 185);
    case 3: return Opaque(85, 95, 150);
    default: return Opaque(255, 255, 255);
  }
}

// Set off from its background by a dark outline, whereas LabelTextStyle uses a translucent shadow;
// fields not set here keep TextStyle's defaults.
TextStyle KeyTextStyle(int height) {
  TextStyle s;
  s.height = height;
  s.bold = true;
  s.fill = Opaque(255, 250, 220);
  s.outline = Opaque(30, 20, 10);
  return s;
}

TextStyle LabelTextStyle(int height) {
  TextStyle s;
  s.height = height;
  s.bold = true;
  s.fill = Opaque(250, 235, 190);
  s.shadow = WithAlpha(Opaque(0, 0, 0), 200);
  return s;
}

}  // namespace art
