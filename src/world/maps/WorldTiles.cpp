/*
 * Picks the tile number drawn for each world map cell from its own terrain and that of its eight
 * neighbours, and stores it in the cell. Each cell holds its real terrain, a shown terrain that
 * can differ for display, and the resulting tile. ComputeTileGraphics resets shown and tiles the
 * whole map from the real terrain; SetCellLook and RestoreCellLook then change one shown code and
 * retile the 3 x 3 block around it. The small tests at the end read the stored terrain or tile and
 * answer 0 off the map.
 */
#include "world/maps/WorldTiles.h"

#include <array>

#include "edition/Edition.h"
#include "world/tables/GameTables.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

namespace {

// The coast table: for each tile, what each of the eight neighbours must be
// (S sea, L land, - either), in the order NW N NE W E SW S SE.
struct CoastRow {
  int tile;
  // Needs eight characters, one per neighbour, since RowFits reads positions 0 to 7 without
  // checking the length.
  const char* pattern;
};
// Order matters if a mask fits several rows: CoastTable takes the first.
constexpr CoastRow kCoastRows[] = {
    {65, "SSSSSSSL"},  {66, "SSSSS-L-"},  {67, "SSSSSLSS"},  {68, "SSSSSLSL"},  {69, "SSLSSSSL"},
    {70, "SS-SLSS-"},  {71, "-SSLS-SS"},  {72, "LSLSSSSS"},  {73, "LSSSSLSS"},  {74, "SSLSSSSS"},
    {75, "-L-SSSSS"},  {76, "LSSSSSSS"},  {77, "LSLSSLSS"},  {78, "LSLSSSSL"},  {79, "-L-LS-SS"},
    {80, "-L-SLSS-"},  {81, "-L-LL-L-"},  {82, "LSSSSLSL"},  {83, "SSLSSLSL"},  {84, "-SSLS-L-"},
    {85, "SS-SL-L-"},  {86, "-L-LL-S-"},  {87, "-SSLS-SL"},  {88, "SS-SLLS-"},  {89, "-L-LS-SL"},
    {90, "-L-SLLS-"},  {91, "-S-LL-S-"},  {92, "-SLLS-SS"},  {93, "LS-SLSS-"},  {94, "-SLLS-L-"},
    {95, "LS-SL-L-"},  {96, "-S-LL-L-"},  {97, "-L-SSSSL"},  {98, "-L-SSLSS"},  {99, "-L-LS-L-"},
    {100, "-L-SS-L-"}, {101, "-L-SL-L-"}, {102, "SSLSS-L-"}, {103, "LSSSS-L-"}, {104, "SSSSSSSS"},
    {105, "LSLSSLSL"}, {106, "SSLSSLSS"}, {107, "LSSSSSSL"}, {108, "-L-SSLSL"}, {109, "LS-SLLS-"},
    {110, "LSLSS-L-"}, {111, "-SLLS-SL"},
};

// Bit i of the mask goes with character i of the pattern, and a set bit means sea. Mask 127 has
// every bit but 7, so only the SE neighbour is land, which fits SSSSSSSL and gives tile 65.
bool RowFits(const CoastRow& row, unsigned mask) {
  for (int i = 0; i < 8; ++i) {
    const char want = row.pattern[i];
    const bool sea = (mask >> i) & 1u;
    if ((want == 'S' && !sea) || (want == 'L' && sea)) return false;
  }
  return true;
}

// Built once, on the first call, for all 256 neighbour masks; later calls only index it.
const std::array<int, 256>& CoastTable() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    for (unsigned m = 0; m < 256; ++m) {
      // Open sea is the fallback for a mask that no row fits.
      t[m] = 104;
      for (const CoastRow& row : kCoastRows)
        if (RowFits(row, m)) {
          t[m] = row.tile;
          break;
        }
    }
    return t;
  }();
  return table;
}

WorldRecord& W() { return g_World; }
bool OnMap(int x, int y) { return g_World.OnMap(x, y); }

// The code the tile rules see for a cell: special areas show their chosen
// terrain, sites their look. A site is looked up in the world it belongs to.
int SiteLookAt(int x, int y, bool shown) {
  const WorldCell& c = W().At(x, y);
  const int code = shown ? c.shown : c.terrain;
  const ScenarioHeader& s = g_ScenarioHeader;
  // Both worlds use the same coordinate range for their sites, so position alone could match a
  // record of the other world; the world index is compared as well.
  const int world = HasSecondWorld && WorkingWorldIndex() == 1 ? 1 : 0;
  switch (code) {
    // Indexing by difference needs the three area codes to be consecutive, starting at
    // TerrainSeaArea.
    case TerrainSeaArea: case TerrainMountainArea: case TerrainLakeArea: return W().specialAreaLook[code - TerrainSeaArea];
    case TerrainCastle: case TerrainTown:
      // Records with id 0 are skipped as empty. A town cell with no matching record, or whose
      // record has lookFlag other than 1, keeps its own code.
      for (const TownRecord& t : s.towns)
        if (t.id != 0 && t.x == x && t.y == y && t.secondWorld == world) return t.lookFlag == 1 ? t.look : code;
      return code;
    case TerrainDungeon: case TerrainRuins:
      for (const DungeonRecord& d : s.dungeons)
        if (d.id != 0 && d.x == x && d.y == y && d.secondWorld == world) return d.lookFlag == 1 ? d.look : code;
      return code;
    case TerrainFinalDungeon:
      // This site is found by its fixed index, not by position; the size test keeps a short
      // dungeon list from being read past its end.
      if (s.dungeons.size() > FinalDungeonIndex && s.dungeons[FinalDungeonIndex].lookFlag == 1)
        return s.dungeons[FinalDungeonIndex].look;
      return code;
    default: return code;
  }
}

// -1 when no rule names the code (the tile stays as it is).
int TileOf(int x, int y, bool shown) {
  int a[3][3];
  // Looks are resolved before any comparison, so a site whose look is forest joins the forest
  // cells around it.
  const int centre = SiteLookAt(x, y, shown);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // A neighbour off the map counts as the same code as the centre, so terrain runs on past the
      // border: sea at the map edge gets no coast there.
      a[j][i] = centre;
      if ((i != 1 || j != 1) && OnMap(x + i - 1, y + j - 1)) a[j][i] = SiteLookAt(x + i - 1, y + j - 1, shown);
      // In the shown pass an open mark counts as sea, the centre included, so tile 127 below can
      // come only from the pass over real terrain.
      if (shown && a[j][i] == TerrainOpenMark) a[j][i] = TerrainSea;
    }
  const int k = a[1][1];
  auto edge = [&](int code) { return EdgeIndexOf(a[0][1] == code, a[1][2] == code, a[2][1] == code, a[1][0] == code); };
  switch (k) {
    case TerrainSea: {
      // Row and column pairs in the order of the pattern characters; bit b must stand for the same
      // neighbour as character b.
      const int order[8][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}};
      unsigned mask = 0;
      for (int b = 0; b < 8; ++b)
        if (a[order[b][0]][order[b][1]] == TerrainSea) mask |= 1u << b;
      return CoastTileOf(mask);
    }
    case TerrainMountains: return 49 + edge(TerrainMountains);
    case TerrainPlain: return 0;
    case TerrainForest: return 1 + edge(TerrainForest);
    case TerrainPatches: case TerrainSeaFeature2: case TerrainMountainFeature2: return 124;
    case TerrainHills: return 33 + edge(TerrainHills);
    case TerrainDesert: return 17 + edge(TerrainDesert);
    case TerrainOpenMark: return 127;
    case TerrainOpenMark2: return 125;
    case TerrainCastle: return 120;
    case TerrainTown: return 121;
    case TerrainDungeon: return 122;
    case TerrainRuins: return 129;
    case TerrainFinalDungeon: return 123;
    case TerrainSiteLook: return 126;
    case TerrainSiteLook2: return 128;
    // Shares tiles 1 to 16 with forest but joins only cells of its own code, so those tile numbers
    // don't tell the two apart.
    case TerrainSeaFeature: return 1 + edge(TerrainSeaFeature);
    case TerrainMountainFeature: return 1 + edge(TerrainMountainFeature);
    default: return -1;
  }
}

void SetTile(int x, int y, bool shown) {
  const int t = TileOf(x, y, shown);
  if (t >= 0) W().At(x, y).tile = t;
}

int TerrainIs(int x, int y, int code) { return OnMap(x, y) && W().At(x, y).terrain == code ? 1 : 0; }
int TileIn(int x, int y, int lo, int hi) {
  if (!OnMap(x, y)) return 0;
  const int t = W().At(x, y).tile;
  return t >= lo && t <= hi ? 1 : 0;
}

}  // namespace

// Turns the four sides that hold the same terrain into an offset from 0 to 15 within a block of 16
// tiles; corners play no part. Forest with forest to the north and south gives 8 + 2 = 10,
// kIndex[10] is 8, and the tile is 1 + 8 = 9.
int EdgeIndexOf(bool n, bool e, bool s, bool w) {
  static constexpr int kIndex[16] = {0, 3, 4, 7, 1, 2, 5, 6, 12, 15, 8, 11, 13, 14, 9, 10};
  return kIndex[(n ? 8 : 0) | (e ? 4 : 0) | (s ? 2 : 0) | (w ? 1 : 0)];
}

int CoastTileOf(unsigned seaMask) { return CoastTable()[seaMask & 255u]; }

// Counts the rows that fit a mask: 0 means CoastTileOf falls back to 104, and above 1 means row
// order decides.
int CoastRowsFitting(unsigned seaMask) {
  int n = 0;
  for (const CoastRow& row : kCoastRows) n += RowFits(row, seaMask & 255u);
  return n;
}

// Tiles come from terrain, not shown, so neighbours whose shown code is not yet reset can't affect
// the result and one pass is enough.
void ComputeTileGraphics() {
  for (int y = 0; y < W().height; ++y)
    for (int x = 0; x < W().width; ++x) {
      W().At(x, y).shown = W().At(x, y).terrain;
      SetTile(x, y, false);
    }
}

void SetCellLook(int x, int y, int code) {
  if (!OnMap(x, y)) return;
  W().At(x, y).shown = code;
  // The neighbours' edges and coasts depend on this cell, so all nine are retiled.
  for (int j = y - 1; j <= y + 1; ++j)
    for (int i = x - 1; i <= x + 1; ++i)
      if (OnMap(i, j)) SetTile(i, j, true);
}

void RestoreCellLook(int x, int y) {
  if (!OnMap(x, y)) return;
  W().At(x, y).shown = W().At(x, y).terrain;
  // Cells still shown as an open mark keep their present tile; retiling them here would draw them
  // as sea.
  for (int j = y - 1; j <= y + 1; ++j)
    for (int i = x - 1; i <= x + 1; ++i)
      if (OnMap(i, j) && W().At(i, j).shown != TerrainOpenMark) SetTile(i, j, true);
}

// Leaves the tile alone; the new code takes effect when this cell or a neighbour is next retiled
// from the shown terrain.
void SetShownTerrain(int x, int y, int code) {
  if (OnMap(x, y)) W().At(x, y).shown = code;
}

int WorldCellType(int x, int y) { return OnMap(x, y) ? W().At(x, y).terrain : 0; }
// The 0 given off the map is also the tile of plain, so callers that must tell them apart need
// their own bounds check.
int WorldCellTile(int x, int y) { return OnMap(x, y) ? W().At(x, y).tile : 0; }

int IsTerrain30(int x, int y) { return TerrainIs(x, y, TerrainSea); }
int IsTerrain31(int x, int y) { return TerrainIs(x, y, TerrainMountains); }
int IsTerrain32(int x, int y) { return TerrainIs(x, y, TerrainPlain); }
int IsTerrain33(int x, int y) { return TerrainIs(x, y, TerrainForest); }
int IsTerrain34(int x, int y) { return TerrainIs(x, y, TerrainPatches); }
int IsTerrain35(int x, int y) { return TerrainIs(x, y, TerrainHills); }
int IsTerrain36(int x, int y) { return TerrainIs(x, y, TerrainDesert); }
int IsTerrain40(int x, int y) { return TerrainIs(x, y, TerrainCastle); }
int IsTownSiteCell(int x, int y) { return TerrainIs(x, y, TerrainTown); }
int IsDungeonSiteCell(int x, int y) { return TerrainIs(x, y, TerrainDungeon); }
int IsTerrain43(int x, int y) { return TerrainIs(x, y, TerrainRuins); }
int IsLastDungeonSiteCell(int x, int y) { return TerrainIs(x, y, TerrainFinalDungeon); }
int IsSeaSpecialArea(int x, int y) { return TerrainIs(x, y, TerrainSeaArea); }
int IsLakeSpecialArea(int x, int y) { return TerrainIs(x, y, TerrainLakeArea); }
// Gives 0 sea, 1 mountain, 2 lake, or -1 for any other cell and off the map.
int SpecialAreaAt(int x, int y) {
  if (IsSeaSpecialArea(x, y)) return 0;
  if (TerrainIs(x, y, TerrainMountainArea)) return 1;
  if (IsLakeSpecialArea(x, y)) return 2;
  return -1;
}
int IsTerrain53(int x, int y) { return TerrainIs(x, y, TerrainSeaFeature); }
int IsTerrain54(int x, int y) { return TerrainIs(x, y, TerrainSeaFeature2); }
int IsTerrain63(int x, int y) { return TerrainIs(x, y, TerrainMountainFeature); }
int IsTerrain64(int x, int y) { return TerrainIs(x, y, TerrainMountainFeature2); }

// The range includes 104, so open sea counts as well as coast.
int IsTileIn65To111(int x, int y) { return TileIn(x, y, 65, 111); }
int IsTileIn49To64(int x, int y) { return TileIn(x, y, 49, 64); }
int IsTileIn1To16(int x, int y) { return TileIn(x, y, 1, 16); }
int IsTile124(int x, int y) { return TileIn(x, y, 124, 124); }
int IsTileIn33To48(int x, int y) { return TileIn(x, y, 33, 48); }
int IsTileIn17To32(int x, int y) { return TileIn(x, y, 17, 32); }
int IsTile127(int x, int y) { return TileIn(x, y, 127, 127); }
int IsTile125(int x, int y) { return TileIn(x, y, 125, 125); }
int IsTileIn112To119(int x, int y) { return TileIn(x, y, 112, 119); }
int IsTile126(int x, int y) { return TileIn(x, y, 126, 126); }
