// Dungeons and towns of a generated scenario, for orv-scenario.

#include "shell/dump/SiteDump.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "shell/dump/DumpText.h"
#include "platform/PngWriter.h"
#include "platform/TextCodec.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/gen/dungeon/DungeonGen.h"
#include "world/records/ScenarioHeader.h"
#include "world/gen/town/TownMaps.h"

namespace {

// One character per dungeon cell type.
char DungeonGlyph(int t) {
  // The tests run in order and the first match wins. Hidden and found teleporters share a letter,
  // as do hidden and found pits, while the three passage states keep their own.
  if (t == CellRock) return '#';
  if (t == CellFloor) return '.';
  if (t == CellStairsBack) return '<';
  if (t == CellStairsOnward) return '>';
  if (t == CellStairsBoth) return 'X';
  if (t == CellShaft) return 'S';
  if (t == CellPassageHidden) return 'h';
  if (t == CellPassageFound) return 'H';
  if (t == CellPassageOpen) return '_';
  if (t == CellWarp) return 'W';
  if (t == CellTeleHidden || t == CellTeleFound) return 'T';
  if (t >= 16 && t <= 25) return '^';
  if (t == CellExitDoor || t == CellExitOpen) return 'E';
  if (t == CellPitHidden || t == CellPitFound) return 'o';
  // The literal numbers here and in the next two lines take in a second chest type beside the
  // named one; SpecialCellKind covers the pairs as the named value plus one.
  if (t == CellChestDoor || t == 65) return 'c';
  if (t == CellChestExit || t == 81) return '$';
  if (t == CellChest96 || t == 97) return 'C';
  // An unknown type still yields one character, so the columns of a row stay aligned.
  return '?';
}

// Town counterpart of DungeonGlyph. The states of a chest share one glyph, and so do a hidden and
// a found entrance, so the map does not show whether something was discovered.
char TownGlyph(int t) {
  switch (t) {
    case TownCellBlocked: return '#';
    case TownCellWalk: return '.';
    case TownCellDoor: return 'D';
    case TownCellGate: return '4';
    case TownCellHallDoor: return '8';
    case TownCellHall: return '9';
    case TownCellChestHidden:
    case TownCellChestFound:
    case TownCellChestOpened: return '$';
    case TownCellEntranceHidden:
    case TownCellEntranceFound: return 'L';
    default: return '?';
  }
}


// Colours group the types more coarsely than the glyphs: the stairs share one colour, as do the
// passages, and warps go with teleporters.
Rgb DungeonColour(int t) {
  if (t == CellRock) return {40, 40, 48};
  if (t == CellFloor) return {200, 200, 190};
  if (t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth) return {40, 90, 230};
  if (t == CellShaft) return {0, 200, 220};
  if (t == CellPassageHidden || t == CellPassageFound || t == CellPassageOpen) return {150, 90, 40};
  if (t == CellWarp || t == CellTeleHidden || t == CellTeleFound) return {170, 60, 220};
  if (t >= 16 && t <= 25) return {230, 40, 40};
  if (t == CellExitDoor || t == CellExitOpen) return {40, 190, 60};
  if (t == CellPitHidden || t == CellPitFound) return {0, 0, 0};
  // This takes the whole range from 64 to 97, including numbers that DungeonGlyph shows as a
  // question mark.
  if (t >= 64 && t <= 97) return {240, 200, 30};
  // Magenta is used for no known type, so an unhandled one stands out on the map.
  return {255, 0, 255};
}

// The default colour covers the hidden and found entrances as well as unknown types; only the text
// map tells these apart.
Rgb TownColour(int t) {
  switch (t) {
    case TownCellBlocked: return {60, 70, 60};
    case TownCellWalk: return {210, 200, 160};
    case TownCellDoor: return {160, 90, 40};
    case TownCellGate: return {40, 90, 230};
    case TownCellHallDoor: return {170, 60, 220};
    case TownCellHall: return {200, 60, 60};
    case TownCellChestHidden:
    case TownCellChestFound:
    case TownCellChestOpened: return {240, 200, 30};
    default: return {0, 200, 220};
  }
}

// Draws a grid as an image in which a cell becomes a square of scale by scale pixels. colourOf
// receives cell coordinates, not pixels, and is called once for each pixel. The result is whatever
// the PNG writer reports.
template <class ColourOf>
bool WriteGridPng(const std::string& path, int width, int height, int scale, ColourOf colourOf) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * scale * height * scale * 3));
  for (int y = 0; y < height * scale; ++y)
    for (int x = 0; x < width * scale; ++x) {
      // Integer division maps pixels back to cells: at scale 8, pixels 16 to 23 all belong to cell
      // 2.
      const Rgb c = colourOf(x / scale, y / scale);
      // Three bytes per pixel, rows from the top without padding. For a grid 10 wide at scale 8 a
      // row has 80 pixels, so pixel 3,2 starts at byte (3 + 2 * 80) * 3 = 489.
      std::uint8_t* p = &rgb[static_cast<std::size_t>((x + y * width * scale) * 3)];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  return plat::WritePngRgb(path, rgb.data(), width * scale, height * scale);
}

// Prints NoCoord as a dash. buf must hold 12 bytes, enough for the longest 32-bit number with its
// sign and terminator. The result may point into buf, so values printed by the same call need
// separate buffers.
const char* Coord(int v, char* buf) {
  if (v == NoCoord) return "-";
  std::snprintf(buf, 12, "%d", v);
  return buf;
}

}  // namespace

void PrintDungeons() {
  const ScenarioHeader& s = g_ScenarioHeader;
  const DungeonGenStats& st = LastDungeonGenStats();
  std::printf("[dungeons]\n");
  // The restart and remake counts belong to the generator's last run and are not read from the
  // records listed below.
  std::printf("count %d, surface exits %d, whole restarts %u, dungeon remakes %u, searches given up %u%s\n",
              s.dungeonCount, s.exitTotal, st.wholeRestarts, st.dungeonRemakes, st.searchGiveUps,
              st.exhausted ? ", bound reached" : "");
  for (int n = 0; n < s.dungeonCount; ++n) {
    const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(n)];
    std::printf("dungeon %d id %d \"%s\" level %d type %d link %d/%d town %d at %d,%d world %d floors %d arrival %d "
                "shaft %d maze %d region \"%s\"\n",
                n, d.id, DumpText(d.name, sizeof d.name).c_str(), d.level, d.type, d.linkKind, d.linkedIndex, d.town, d.x,
                d.y, d.secondWorld, d.floorCount, d.arrivalFloorCount, d.shaftFloorCount, d.mazeFloor,
                DumpText(DungeonRegionName(n), 21).c_str());
    // A warp object of kind 0 is an unused entry and is skipped. The target is printed as dungeon,
    // floor and cell.
    for (const WarpObject& o : d.objects)
      if (o.kind != 0)
        std::printf("  warp kind %d at %d/%d,%d -> dungeon %d floor %d %d,%d\n", o.kind, o.floor, o.x, o.y,
                    o.targetDungeon, o.targetFloor, o.targetX, o.targetY);
    for (int f = 0; f < static_cast<int>(d.floors.size()); ++f) {
      const FloorRecord& fl = d.floors[static_cast<std::size_t>(f)];
      const FloorRecordImage& h = fl.head;
      // Four buffers because the first printf shows four coordinates at once. The later calls can
      // reuse them, since the earlier text has already been written.
      char a[12], b[12], c[12], e[12];
      std::printf("  floor %d %dx%d back %s,%s onward %s,%s", f, h.width, h.height, Coord(h.backX, a),
                  Coord(h.backY, b), Coord(h.onwardX, c), Coord(h.onwardY, e));
      std::printf(" exit %d #%s at %s,%s", h.exitState, Coord(h.exitNumber, a), Coord(h.exitX, b), Coord(h.exitY, c));
      std::printf(" passage %d at %s,%s shaft %d,%d%s\n", h.passageState, Coord(h.passageX, a), Coord(h.passageY, b),
                  h.shaftX, h.shaftY, h.shaftEnd ? " (end)" : "");
      // Cells are stored row by row: on a floor 20 wide, cell 3,2 is at index 3 + 2 * 20 = 43. The
      // vector must hold at least width times height cells.
      for (int y = 0; y < h.height; ++y) {
        std::string row(static_cast<std::size_t>(h.width), ' ');
        for (int x = 0; x < h.width; ++x)
          row[static_cast<std::size_t>(x)] = DungeonGlyph(fl.cells[static_cast<std::size_t>(x + y * h.width)].type);
        std::printf("    %s\n", row.c_str());
      }
    }
  }
}

namespace {

// The kind word of a cell the listing names; nullptr for the others.
const char* SpecialCellKind(int t) {
  if ((t >= CellChestDoor && t <= CellChestDoor + 1) || (t >= CellChestExit && t <= CellChestExit + 1) ||
      (t >= CellChest96 && t <= CellChest96 + 1))
    return "chest";
  if (t == CellPitHidden || t == CellPitFound) return "pit";
  // The trap range is inclusive and runs from the first hidden type to four past CellTrapFound, so
  // it depends on the numbering of the cell types.
  if (t >= CellTrapHidden && t <= CellTrapFound + 4) return "trap";
  if (t == CellWarp) return "warp";
  if (t == CellTeleHidden || t == CellTeleFound) return "teleporter";
  if (t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth) return "stairs";
  return nullptr;
}

}  // namespace

// The order of the tests matters: n is checked against the count before it is used to index the
// dungeon, whose floor vector then bounds f.
bool DungeonFloorExists(int n, int f) {
  const ScenarioHeader& s = g_ScenarioHeader;
  return n >= 0 && n < s.dungeonCount && f >= 0 &&
         f < static_cast<int>(s.dungeons[static_cast<std::size_t>(n)].floors.size());
}

bool PrintFloorCells(int n, int f) {
  // Checked before the heading is printed and before either index is used, so a failed call leaves
  // no output.
  if (!DungeonFloorExists(n, f)) return false;
  const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(n)];
  const FloorRecordImage& h = d.floors[static_cast<std::size_t>(f)].head;
  std::printf("[cells dungeon %d floor %d]\n", n, f);
  for (int y = 0; y < h.height; ++y)
    for (int x = 0; x < h.width; ++x) {
      // The type comes through CellTypeAt, unlike the map of PrintDungeons, which reads the stored
      // cells directly. Cells without a kind word are not listed.
      const int t = CellTypeAt(n, f, x, y);
      if (const char* kind = SpecialCellKind(t)) std::printf("%d %d %s %d\n", x, y, kind, t);
    }
  return true;
}

void PrintTowns() {
  const ScenarioHeader& s = g_ScenarioHeader;
  std::printf("[towns]\n");
  for (int t = 0; t < s.townCount; ++t) {
    const TownRecord& town = s.towns[static_cast<std::size_t>(t)];
    std::printf("town %d id %d \"%s\" type %d level %d at %d,%d facilities %d template %d buildings", t, town.id,
                DumpText(town.name, sizeof town.name).c_str(), town.type, town.level, town.x, town.y, town.facilityBits,
                town.templateIndex);
    for (int b : town.buildings) std::printf(" %d", b);
    std::printf(" region \"%s\"\n", DumpText(TownRegionName(t), 21).c_str());
    // A town whose cell vector does not have the full map size keeps its record line but gets no
    // grid.
    if (town.cells.size() != TownMapCells) continue;
    for (int y = 0; y < TownMapHeight; ++y) {
      std::string row(TownMapWidth, ' ');
      for (int x = 0; x < TownMapWidth; ++x) row[static_cast<std::size_t>(x)] = TownGlyph(TownTileAt(t, x, y));
      std::printf("    %s\n", row.c_str());
    }
  }
}

// Folds all dungeons into one running hash and all towns into another. Each Fnv1a call takes the
// previous result as its start, so the order of records, floors, cells and warp objects is part of
// the value: changing it changes the hash even when the data is the same.
void PrintSiteHashes() {
  const ScenarioHeader& s = g_ScenarioHeader;
  std::uint64_t dungeons = Fnv1aBasis, towns = Fnv1aBasis;
  // One scratch buffer serves the three record writers, so it must be at least as large as the
  // biggest record image. Only the bytes of the record's own size are hashed, so leftovers of a
  // longer record do not count.
  std::vector<std::uint8_t> image(256);
  for (const DungeonRecord& d : s.dungeons) {
    WriteDungeonRecordImage(d, image.data());
    dungeons = Fnv1a(image.data(), DungeonRecordSize, dungeons);
    for (const FloorRecord& fl : d.floors) {
      WriteFloorRecordImage(fl, image.data());
      dungeons = Fnv1a(image.data(), FloorRecordSize, dungeons);
      // Cells are hashed as they lie in memory, without an encoder, so a change in the layout of
      // DungeonCell changes the hash. The same holds for WarpObject and TownCell below.
      dungeons = Fnv1a(reinterpret_cast<const std::uint8_t*>(fl.cells.data()), fl.cells.size() * sizeof(DungeonCell),
                       dungeons);
    }
    dungeons = Fnv1a(reinterpret_cast<const std::uint8_t*>(d.objects.data()), d.objects.size() * sizeof(WarpObject),
                     dungeons);
  }
  for (const TownRecord& t : s.towns) {
    WriteTownRecordImage(t, image.data());
    towns = Fnv1a(image.data(), TownRecordSize, towns);
    towns = Fnv1a(reinterpret_cast<const std::uint8_t*>(t.cells.data()), t.cells.size() * sizeof(TownCell), towns);
  }
  std::printf("dungeons %016llx\n", static_cast<unsigned long long>(dungeons));
  std::printf("towns %016llx\n", static_cast<unsigned long long>(towns));
}

bool WriteSiteMaps(const std::string& folder) {
  const ScenarioHeader& s = g_ScenarioHeader;
  bool ok = true;
  constexpr int kScale = 8;
  for (int n = 0; n < s.dungeonCount; ++n) {
    const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(n)];
    for (int f = 0; f < static_cast<int>(d.floors.size()); ++f) {
      const FloorRecord& fl = d.floors[static_cast<std::size_t>(f)];
      char name[64];
      // The name brings its own slash, so folder is given without one. Dungeon 3, floor 0 becomes
      // /dungeon03-floor00.png.
      std::snprintf(name, sizeof name, "/dungeon%02d-floor%02d.png", n, f);
      // The write stands to the left of the && so that it runs even after an earlier failure. With
      // ok first, one failed file would stop all the later ones from being attempted.
      ok = WriteGridPng(folder + name, fl.head.width, fl.head.height, kScale, [&](int x, int y) {
             return DungeonColour(fl.cells[static_cast<std::size_t>(x + y * fl.head.width)].type);
           }) && ok;
    }
  }
  for (int t = 0; t < s.townCount; ++t) {
    // A town without a full map is passed over and does not count as a failure.
    if (s.towns[static_cast<std::size_t>(t)].cells.size() != TownMapCells) continue;
    char name[64];
    std::snprintf(name, sizeof name, "/town%02d.png", t);
    ok = WriteGridPng(folder + name, TownMapWidth, TownMapHeight, kScale,
                      [&](int x, int y) { return TownColour(TownTileAt(t, x, y)); }) && ok;
  }
  return ok;
}
