/*
 * Fills in what a drawn quest leaves open: a level, a dungeon or world block, a marker cell and
 * people's names for its pages. The steps read the event record bound to the slot and write into
 * the slot itself. Levels come first because the later steps look places up by level, and dungeons
 * come before markers because a dungeon marker lies inside the dungeon chosen for its page. A
 * place step that finds nothing fitting leaves the slot's value as it was, which is -1 after
 * ResetEventSlot.
 */
#include "event/slots/EventSetUp.h"

#include <array>
#include <cstring>
#include <vector>

#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/Unit.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

namespace {

constexpr int RegionTypeCount = 10;

// The index is the entry kind, so the order must follow EventEntryKind: 2 (EntryShopkeeper) gives
// the first real name and 11 (EntryFalcon) the last.
constexpr std::array<const char*, 14> EntryNamesByKind = {
    "----",   "----",       "店主",   "店主の娘",   "店主の息子", "医師",       "神官",
    "占い師", "小妖精の女王", "酒場の客", "ウェイトレス", "ファルコン", "----", "----",
};


// The integer division puts two danger values on each level: 4 and 5 both give 3.
int BlockLevel(const RegionBlock& b) { return b.danger / 2 + 1; }

bool LevelExists(int level) {
  for (const RegionBlock& b : MainWorldRecord().blocks)
    if (BlockLevel(b) == level) return true;
  return false;
}

// Caps the record's own count, so the loops over pages stay inside its page array.
int PageCountOf(const EventRecord* record) {
  return record->Head.PageCount < EventPageCount ? record->Head.PageCount : EventPageCount;
}

// strncpy writes no terminator when the name fills the space, so the last byte is set by hand. At
// most 19 bytes of a name are kept.
void CopyName(char* out, const char* name) {
  std::strncpy(out, name, EntryNameSize - 1);
  out[EntryNameSize - 1] = '\0';
}


// Random cells tried in one block or floor before another is drawn; the town search multiplies it
// into its own limit.
constexpr int MarkerCellTries = 10;
// A marker search gives up after this many places (blocks, floors, town
// cells) tried; a place where no cell fits is never searched at all.
constexpr int MarkerPlaceTries = 1000;
constexpr int LocationWorld = 6000;
constexpr int LocationDungeonFloor = 7000;
constexpr int LocationTownMap = 8000;

bool IsMarkerTerrain(int t) { return (t >= 3 && t <= 5) || (t >= 32 && t <= 36); }

// Puts a marker on a random fitting cell in a random block of the level. The first pass lists the
// blocks and checks that at least one cell fits; without that check a level with no such cell
// would cost 1000 x 10 vain draws. The search can still miss and return false.
bool WorldMarker(int level, EventPageMarker& m) {
  const WorldRecord& world = MainWorldRecord();
  if (world.blocksPerRow <= 0) return false;
  std::vector<int> blocks;
  bool anyCell = false;
  for (std::size_t i = 0; i < world.blocks.size(); ++i) {
    if (BlockLevel(world.blocks[i]) != level) continue;
    blocks.push_back(static_cast<int>(i));
    // Blocks are numbered row by row: with 4 blocks a row, block 6 is column 2 of row 1, so its
    // cells start at x = 2 and y = 1 block edges.
    const int bx = static_cast<int>(i) % world.blocksPerRow * WorldBlockEdge;
    const int by = static_cast<int>(i) / world.blocksPerRow * WorldBlockEdge;
    for (int y = by; y < by + WorldBlockEdge && !anyCell; ++y)
      for (int x = bx; x < bx + WorldBlockEdge && !anyCell; ++x)
        anyCell = world.OnMap(x, y) && IsMarkerTerrain(world.At(x, y).terrain);
  }
  if (!anyCell) return false;
  for (int place = 0; place < MarkerPlaceTries; ++place) {
    const int block = blocks[static_cast<std::size_t>(Random()) % blocks.size()];
    for (int tryCell = 0; tryCell < MarkerCellTries; ++tryCell) {
      const int x = block % world.blocksPerRow * WorldBlockEdge + Random() % WorldBlockEdge;
      const int y = block / world.blocksPerRow * WorldBlockEdge + Random() % WorldBlockEdge;
      if (world.OnMap(x, y) && IsMarkerTerrain(world.At(x, y).terrain)) {
        m = {0, LocationWorld, x, y, 0};
        return true;
      }
    }
  }
  return false;
}

// Does for one dungeon what WorldMarker does for a level, with floors in place of blocks.
// `dungeon` is an index into the scenario's dungeons, and the -1 of a page without one fails here.
// Row 0 and column 0 are left out of both the check and the search.
bool DungeonMarker(int dungeon, EventPageMarker& m) {
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= g_ScenarioHeader.dungeons.size()) return false;
  const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)];
  bool anyCell = false;
  for (const FloorRecord& f : d.floors)
    for (int y = 1; y < f.head.height && !anyCell; ++y)
      for (int x = 1; x < f.head.width && !anyCell; ++x)
        anyCell = static_cast<std::size_t>(x + y * f.head.width) < f.cells.size() && f.cells[static_cast<std::size_t>(x + y * f.head.width)].type == 1;
  if (!anyCell) return false;
  for (int place = 0; place < MarkerPlaceTries; ++place) {
    const int floor = Random() % static_cast<int>(d.floors.size());
    const FloorRecord& f = d.floors[static_cast<std::size_t>(floor)];
    // A width or height of 1 would make the modulo below divide by zero. The skipped floor still
    // uses up one of the place tries.
    if (f.head.width < 2 || f.head.height < 2) continue;
    for (int tryCell = 0; tryCell < MarkerCellTries; ++tryCell) {
      const int x = 1 + Random() % (f.head.width - 1);
      const int y = 1 + Random() % (f.head.height - 1);
      const std::size_t at = static_cast<std::size_t>(x + y * f.head.width);
      if (at < f.cells.size() && f.cells[at].type == 1) {
        m = {0, LocationDungeonFloor, x, y, floor + 1};
        return true;
      }
    }
  }
  return false;
}

// The cell and its four direct neighbours must all be tile 1, so a marker does not touch another
// kind of tile on any side.
bool TownCellFits(int town, int x, int y) {
  return TownTileAt(town, x, y) == 1 && TownTileAt(town, x - 1, y) == 1 && TownTileAt(town, x + 1, y) == 1 &&
         TownTileAt(town, x, y - 1) == 1 && TownTileAt(town, x, y + 1) == 1;
}

// Uses the first town of the level only, even when several share it. Town levels are stored one
// lower than page levels: a page of level 3 looks for a stored 2.
bool TownMarker(int level, EventPageMarker& m) {
  int town = -1;
  for (std::size_t t = 0; t < g_ScenarioHeader.towns.size(); ++t)
    if (g_ScenarioHeader.towns[t].level + 1 == level) {
      town = static_cast<int>(t);
      break;
    }
  if (town < 0) return false;
  bool anyCell = false;
  for (int y = 1; y < TownMapHeight && !anyCell; ++y)
    for (int x = 1; x < TownMapWidth && !anyCell; ++x) anyCell = TownCellFits(town, x, y);
  if (!anyCell) return false;
  // There is just one place to search here, so the two limits are multiplied into 10000 single
  // cells.
  for (int place = 0; place < MarkerPlaceTries * MarkerCellTries; ++place) {
    const int x = 1 + Random() % (TownMapWidth - 1);
    const int y = 1 + Random() % (TownMapHeight - 1);
    if (TownCellFits(town, x, y)) {
      // The Id stays 0 in all three marker functions; SetUpEvent fills it in.
      m = {0, LocationTownMap, x, y, 0};
      return true;
    }
  }
  return false;
}

}  // namespace

const char* FixedEntryName(int kind) {
  return kind >= 0 && kind < static_cast<int>(EntryNamesByKind.size()) ? EntryNamesByKind[kind] : nullptr;
}

bool IsDrawnLevelCode(int code) { return code == LevelCodeRandom || (code >= LevelCodeLow && code <= LevelCodeHigh); }

// One level lower is tried first, then one higher, then all further lower levels, and only then
// the higher ones up to 20. With blocks of levels 2 and 8 only, 7 becomes 8 but 6 becomes 2.
int NearestLevel(int level) {
  if (MainWorldRecord().blocks.empty() || LevelExists(level)) return level;
  if (LevelExists(level - 1)) return level - 1;
  if (LevelExists(level + 1)) return level + 1;
  for (int l = level - 2; l >= 1; --l)
    if (LevelExists(l)) return l;
  for (int l = level + 2; l <= PlaceLevelMax * 2; ++l)
    if (LevelExists(l)) return l;
  return level;
}

// `page` counts from 1, the arrays from 0. A drawn level can be read only after the first step of
// SetUpEvent has stored it.
int SetUpPageLevel(int slot, int page) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr || page < 1 || page > EventPageCount) return 0;
  const int code = record->Pages[page - 1].Head.LevelCode;
  if (code >= 1 && code <= PlaceLevelMax) return code;
  if (IsDrawnLevelCode(code)) return SlotAt(slot).PageLevelDrawn[page - 1];
  return 0;
}

// The event record must be bound and EventIndex set before the call, since marker numbers are
// built from it. Without a record nothing happens.
void SetUpEvent(int slot) {
  const EventRecord* record = g_EventSlotRecords[slot];
  if (record == nullptr) return;
  EventSlot& s = SlotAt(slot);
  const int pages = PageCountOf(record);

  // 1. Levels drawn for the pages that ask for one.
  for (int p = 0; p < pages; ++p) {
    int level = 0;
    switch (record->Pages[p].Head.LevelCode) {
      case LevelCodeRandom: level = Random() % 10 + 1; break;
      case LevelCodeLow: level = Random() % 3 + 1; break;
      case LevelCodeMiddle: level = Random() % 3 + 4; break;
      case LevelCodeHigh: level = Random() % 3 + 7; break;
      // This continues the page loop, so a page with any other code keeps its PageLevelDrawn.
      default: continue;
    }
    // The draw may hit a level no block has, so the stored level can lie outside the range of its
    // code.
    s.PageLevelDrawn[p] = NearestLevel(level);
  }

  // 2. A main-world dungeon of the level for each dungeon page.
  for (int p = 0; p < pages; ++p) {
    if (record->Pages[p].Head.PlaceKind != PlaceDungeon) continue;
    const int level = SetUpPageLevel(slot, p + 1);
    if constexpr (IsStandard) {
      // The standard edition takes the first two dungeons of the level and
      // draws between them unless there is exactly one. With none the draw
      // is still made and the page keeps the dungeon it had.
      int found[2] = {-1, -1};
      int count = 0;
      for (std::size_t d = 0; d < g_ScenarioHeader.dungeons.size() && count < 2; ++d) {
        const DungeonRecord& dungeon = g_ScenarioHeader.dungeons[d];
        if (dungeon.id != 0 && dungeon.level + 1 == level) found[count++] = static_cast<int>(d);
      }
      if (count == 1) {
        s.PageDungeon[p] = found[0];
      } else {
        const int pick = found[Random() & 1];
        if (pick >= 0) s.PageDungeon[p] = pick;
      }
      continue;
    }
    std::vector<int> fits;
    for (std::size_t d = 0; d < g_ScenarioHeader.dungeons.size(); ++d) {
      const DungeonRecord& dungeon = g_ScenarioHeader.dungeons[d];
      // As with towns, the stored level is one lower than the page's. The index is kept, not the
      // id, because DungeonMarker indexes the list with it.
      if (dungeon.id != 0 && dungeon.secondWorld == 0 && dungeon.level + 1 == level) fits.push_back(static_cast<int>(d));
    }
    if (!fits.empty()) s.PageDungeon[p] = fits[static_cast<std::size_t>(Random()) % fits.size()];
  }

  // 3. For each world page a block of the level, of the level's most
  //    frequent region type.
  const WorldRecord& world = MainWorldRecord();
  for (int p = 0; p < pages; ++p) {
    if (record->Pages[p].Head.PlaceKind != PlaceWorld) continue;
    const int level = SetUpPageLevel(slot, p + 1);
    std::array<int, RegionTypeCount> counts{};
    for (const RegionBlock& b : world.blocks)
      if (BlockLevel(b) == level && b.kind >= 0 && b.kind < RegionTypeCount) ++counts[static_cast<std::size_t>(b.kind)];
    int best = -1;
    // Only a higher count replaces the best, so a tie goes to the lower type: 3 blocks each of
    // types 2 and 5 give 2.
    for (int t = 0; t < RegionTypeCount; ++t)
      if (counts[static_cast<std::size_t>(t)] > 0 && (best < 0 || counts[static_cast<std::size_t>(t)] > counts[static_cast<std::size_t>(best)])) best = t;
    if (best < 0) continue;
    std::vector<int> fits;
    for (std::size_t i = 0; i < world.blocks.size(); ++i)
      if (BlockLevel(world.blocks[i]) == level && world.blocks[i].kind == best) fits.push_back(static_cast<int>(i));
    // A type was chosen only if some block has it, so `fits` holds at least one entry here.
    s.PageRegionBlock[p] = fits[static_cast<std::size_t>(Random()) % fits.size()];
  }

  // 4. Map markers for the pages met on a marker cell.
  for (int p = 0; p < pages; ++p) {
    const EventPageHead& head = record->Pages[p].Head;
    if (head.SceneKind != SceneMarker) continue;
    const int level = SetUpPageLevel(slot, p + 1);
    EventPageMarker m{};
    bool placed = false;
    switch (head.PlaceKind) {
      case PlaceWorld: placed = WorldMarker(level, m); break;
      case PlaceDungeon: placed = DungeonMarker(s.PageDungeon[p], m); break;
      case PlaceTown:
      case PlaceMovingTown5:
      case PlaceMovingTown6: placed = TownMarker(level, m); break;
      default: break;
    }
    if (!placed) continue;
    // Page 3 of event 42 gets 3 + 42 x 1000 = 42003.
    m.Id = p + 1 + s.EventIndex * EventMarkerIdPerEvent;
    s.PageMarker[p] = m;
  }

  // 5. Names of the people of each page: made units and fixed names first,
  //    then the entries that refer to an earlier one.
  for (int p = 0; p < pages; ++p) {
    for (int e = 0; e < EventEntryCount; ++e) {
      const EventUnitEntry& entry = record->Pages[p].Head.Entries[e];
      if (EndsEntries(entry.Kind)) break;
      if (entry.Kind == EntryTemplate) {
        // The unit is made only for its name and dropped afterwards.
        UnitRecord unit{};
        CreateUnit(entry.A, 0, &unit, 1, 0);
        CopyName(s.EntryNames[p][e], unit.name);
      } else if (entry.Kind >= EntryShopkeeper && entry.Kind <= EntryFalcon) {
        CopyName(s.EntryNames[p][e], FixedEntryName(entry.Kind));
      }
    }
  }
  // A second pass, so that the name referred to is already there whichever page holds it. An entry
  // with A = 1 and B = 4 takes the name in EntryNames[0][3].
  for (int p = 0; p < pages; ++p) {
    for (int e = 0; e < EventEntryCount; ++e) {
      const EventUnitEntry& entry = record->Pages[p].Head.Entries[e];
      if (EndsEntries(entry.Kind)) break;
      if (entry.Kind != EntryEarlier) continue;
      // Follow references to the entry that holds the name; a reference out
      // of range or back into a loop gives no name.
      int page = entry.A, at = entry.B;
      // The limit is one hop for each entry there can be, which a chain without a loop cannot
      // exceed.
      for (int hops = 0; hops < EventPageCount * EventEntryCount; ++hops) {
        if (page < 1 || page > pages || at < 1 || at > EventEntryCount) break;
        const EventUnitEntry& target = record->Pages[page - 1].Head.Entries[at - 1];
        if (target.Kind != EntryEarlier) {
          CopyName(s.EntryNames[p][e], s.EntryNames[page - 1][at - 1]);
          break;
        }
        page = target.A;
        at = target.B;
      }
    }
  }

  // 6. The moving-town mark.
  for (int p = 0; p < pages; ++p) {
    const int kind = record->Pages[p].Head.PlaceKind;
    // Set here but not cleared; ResetEventSlot puts it back to 0.
    if (kind == PlaceMovingTown5 || kind == PlaceMovingTown6) s.MovingTownEvent = 1;
  }
}
