/*
 * Holds the fixed table of font descriptions and a list of the font objects made from them.
 * CreateFontEntry turns a table row into a platform font and passes it to AddFontEntry, which also
 * takes fonts made elsewhere. FindFontEntry looks entries up by id until FreeFonts empties the
 * list.
 */
#include "engine/text/FontTable.h"

#include <vector>

namespace {

// Red sits in the lowest byte: Rgb(255, 128, 64) is 0x004080FF.
constexpr std::uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }
constexpr const char* kGothic = "ＭＳ ゴシック";
constexpr const char* kMincho = "ＭＳ 明朝";
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kBlack = Rgb(0, 0, 0);
constexpr std::uint32_t kNearBlack = Rgb(4, 4, 4);

std::vector<FontEntry>& FontList() {
  // Created on first use, so it does not depend on the order in which globals are initialised.
  static std::vector<FontEntry> list;
  return list;
}

}  // namespace

// The row index is the font id, and FontWhite and FontOnPaper name rows 0 and 7, so rows must keep
// their places. Only row 3 has its background painted.
const FontRow FontTable[FontCount] = {
    {11, 600, 0, 2, kGothic, kWhite, kBlack, 0},
    {11, 600, 0, 2, kGothic, Rgb(255, 0, 0), kBlack, 0},
    {11, 600, 0, 2, kGothic, Rgb(128, 128, 128), kBlack, 0},
    {11, 0, 0, 2, kGothic, kWhite, Rgb(0, 0, 255), 1},
    {11, 0, 0, 2, kGothic, kWhite, kBlack, 0},
    {10, 600, 0, 2, kGothic, kWhite, kBlack, 0},
    {11, 600, 0, 2, kGothic, Rgb(0, 255, 255), kBlack, 0},
    {11, 0, 0, 2, kGothic, kNearBlack, kWhite, 0},
    {11, 600, 0, 2, kGothic, kNearBlack, kWhite, 0},
    {11, 600, 0, 2, kGothic, Rgb(0, 255, 100), kWhite, 0},
    {11, 600, 0, 2, kGothic, Rgb(255, 0, 35), kWhite, 0},
    {11, 600, 0, 2, kGothic, Rgb(20, 200, 255), kWhite, 0},
    {11, 600, 0, 2, kGothic, Rgb(255, 128, 64), kWhite, 0},
    {72, 0, 0, 2, kMincho, kWhite, kBlack, 0},
};

int FontPixelHeight(int points) { return plat::CharHeightForPoints(points); }

int AddFontEntry(int fontId, int charExtra, std::unique_ptr<plat::Font> font) {
  if (fontId < 0 || fontId >= FontCount) return 0;
  auto& list = FontList();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->fontId == fontId) {
      // An id has at most one entry, so the search can stop here; erase also makes the iterator
      // invalid.
      list.erase(it);
      break;
    }
  FontEntry entry;
  entry.fontId = fontId;
  entry.charExtra = charExtra;
  // Taken from the table row, even when the font passed in was made with another size.
  entry.height = FontPixelHeight(FontTable[fontId].points);
  entry.font = std::move(font);
  list.push_back(std::move(entry));
  return 1;
}

int CreateFontEntry(int fontId, int charExtra) {
  // Checked before the id is used as an index into the table.
  if (fontId < 0 || fontId >= FontCount) return 0;
  const FontRow& row = FontTable[fontId];
  plat::FontSpec want;
  want.height = FontPixelHeight(row.points);
  want.weight = row.weight;
  want.italic = row.italic != 0;
  want.face = row.face;
  want.charExtra = charExtra;
  // A null font is stored like any other, so a return of 1 does not prove that a font was made.
  return AddFontEntry(fontId, charExtra, plat::Font::Create(want));
}

// The pointer leads into the vector: adding an entry or calling FreeFonts may make it invalid, so
// look it up again instead of keeping it.
const FontEntry* FindFontEntry(int fontId) {
  for (const FontEntry& e : FontList())
    if (e.fontId == fontId) return &e;
  return nullptr;
}

void FreeFonts() { FontList().clear(); }
