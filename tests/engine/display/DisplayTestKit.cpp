/*
 * Builds the small world the display tests draw: bitmap files in a temporary folder, a cell table
 * over them and a 1024 x 768, 16-bit Screen. The colour formulas that fill the files also serve
 * the functions tests call for expected pixels, so the two cannot drift apart. The constructor
 * fills files and tables before handing the tables to the screen.
 */
#include "engine/display/DisplayTestKit.h"

#include "engine/common/Dib.h"

namespace testkit {

namespace {
// In the order of the Bitmap enum, whose values the cells store as indexes. No file is written for
// the last name.
constexpr const char* kNames[BitmapTestCount] = {
    ".\\GRAPHIC\\TEST\\STRIP.BMP", ".\\GRAPHIC\\TEST\\GRADIENT.BMP", ".\\GRAPHIC\\TEST\\BACK.BMP",
    ".\\GRAPHIC\\TEST\\PARTS.BMP", ".\\GRAPHIC\\TEST\\MISSING.BMP"};

std::uint32_t StripRgb(int i) {
  static const std::uint32_t colors[8] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                          0xFF00FF, 0x00FFFF, 0xFFFFFF, 0x808080};
  return colors[i & 7];
}
std::uint16_t FromRgb(std::uint32_t rgb) { return Pack565(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF); }
// Valid for 0 to 63: at 64 the product is 256 and spills into the next channel.
std::uint32_t GradientRgb(int x, int y) { return (static_cast<std::uint32_t>(x * 4) << 16) | ((y * 4) << 8) | 0x80; }

}  // namespace

std::uint16_t StripColor(int i) { return FromRgb(StripRgb(i)); }
std::uint16_t GradientPixel(int x, int y) { return FromRgb(GradientRgb(x, y)); }

TestDisplay::TestDisplay() {
  folder.Write("GRAPHIC/TEST/STRIP.BMP", Bmp24(128, 16, [](int x, int) { return StripRgb(x / 16); }));
  folder.Write("GRAPHIC/TEST/GRADIENT.BMP", Bmp24(64, 64, GradientRgb));
  // Static, so the large picture is computed once and reused by later displays.
  static const std::string backdrop = Bmp24(1024, 768, [](int x, int y) {
    return (static_cast<std::uint32_t>(x / 4) << 16) | (static_cast<std::uint32_t>(y / 3) << 8) | 0x40;
  });
  folder.Write("GRAPHIC/TEST/BACK.BMP", backdrop);
  folder.Write("GRAPHIC/TEST/PARTS.BMP", Bmp24(64, 32, [](int x, int y) -> std::uint32_t {
                 // A disc of radius about 12. Unsigned wrap makes a negative dy add green:
                 // 0xFFE400 at dy = -12, 0xFF9C00 at 12.
                 if (x < 32) {
                   const int dx = x - 16, dy = y - 16;
                   return dx * dx + dy * dy < 150 ? 0xFFC000u - static_cast<std::uint32_t>(dy * 0x300) : 0u;
                 }
                 // Checkerboard keyed by the colour of its (0, 0) pixel.
                 return ((x / 4 + y / 4) & 1) ? 0x2040FFu : 0x00FF00u;
               }));
  // In the order of the cell enum, which indexes these rows.
  cells = {
      {BitmapStrip, 0, 0, 16, 16, 1, 0, 0},    {BitmapStrip, 16, 0, 32, 16, 1, 0, 0},
      {BitmapStrip, 32, 0, 48, 16, 1, 0, 0},   {BitmapStrip, 48, 0, 64, 16, 1, 0, 0},
      {BitmapStrip, 64, 0, 80, 16, 1, 0, 0},   {BitmapStrip, 80, 0, 96, 16, 1, 0, 0},
      {BitmapStrip, 96, 0, 112, 16, 1, 0, 0},  {BitmapStrip, 112, 0, 128, 16, 1, 0, 0},
      {BitmapGradient, 0, 0, 64, 64, 1, 0, 0}, {BitmapBackdrop, 0, 0, 1024, 768, 0, 0, 0},
      {BitmapParts, 0, 0, 32, 32, 1, 0, 0},    {BitmapParts, 32, 0, 64, 32, 1, 32, 0},
      {BitmapMissing, 0, 0, 16, 16, 1, 0, 0},  {BitmapStrip, 120, 0, 200, 16, 1, 0, 0},
  };
  names.assign(kNames, kNames + BitmapTestCount);
  InitScreen(screen, 1, 1024, 768, 16);
  SetScreenTables(screen, cells.data(), static_cast<int>(cells.size()), names.data(), static_cast<int>(names.size()));
}

// Runs before the members are destroyed, so the nodes go while the screen and tables still exist.
TestDisplay::~TestDisplay() { ClearSceneNodes(screen); }

// Copies whole rows of `pitch` pixels, so indexing by y * 1024 + x needs a pitch of 1024.
std::vector<std::uint16_t> PresentedPixels(const Screen& screen) {
  const Surface& p = screen.primary;
  return std::vector<std::uint16_t>(p.pixels.get(), p.pixels.get() + static_cast<std::size_t>(p.pitch) * p.height);
}

SpriteNode& TestDisplay::NewNode() { return *NodeOf(AddSpriteNode(screen)); }

int TestDisplay::Frame() { return RenderScene(screen); }

}  // namespace testkit
