/*
 * Keeps one working world, g_World, and a stored copy of each world in g_WorldSlots. Play changes
 * the working copy; SaveCurrentWorld puts it back in its slot, and SwitchWorld saves it before
 * loading the other one. The size helpers follow CurrentWorldIndex, so their answers change with a
 * switch.
 */
#include "world/WorldRecord.h"

#include <cstring>
#include <utility>

#include "shell/GameHeader.h"
#include "world/Encounters.h"
#include "world/GameTableReaders.h"
#include "world/GameTables.h"
#include "world/OtherWorldBlock.h"
#include "world/RecordFields.h"

WorldRecord g_World;
WorldRecord g_WorldSlots[WorldCount];

int WorldWidthOf(int worldIndex) { return worldIndex == 1 && HasSecondWorld ? 40 : 80; }
int WorldBlocksPerRowOf(int worldIndex) { return WorldWidthOf(worldIndex) / WorldBlockEdge; }
int WorldWidth() { return WorldWidthOf(CurrentWorldIndex); }
int WorldBlocksPerRow() { return WorldBlocksPerRowOf(CurrentWorldIndex); }
int WorldBlockCount() { return WorldBlocksPerRow() * WorldBlocksPerRow(); }
// Blocks are numbered row by row: x = WorldBlockEdge, y = 0 gives block 1, and one block edge down
// from the origin gives WorldBlocksPerRow(). Coordinates must not be negative, since division
// rounds towards zero.
int BlockIndexAt(int x, int y) { return x / WorldBlockEdge + (y / WorldBlockEdge) * WorldBlocksPerRow(); }

namespace {

// Every field the record shares with its image.
template <class Record, class Image, class Copy>
void WorldFields(Record& w, Image& image, Copy copy) {
  copy(w.reserved0, image.reserved0);
  copy(w.name, image.name);
  copy(w.width, image.width);
  copy(w.height, image.height);
  copy(w.cellCount, image.cellCount);
  copy(w.specialAreaLook, image.specialAreaLook);
  copy(w.cellBytes, image.cellBytes);
  copy(w.regionNames, image.regionNames);
  copy(w.blocksPerRow, image.blocksPerRow);
  copy(w.blocksPerColumn, image.blocksPerColumn);
  copy(w.blockCount, image.blockCount);
  copy(w.blockBytes, image.blockBytes);
}

}  // namespace

void WriteWorldRecordImage(const WorldRecord& w, std::uint8_t* out) {
  WorldRecordImage image{};  // the array pointers' places stay 0
  WorldFields(w, image, StoreField);
  std::memcpy(out, &image, sizeof image);
}

void ReadWorldRecordImage(WorldRecord& w, const std::uint8_t* in) {
  WorldRecordImage image;
  std::memcpy(&image, in, sizeof image);
  WorldFields(w, std::as_const(image), LoadField);
}

void CopyWorld(const WorldRecord& source, WorldRecord& target) {
  if (&source == &target) return;
  target = source;  // vectors copy their elements: the two share no memory
}

void SaveCurrentWorld() {
  const int slot = HasSecondWorld && CurrentWorldIndex == 1 ? 1 : 0;
  CopyWorld(g_World, g_WorldSlots[slot]);
}

#if defined(ORV_EDITION_DELUXE)
// Asking for the current world does nothing, so the departure date is stamped only on a real move
// into world 1 and survives the way back.
void SwitchWorld(int n) {
  if (n == CurrentWorldIndex) return;
  // Must come before the index changes: SaveCurrentWorld picks its slot from CurrentWorldIndex,
  // and would otherwise write the old world over the one about to be loaded.
  SaveCurrentWorld();
  CurrentWorldIndex = n;
  if (n == 1) {
    CopyWorld(g_WorldSlots[1], g_World);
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
