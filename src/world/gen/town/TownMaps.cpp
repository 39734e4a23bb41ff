// Town maps: templates, building stamping, the hidden dungeon entrance and
// the town cell questions.

#include "world/gen/town/TownMaps.h"

#include <vector>

#include "world/gen/NewGameSteps.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"
#include "world/common/GameRandom.h"

namespace {

#include "world/gen/town/TownTemplates.inc"

// The lookups check their index against these constants, so a table with fewer rows would be read
// past its end.
static_assert(sizeof kTownTemplateRows / sizeof kTownTemplateRows[0] == TownTemplateCount);
static_assert(sizeof kBuildingRows / sizeof kBuildingRows[0] == TownBuildingCount);

// The top-left cell of each building slot.
constexpr int kSlotOrigin[TownBuildingSlots][2] = {{4, 4}, {11, 4}, {3, 13}, {12, 13}, {4, 22}, {11, 22}};

// Any character not listed, a space included, becomes a blocked cell.
int CellOfChar(char c) {
  switch (c) {
    case '.': return TownCellWalk;
    case 'D': return TownCellDoor;
    case '4': return TownCellGate;
    case '8': return TownCellHallDoor;
    case '9': return TownCellHall;
    default: return TownCellBlocked;
  }
}

// Also null for a town whose cells are not allocated yet. BuildTownMap uses the result without a
// test, so AllocTownCells must come first.
TownRecord* TownOf(int t) {
  ScenarioHeader& s = g_ScenarioHeader;
  if (t < 0 || t >= static_cast<int>(s.towns.size())) return nullptr;
  TownRecord& town = s.towns[static_cast<std::size_t>(t)];
  return town.cells.size() == TownMapCells ? &town : nullptr;
}

bool OnTownMap(int x, int y) { return x >= 0 && y >= 0 && x < TownMapWidth && y < TownMapHeight; }

// Cells lie row by row, so one step in y is TownMapWidth entries. There is no range check here;
// callers test OnTownMap or stay within the map's loops.
std::int32_t& TypeAt(TownRecord& town, int x, int y) {
  return town.cells[static_cast<std::size_t>(x + y * TownMapWidth)].type;
}

// Draws cells (x first) until the 3 x 3 around one is all walkable. A town
// without such a block would draw for ever: after some misses the whole map
// is asked once, and without any block the search ends without a cell.
bool DrawFreeBlock(int t, int& x, int& y) {
  long misses = 0;
  for (;;) {
    x = Random() % TownMapWidth;
    y = Random() % TownMapHeight;
    // Cells on the map's edge cannot pass, since TownTileAt gives -1 for their outside neighbours.
    if (IsTownBlockFree(t, x, y, TownCellWalk)) return true;
    if (++misses == 4096) {
      bool any = false;
      for (int j = 0; j < TownMapHeight && !any; ++j)
        for (int i = 0; i < TownMapWidth && !any; ++i) any = IsTownBlockFree(t, i, j, TownCellWalk) != 0;
      if (!any) return false;
    }
    // Ends the search even when a block exists but the draws keep missing it.
    if (misses >= (1L << 24)) return false;
  }
}

// Every cell is reset to its default, so building a town again keeps nothing of the earlier map.
void AllocTownCells(TownRecord& town) {
  town.width = TownMapWidth;
  town.height = TownMapHeight;
  town.cellCount = TownMapCells;
  town.cellBytes = TownMapCells * static_cast<int>(sizeof(TownCell));
  town.cells.assign(TownMapCells, TownCell{});
}

// Templates come in groups of three: 0-2 for castles, 3-5 for types 3 and 6, 9-11 for type 5.
// Other types use 6-8 or 3-5.
void LayTownTemplate(TownRecord& town) {
  int index;
  switch (town.type) {
    case TownTypeCastle: index = Random() % 3; break;
    case 3:
    case 6: index = Random() % 3 + 3; break;
    case 5: index = Random() % 3 + 9; break;
    default: {
      const int c = Random();
      const int r = Random();
      // The second draw picks the group and the first the template within it: c = 7 gives 7 when r
      // is even and 4 when it is odd.
      index = r % 2 == 0 ? c % 3 + 6 : c % 3 + 3;
    }
  }
  // PlaceTownBuildings derives the building set and the hall rule from this index, so the template
  // is laid first.
  town.templateIndex = index;
  for (int y = 0; y < TownMapHeight; ++y)
    for (int x = 0; x < TownMapWidth; ++x) TypeAt(town, x, y) = TownTemplateCell(index, x, y);
}

// Replaces the slot's whole rectangle, blocked cells included, so nothing of the template shows
// through.
void StampBuilding(TownRecord& town, int slot, int building) {
  town.buildings[slot] = building;
  for (int row = 0; row < TownBuildingRows; ++row)
    for (int col = 0; col < TownBuildingColumns; ++col)
      TypeAt(town, kSlotOrigin[slot][0] + col, kSlotOrigin[slot][1] + row) = TownBuildingCell(building, col, row);
}

// Takes a free slot by draws; -1 when none is left (the tables never ask for
// more buildings than there are slots).
int TakeFreeSlot(bool (&taken)[TownBuildingSlots]) {
  // Checked before drawing, because the loop below would never end with all slots taken.
  bool any = false;
  for (bool b : taken) any = any || !b;
  if (!any) return -1;
  int s;
  do {
    s = Random() % TownBuildingSlots;
  } while (taken[s]);
  taken[s] = true;
  return s;
}

void PlaceTownBuildings(TownRecord& town) {
  // 255 marks a slot without a building. In towns with a hall, slot 1 keeps that value.
  for (std::int32_t& b : town.buildings) b = 255;
  bool taken[TownBuildingSlots] = {};
  int base, remaining;
  const int index = town.templateIndex;
  // Castles and the fairy land keep slot 1 for the hall behind the gate.
  const bool hall = index <= 2 || index >= 9;
  if (hall) taken[1] = true;
  remaining = hall ? 5 : 6;
  // Each group of templates has thirteen buildings of its own, so the bases are 0, 13, 26 and 39.
  base = index <= 2 ? 0 : index <= 5 ? 13 : index <= 8 ? 26 : 39;
  for (int bit = 0; bit <= 6; ++bit) {
    if ((town.facilityBits >> bit & 1) == 0) continue;
    int building;
    // Bits 0 and 1 share one pair of buildings and bits 2 and 3 the next; bits 4 and 5 have a pair
    // each and bit 6 a single one. With template 7 the base is 26, so bit 4 gives building 30 or
    // 31.
    if (bit <= 1) building = base + Random() % 2;
    else if (bit <= 3) building = base + 2 + Random() % 2;
    else if (bit == 4) building = base + 4 + Random() % 2;
    else if (bit == 5) building = base + 6 + Random() % 2;
    else building = base + 8;
    const int slot = TakeFreeSlot(taken);
    if (slot < 0) continue;
    StampBuilding(town, slot, building);
    --remaining;
  }
  // Slots left over after the facilities get one of the group's last four buildings, base + 9 to
  // base + 12.
  while (remaining > 0) {
    const int building = base + 9 + Random() % 4;
    const int slot = TakeFreeSlot(taken);
    if (slot < 0) break;
    StampBuilding(town, slot, building);
    --remaining;
  }
}

// Floods from the entrance over walkable cells, using 255 as a temporary mark, and then blocks the
// walkable cells it did not reach. Doors and gates are not crossed. If the entrance is not
// walkable, nothing is marked and every walkable cell becomes blocked.
void ClearUnreachableTownPaths(TownRecord& town) {
  std::vector<std::pair<int, int>> stack;
  if (TypeAt(town, TownEntranceX, TownEntranceY) == TownCellWalk) {
    TypeAt(town, TownEntranceX, TownEntranceY) = 255;
    stack.push_back({TownEntranceX, TownEntranceY});
  }
  static constexpr int kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  while (!stack.empty()) {
    const auto [x, y] = stack.back();
    stack.pop_back();
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1];
      if (OnTownMap(nx, ny) && TypeAt(town, nx, ny) == TownCellWalk) {
        // Marked when pushed rather than when popped, so no cell enters the stack twice.
        TypeAt(town, nx, ny) = 255;
        stack.push_back({nx, ny});
      }
    }
  }
  for (TownCell& c : town.cells) {
    if (c.type == TownCellWalk) c.type = TownCellBlocked;
    else if (c.type == 255) c.type = TownCellWalk;
  }
}

void SetFacilityState(TownRecord& town) {
  for (std::int32_t& w : town.facilityState) w = 0;
  town.facilityState[2] = 1;
  // Stores the masked bit itself, so the value is 0 or 2 here and 0 or 8 for entry 15.
  town.facilityState[6] = town.facilityBits & 2;
  town.facilityState[9] = 3;
  town.facilityState[15] = town.facilityBits & 8;
}

void PlaceTownDungeonEntrance(int t) {
  int x, y;
  // Without a free block the town gets no entrance and the dungeon's position stays unchanged.
  if (!DrawFreeBlock(t, x, y)) return;
  // The dungeon with its entrance in a town is the last in the list; BuildTownMap has checked that
  // it belongs to town t.
  DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(g_ScenarioHeader.dungeonCount - 1)];
  d.x = x;
  d.y = y;
  TypeAt(*TownOf(t), x, y) = TownCellEntranceHidden;
}

// Buildings go on top of the template, and the path clearing follows because they can cut paths
// off. The dungeon entrance comes last, since it needs a block that is still walkable after that.
void BuildTownMap(int t) {
  TownRecord& town = *TownOf(t);
  town.entranceX = TownEntranceX;
  town.entranceY = TownEntranceY;
  LayTownTemplate(town);
  PlaceTownBuildings(town);
  ClearUnreachableTownPaths(town);
  SetFacilityState(town);
  const ScenarioHeader& s = g_ScenarioHeader;
  if (s.dungeonCount > 0 && s.dungeons[static_cast<std::size_t>(s.dungeonCount - 1)].town == t)
    PlaceTownDungeonEntrance(t);
}

int IsTownTile(int t, int x, int y, int type) { return TownTileAt(t, x, y) == type ? 1 : 0; }

}  // namespace

int TownTemplateCell(int templateIndex, int x, int y) {
  if (templateIndex < 0 || templateIndex >= TownTemplateCount || !OnTownMap(x, y)) return TownCellBlocked;
  // The rows are stored as text, so y selects the string and x the character.
  return CellOfChar(kTownTemplateRows[templateIndex][y][x]);
}

int TownBuildingCell(int building, int column, int row) {
  if (building < 0 || building >= TownBuildingCount || column < 0 || column >= TownBuildingColumns || row < 0 ||
      row >= TownBuildingRows)
    return TownCellBlocked;
  return CellOfChar(kBuildingRows[building][row][column]);
}

// Turns the i-th cell of a slot into a cell number of the whole map, or -1 when out of range. Slot
// 1 with i = 0 gives 11 + 4 * TownMapWidth.
int TownSlotCell(int slot, int i) {
  if (slot < 0 || slot >= TownBuildingSlots || i < 0 || i >= TownBuildingRows * TownBuildingColumns) return -1;
  return kSlotOrigin[slot][0] + i % TownBuildingColumns + (kSlotOrigin[slot][1] + i / TownBuildingColumns) * TownMapWidth;
}

// The search starts at slot 1, so 0 is returned both for cells of slot 0 and for cells outside the
// slots.
int FindBuildingSlot(int cellNumber) {
  for (int slot = 1; slot < TownBuildingSlots; ++slot)
    for (int i = 0; i < TownBuildingRows * TownBuildingColumns; ++i)
      if (TownSlotCell(slot, i) == cellNumber) return slot;
  return 0;
}

// Each town is finished before the next begins, so the random draws follow the order of the towns.
void BuildTownMaps(int) {
  for (int t = 0; t < g_ScenarioHeader.townCount; ++t) {
    AllocTownCells(g_ScenarioHeader.towns[static_cast<std::size_t>(t)]);
    BuildTownMap(t);
  }
}

// SetTownTile changes only the type, so shown and tile keep their values until this runs again.
void CopyTownCells() {
  for (TownRecord& town : g_ScenarioHeader.towns)
    for (TownCell& c : town.cells) {
      c.shown = c.type;
      c.tile = c.shown;
    }
}

// The -1 for a missing town or an outside cell matches no real cell type, which lets the questions
// below skip range checks.
int TownTileAt(int t, int x, int y) {
  TownRecord* town = TownOf(t);
  return town != nullptr && OnTownMap(x, y) ? TypeAt(*town, x, y) : -1;
}

// Returns the type that was replaced, or -1 when nothing was changed.
int SetTownTile(int type, int t, int x, int y) {
  TownRecord* town = TownOf(t);
  if (town == nullptr || !OnTownMap(x, y)) return -1;
  const int old = TypeAt(*town, x, y);
  TypeAt(*town, x, y) = type;
  return old;
}

int SetTownTile225(int t, int x, int y) { return SetTownTile(TownCellChestFound, t, x, y); }
int SetTownTile226(int t, int x, int y) { return SetTownTile(TownCellChestOpened, t, x, y); }
int SetTownTile241(int t, int x, int y) { return SetTownTile(TownCellEntranceFound, t, x, y); }
int IsTownTile0(int t, int x, int y) { return IsTownTile(t, x, y, TownCellBlocked); }
int IsTownTile2(int t, int x, int y) { return IsTownTile(t, x, y, TownCellDoor); }
int IsTownTile4(int t, int x, int y) { return IsTownTile(t, x, y, TownCellGate); }
int IsTownTile8(int t, int x, int y) { return IsTownTile(t, x, y, TownCellHallDoor); }
int IsTownTile224(int t, int x, int y) { return IsTownTile(t, x, y, TownCellChestHidden); }
int IsTownTile225(int t, int x, int y) { return IsTownTile(t, x, y, TownCellChestFound); }
int IsTownTile226(int t, int x, int y) { return IsTownTile(t, x, y, TownCellChestOpened); }
int IsTownTile240(int t, int x, int y) { return IsTownTile(t, x, y, TownCellEntranceHidden); }
int IsTownTile241(int t, int x, int y) { return IsTownTile(t, x, y, TownCellEntranceFound); }

// Tests the cell and its eight neighbours; a single one of another type or off the map is enough
// for 0.
int IsTownBlockFree(int t, int x, int y, int type) {
  for (int j = y - 1; j <= y + 1; ++j)
    for (int i = x - 1; i <= x + 1; ++i)
      if (TownTileAt(t, i, j) != type) return 0;
  return 1;
}

// When no block is found it returns 0, but x and y may then hold the last failed draw.
int PlaceHiddenTownChest(int t, int& x, int& y) {
  if (TownOf(t) == nullptr || !DrawFreeBlock(t, x, y)) return 0;
  SetTownTile(TownCellChestHidden, t, x, y);
  return 1;
}

const char* TownRegionName(int t) {
  if (t < 0 || t >= static_cast<int>(g_ScenarioHeader.towns.size())) return "";
  const TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
  // Towns of types 3 to 6 have no region name, the same answer as for an index outside the list.
  if (r.type >= 3 && r.type <= 6) return "";
  return SiteRegionName(r.x, r.y);
}

// The new-game steps of the towns.
void BuildTownMapsStep(int difficulty) { BuildTownMaps(difficulty); }
void CopyTownCellsStep(int) { CopyTownCells(); }
