/*
 * Turns the generated worlds into text on the standard output and into PNG pictures. Both ways
 * loop over WorldCount and fetch each world through StoredWorld, so they show the same records.
 * The text side counts terrain and region blocks from the world record, then lists the towns and
 * dungeons that the scenario header assigns to that world. The picture side paints each map cell
 * as a small square into an RGB buffer and hands it to the PNG writer.
 */
#include "shell/dump/WorldDump.h"

#include <cstring>
#include <map>
#include <vector>

#include "edition/Edition.h"
#include "shell/dump/DumpText.h"
#include "platform/PngWriter.h"
#include "platform/TextCodec.h"
#include "world/records/GameHeader.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

namespace {

// World i as the scenario holds it: the working world is world 0 (the
// deluxe edition keeps the second world in its slot).
const WorldRecord& StoredWorld(int i) {
#if defined(ORV_EDITION_DELUXE)
  // Only indices other than 0 reach the slots, so world 0 is read from the working record and not
  // from g_WorldSlots[0].
  if (i != 0) return g_WorldSlots[i];
#endif
  (void)i;
  return g_World;
}

const char* TerrainName(int code) {
  switch (code) {
    case TerrainLake: return "lake";
    case TerrainBasin: return "basin";
    case TerrainSeaArea: return "sea area";
    case TerrainMountainArea: return "mountain area";
    case TerrainLakeArea: return "lake area";
    case TerrainSea: return "sea";
    case TerrainMountains: return "mountains";
    case TerrainPlain: return "plain";
    case TerrainForest: return "forest";
    case TerrainPatches: return "patches";
    case TerrainHills: return "hills";
    case TerrainDesert: return "desert/wetland";
    case TerrainCastle: return "castle";
    case TerrainTown: return "town";
    case TerrainDungeon: return "dungeon";
    case TerrainRuins: return "ruins";
    case TerrainFinalDungeon: return "final dungeon";
    case TerrainSeaFeature: case TerrainSeaFeature2: return "sea feature";
    case TerrainMountainFeature: case TerrainMountainFeature2: return "mountain feature";
    default: return "other";
  }
}

const char* KindName(int kind) {
  static const char* names[7] = {"plain", "forest", "sea side", "lake", "wetland", "desert", "mountains"};
  // Saved kinds outside 0 to 6 print "?" instead of reading past the table.
  return kind >= 0 && kind < 7 ? names[kind] : "?";
}

// Only the value 1 counts on either side: a site with flag 0 or 2 belongs to world 0, and a site
// with flag 1 to world 1.
bool InWorld(int world, int secondWorldFlag) { return (world == 1) == (secondWorldFlag == 1); }

void PrintWorld(int index, const WorldRecord& w) {
  std::printf("[world %d] \"%s\" %dx%d cells, %dx%d blocks\n", index, DumpText(w.name, sizeof w.name).c_str(), w.width,
              w.height, w.blocksPerRow, w.blocksPerColumn);
  // An ordered map keeps the terrain codes ascending, so dumps of two worlds can be compared line
  // by line.
  std::map<int, int> counts;
  for (const WorldCell& c : w.cells) ++counts[c.terrain];
  std::printf("terrain");
  for (const auto& [code, n] : counts) std::printf(" %d(%s)=%d", code, TerrainName(code), n);
  std::printf("\nspecial area looks %d %d %d\n", w.specialAreaLook[0], w.specialAreaLook[1], w.specialAreaLook[2]);
  std::map<int, int> regionBlocks;
  std::map<int, int> regionKind;
  for (const RegionBlock& b : w.blocks) {
    ++regionBlocks[b.nameIndex];
    // The last block visited decides the kind printed for a region, whatever the earlier blocks of
    // that name held.
    regionKind[b.nameIndex] = b.kind;
  }
  for (int k = 0; k < RegionNameCount; ++k) {
    if (w.regionNames[k][0] == 0) continue;
    // The count is tested before the lookup because operator[] would insert an entry for a region
    // without blocks, and the test on the next step would then print a kind for it.
    std::printf("region %2d \"%s\" blocks %d", k, DumpText(w.regionNames[k], RegionNameSize).c_str(),
                regionBlocks.count(k) ? regionBlocks[k] : 0);
    if (regionBlocks.count(k)) std::printf(" kind %s", KindName(regionKind[k]));
    std::printf("\n");
  }
  std::printf("block dangers");
  // One printed row per row of blocks: with 10 blocks a row, blocks 0, 10 and 20 each begin a new
  // indented line.
  for (int i = 0; i < w.blockCount; ++i)
    std::printf("%s%d", i % w.blocksPerRow == 0 ? "\n  " : " ", w.blocks[static_cast<std::size_t>(i)].danger);
  std::printf("\n");
  const ScenarioHeader& s = g_ScenarioHeader;
  for (int i = 0; i < s.townCount; ++i) {
    const TownRecord& t = s.towns[static_cast<std::size_t>(i)];
    // Entries with id 0 are skipped, but the number printed stays the index in the table, so gaps
    // in the numbering are expected.
    if (t.id == 0 || !InWorld(index, t.secondWorld)) continue;
    std::printf("town %d \"%s\" level %d type %d at %d,%d look %d/%d facilities %d\n", i,
                DumpText(t.name, sizeof t.name).c_str(), t.level, t.type, t.x, t.y, t.lookFlag, t.look, t.facilityBits);
  }
  for (int i = 0; i < s.dungeonCount; ++i) {
    const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(i)];
    if (d.id == 0 || !InWorld(index, d.secondWorld)) continue;
    std::printf("dungeon %2d \"%s\" level %d link %d/%d type %d town %d at %d,%d look %d/%d marked %d\n", i,
                DumpText(d.name, sizeof d.name).c_str(), d.level, d.linkKind, d.linkedIndex, d.type, d.town, d.x, d.y,
                d.lookFlag, d.look, d.marked);
  }
}


// Magenta stands for any code without a colour here, which makes unexpected terrain stand out on
// the map.
Rgb TerrainColour(int code) {
  switch (code) {
    case TerrainSea: return {30, 70, 160};
    case TerrainSeaArea: case TerrainSeaFeature: case TerrainSeaFeature2: return {60, 120, 220};
    case TerrainLake: case TerrainLakeArea: return {70, 140, 230};
    case TerrainMountains: return {120, 100, 80};
    case TerrainMountainArea: case TerrainMountainFeature: case TerrainMountainFeature2: return {160, 120, 90};
    case TerrainPlain: return {130, 200, 90};
    case TerrainForest: return {30, 120, 40};
    case TerrainPatches: return {170, 210, 110};
    case TerrainHills: return {160, 170, 80};
    case TerrainDesert: return {220, 200, 130};
    default: return {255, 0, 255};
  }
}

Rgb SiteColour(int code) {
  switch (code) {
    case TerrainCastle: return {255, 215, 0};
    case TerrainTown: return {255, 255, 255};
    case TerrainDungeon: return {200, 30, 30};
    case TerrainRuins: return {150, 60, 160};
    case TerrainFinalDungeon: return {0, 0, 0};
    default: return {0, 0, 0};
  }
}

// Paints the whole map in memory, cell by cell, then marks the start on top and writes the file.
// The result is that of the PNG writer.
bool WriteMap(const std::string& path, const WorldRecord& w, int startX, int startY) {
  constexpr int kCell = 8;
  const int width = w.width * kCell, height = w.height * kCell;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width * height * 3));
  auto put = [&](int px, int py, Rgb c) {
    // Three bytes a pixel, row after row without padding: in a picture 800 wide, pixel 5,2 starts
    // at byte (5 + 2 * 800) * 3 = 4815.
    std::uint8_t* p = &rgb[static_cast<std::size_t>((px + py * width) * 3)];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  };
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x) {
      const int code = w.At(x, y).terrain;
      // This range has to cover the codes SiteColour knows. A site code outside it would go to
      // TerrainColour, which has no case for sites and returns magenta.
      const bool site = code >= 40 && code <= 44;
      const Rgb ground = site ? Rgb{130, 200, 90} : TerrainColour(code);
      for (int j = 0; j < kCell; ++j)
        for (int i = 0; i < kCell; ++i) {
          // The layers go from ground to site to block border. The site square uses pixels 1 to 6
          // of the 8, its border the outer ring, so the colour fills the inner 4 by 4; block
          // borders use pixel 0 and never touch it.
          Rgb c = ground;
          // A site is a filled square with a dark border in the cell.
          if (site && i >= 1 && i <= 6 && j >= 1 && j <= 6)
            c = (i == 1 || i == 6 || j == 1 || j == 6) ? Rgb{20, 20, 20} : SiteColour(code);
          // Block borders, faintly.
          if ((x % WorldBlockEdge == 0 && i == 0) || (y % WorldBlockEdge == 0 && j == 0))
            c = {static_cast<std::uint8_t>(c.r * 3 / 4), static_cast<std::uint8_t>(c.g * 3 / 4),
                 static_cast<std::uint8_t>(c.b * 3 / 4)};
          put(x * kCell + i, y * kCell + j, c);
        }
    }
  // Drawn last so that no cell paints over it. A start at 10,4 fills pixels 82 to 85 across and 34
  // to 37 down, which hides the inner colour of a site in that cell.
  if (w.OnMap(startX, startY))
    for (int j = 2; j <= 5; ++j)
      for (int i = 2; i <= 5; ++i) put(startX * kCell + i, startY * kCell + j, {255, 0, 255});
  return plat::WritePngRgb(path, rgb.data(), width, height);
}

}  // namespace

void PrintWorlds() {
  const GameHeader& h = g_GameHeader;
  const ScenarioHeader& s = g_ScenarioHeader;
  std::printf("[worlds]\ncastle \"%s\"\n", DumpText(s.castleName, sizeof s.castleName).c_str());
  std::printf("start %d,%d facing %d; pair rule %d; pairs 4/6/8 %d %d %d; sea passage %d,%d\n", h.startPosition[0],
              h.startPosition[1], h.startPosition[2], h.worldGenerationSwitch, s.pairExists[0], s.pairExists[1],
              s.pairExists[2], h.questCell[0], h.questCell[1]);
  // This is not a template, so the block is still compiled when HasSecondWorld is false; the names
  // used in it must exist in every edition.
  if constexpr (HasSecondWorld) {
    const OtherWorldBlock& o = g_OtherWorldBlock;
    std::printf("second world arrival %d,%d facing %d; far dungeon %d (%d); trip level %d\n", o.arrivalX,
                o.arrivalY, o.arrivalFacing, o.farDungeon, o.farDungeonFloor, o.tripLevel);
  }
  for (int i = 0; i < WorldCount; ++i) PrintWorld(i, StoredWorld(i));
}

// A failed map does not stop the loop: the remaining worlds are still written, and one failure
// makes the result false.
bool WriteWorldMaps(const std::string& dir) {
  bool ok = true;
  for (int i = 0; i < WorldCount; ++i) {
    const std::string path = dir + "/world" + std::to_string(i) + ".png";
    // World 0 is marked at the party's start, the other world at its arrival cell.
    const int sx = i == 0 ? g_GameHeader.startPosition[0] : (HasSecondWorld ? g_OtherWorldBlock.arrivalX : -1);
    const int sy = i == 0 ? g_GameHeader.startPosition[1] : (HasSecondWorld ? g_OtherWorldBlock.arrivalY : -1);
    if (!WriteMap(path, StoredWorld(i), sx, sy)) {
      std::fprintf(stderr, "orv-scenario: cannot write %s\n", path.c_str());
      ok = false;
    } else {
      std::printf("map %s\n", path.c_str());
    }
  }
  return ok;
}
