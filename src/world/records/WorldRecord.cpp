/*
 * Holds the working world and, in the deluxe edition, the slots its worlds rest in, and derives
 * map sizes from the world index. Changes are made in g_World and reach a slot only through
 * SaveCurrentWorld, which SwitchWorld runs before it loads the other world. The image functions
 * carry the fixed fields alone, so cells and blocks have to be stored and restored separately.
 */
#include "world/records/WorldRecord.h"

#include <cstring>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/state/Encounters.h"
#include "world/tables/GameTableReaders.h"
#include "world/tables/GameTables.h"
#include "world/records/OtherWorldBlock.h"

WorldRecord g_World;
int CurrentWorldIndex = 0;
#if defined(ORV_EDITION_DELUXE)
static_assert(WorldSlotCount == WorldCount);
WorldRecord g_WorldSlots[WorldSlotCount];
void ResetCurrentWorldIndex() { CurrentWorldIndex = 0; }

// While world 0 is current its slot may lag behind g_World, so the working copy is the one to use;
// after a switch to world 1, slot 0 holds what was saved on leaving.
WorldRecord& MainWorldRecord() { return CurrentWorldIndex == 0 ? g_World : g_WorldSlots[0]; }
#else
WorldRecord& MainWorldRecord() { return g_World; }
#endif

bool WorkingWorldIsNotMain() { return HasSecondWorld && WorkingWorldIndex() != 0; }

// Any index but 1 gets the main size. A width of 80 gives 8 blocks a row and 64 blocks in all, a
// width of 40 gives 4 and 16. These sizes follow the index, not the width stored in the record.
int WorldWidthOf(int worldIndex) { return worldIndex == 1 && HasSecondWorld ? 40 : 80; }
int WorldBlocksPerRowOf(int worldIndex) { return WorldWidthOf(worldIndex) / WorldBlockEdge; }
int WorldWidth() { return WorldWidthOf(WorkingWorldIndex()); }
int WorldBlocksPerRow() { return WorldBlocksPerRowOf(WorkingWorldIndex()); }
int WorldBlockCount() { return WorldBlocksPerRow() * WorldBlocksPerRow(); }
int WorldCellCount() { return WorldWidth() * WorldWidth(); }
// Cell (37, 25) of an 80-wide world is block column 3, row 2, so index 3 + 2 * 8 = 19. Coordinates
// are not checked, and division rounds -1 to -9 into block 0.
int BlockIndexAt(int x, int y) { return CellToBlock(x) + CellToBlock(y) * WorldBlocksPerRow(); }

void WriteWorldRecordImage(const WorldRecord& w, std::uint8_t* out) {
  // The braces matter: they zero the two pointer placeholders, which no line below sets.
  WorldRecordImage image{};
  image.reserved0 = w.reserved0;
  std::memcpy(image.name, w.name, sizeof image.name);
  image.width = w.width;
  image.height = w.height;
  image.cellCount = w.cellCount;
  std::memcpy(image.specialAreaLook, w.specialAreaLook, sizeof image.specialAreaLook);
  image.cellBytes = w.cellBytes;
  std::memcpy(image.regionNames, w.regionNames, sizeof image.regionNames);
  image.blocksPerRow = w.blocksPerRow;
  image.blocksPerColumn = w.blocksPerColumn;
  image.blockCount = w.blockCount;
  image.blockBytes = w.blockBytes;
  std::memcpy(out, &image, sizeof image);
}

void ReadWorldRecordImage(WorldRecord& w, const std::uint8_t* in) {
  WorldRecordImage image;
  std::memcpy(&image, in, sizeof image);
  w.reserved0 = image.reserved0;
  std::memcpy(w.name, image.name, sizeof w.name);
  w.width = image.width;
  w.height = image.height;
  w.cellCount = image.cellCount;
  std::memcpy(w.specialAreaLook, image.specialAreaLook, sizeof w.specialAreaLook);
  w.cellBytes = image.cellBytes;
  std::memcpy(w.regionNames, image.regionNames, sizeof w.regionNames);
  w.blocksPerRow = image.blocksPerRow;
  w.blocksPerColumn = image.blocksPerColumn;
  w.blockCount = image.blockCount;
  w.blockBytes = image.blockBytes;
}

void CopyWorld(const WorldRecord& source, WorldRecord& target) {
  if (&source == &target) return;
  target = source;  // vectors copy their elements: the two share no memory
}

#if defined(ORV_EDITION_DELUXE)
void SaveCurrentWorld() { CopyWorld(g_World, g_WorldSlots[CurrentWorldIndex == 1 ? 1 : 0]); }

void SwitchWorld(int n) {
  if (n == CurrentWorldIndex) return;
  // Must run before the index changes, since the save picks its slot by CurrentWorldIndex;
  // afterwards it would overwrite the world about to be loaded.
  SaveCurrentWorld();
  CurrentWorldIndex = n;
  if (n == 1) {
    CopyWorld(g_WorldSlots[1], g_World);
    // The working encounter table is replaced without being saved, so changes made in it last only
    // until the next switch.
    CopyEncounterTable(&SecondEncounterTable, &WorkingEncounterTable);
    g_OtherWorldBlock.departureDate[0] = g_GameHeader.year;
    g_OtherWorldBlock.departureDate[1] = g_GameHeader.month;
    g_OtherWorldBlock.departureDate[2] = g_GameHeader.day;
  } else {
    CopyWorld(g_WorldSlots[0], g_World);
    CopyEncounterTable(&MainEncounterTable, &WorkingEncounterTable);
  }
}
#endif

void ClearWorld(WorldRecord& world) { world = WorldRecord{}; }
