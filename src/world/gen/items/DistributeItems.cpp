/*
 * Hands out the item and weapon instances of a new game: to town stock, town and floor treasure
 * lists, loose floor items, level bands or the party, or to no container at all. DistributeItems
 * runs the steps in a fixed order, and most of them collect rows from the tables into the shared
 * g_candidates, draw from it, create an instance and place it by the row's level. The towns, the
 * dungeon floors and the scenario flags must be ready beforehand, since they decide where things
 * go. The last three steps turn filled lists into map spots, so they must follow every placement.
 */
#include "world/gen/items/DistributeItems.h"

#include <algorithm>
#include <array>
#include <vector>

#include "edition/Edition.h"
#include "world/gen/GenToolkit.h"
#include "world/state/RunningSlot.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/gen/NewGame.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/maps/DungeonCells.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

// Counts of the placements PlaceItemByLevel has sent to towns and to dungeons in the present run;
// it compares the two to keep them near each other.
DistributionBalance g_DistributionBalance;

namespace {

// Counts the failures that are passed over rather than stopping the run: refused containers,
// searches given up, towns without open ground.
int g_itemFallbacks = 0;
// Scratch list that each collecting call overwrites. A caller that needs its rows beyond the next
// collection must copy them first.
std::vector<std::uint16_t> g_candidates;

constexpr int LastPlace = 9;          // TownCount - 1: the highest town and band index
constexpr int TreasureListLimit = 4;  // a town or floor list holding 4 takes no more by level
constexpr int TownSpotCell = TownCellWalk;           // where a town's treasure spot may go
constexpr int TownTreasureCell = TownCellChestHidden;
// A start coordinate with this value marks a floor that has no such cell; FloorSpots skips it.
constexpr int NoCell = 0xffff;
constexpr int SkipStepDistribution = 22;
// After this many misses DrawCandidate scans the whole list once to see whether going on can
// succeed. The scan takes no random number.
constexpr long CheckAfterMisses = 4096;

// --- Rows ------------------------------------------------------------------------------

const ItemRecord* ItemRow(int row) {
  // Null when the lookup fails. The small readers below turn that into level 0, no uses and the
  // plain item kind, so their callers need no check.
  const ItemRecord* r = nullptr;
  return GetItem(&r, row) ? r : nullptr;
}
const WeaponRecord* WeaponRow(int row) {
  const WeaponRecord* r = nullptr;
  return GetWeapon(&r, row) ? r : nullptr;
}
int ItemLevel(int row) { return ItemRow(row) != nullptr ? ItemRow(row)->Level : 0; }
int WeaponLevel(int row) { return WeaponRow(row) != nullptr ? WeaponRow(row)->Level : 0; }
int ItemUses(int row) { return ItemRow(row) != nullptr ? ItemRow(row)->Uses : 0; }
int ItemKindOfRow(int row) {
  return ItemRow(row) != nullptr && ItemRow(row)->ScrollFlag == 1 ? ItemKindScroll : ItemKindItem;
}
int RowLevel(int kind, int row) { return IsEquipmentKind(kind) ? WeaponLevel(row) : ItemLevel(row); }

// In the deluxe edition these ten equipment rows are kept out of the placements by level, because
// SecondWorldWeapons gives them out itself.
bool NeverPlaced(int kind, int row) {
  if constexpr (!IsDeluxe) return false;
  return IsEquipmentKind(kind) && row >= 490 && row <= 499;
}

// The state of a new instance: sealed scrolls where the finder unseals them.
int StateFor(int kind, bool sealedPlace) {
  if (kind == ItemKindScroll) return sealedPlace ? ItemStateSealed : ItemStateReady;
  if (kind == ItemKindItem) return ItemStateItem;
  if (kind == ItemKindKey) return ItemStateKey;
  return ItemStateEquipment;
}

// The returned serial is what the containers take. Equipment starts with 0 uses; other kinds take
// theirs from the item table.
std::int32_t Create(int kind, int row, bool sealedPlace) {
  const int uses = IsItemDatKind(kind) ? ItemUses(row) : 0;
  return CreateItemInstance(kind, row, StateFor(kind, sealedPlace), uses);
}

// Registered only: in no container.
void Register(int kind, int row) { Create(kind, row, false); }

// The remainders 0, 1 and 2 halve to 0, 0 and 1, so one draw in three raises the place by one.
int ThirdBonus() { return (Random() % 3) / 2; }
int Capped(int index) { return std::min(index, LastPlace); }

// --- Sites -----------------------------------------------------------------------------

const ScenarioHeader& Sh() { return g_ScenarioHeader; }
// The header's counts are cut to the size of the arrays here and in the next functions, so loops
// over them stay within bounds.
int TownCountNow() { return std::min(Sh().townCount, static_cast<int>(Sh().towns.size())); }
int DungeonCountNow() { return std::min(Sh().dungeonCount, static_cast<int>(Sh().dungeons.size())); }
const DungeonRecord& DistributedDungeon(int d) { return Sh().dungeons[static_cast<std::size_t>(d)]; }
// An index outside the dungeons gives 0 floors, which makes "last floor" computations yield -1.
// FloorHeadOf has no such check and needs a valid pair.
int FloorCountOf(int d) {
  if (d < 0 || d >= DungeonCountNow()) return 0;
  return std::min(DistributedDungeon(d).floorCount, static_cast<int>(DistributedDungeon(d).floors.size()));
}
const FloorRecordImage& FloorHeadOf(int d, int f) { return DistributedDungeon(d).floors[static_cast<std::size_t>(f)].head; }

bool KeepsStock(int town) {
  return town >= 0 && town < TownCountNow() && (Sh().towns[static_cast<std::size_t>(town)].facilityBits & TownKeepsStockBit) != 0;
}

// A missing list counts as empty, so it passes the limit test and the add is still tried.
int SpotTreasureCount(SpotItemList* list) { return list != nullptr ? list->list.Count() : 0; }

// The dungeon and floor must be valid; only the position is checked. Null covers positions off the
// floor and cells beyond the stored ones.
DungeonCell* FloorCell(int d, int f, int x, int y) {
  FloorRecord& fl = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].floors[static_cast<std::size_t>(f)];
  if (x < 0 || y < 0 || x >= fl.head.width || y >= fl.head.height) return nullptr;
  const std::size_t i = static_cast<std::size_t>(x + y * fl.head.width);
  return i < fl.cells.size() ? &fl.cells[i] : nullptr;
}
bool IsChestAt(int d, int f, int x, int y) {
  const DungeonCell* c = FloorCell(d, f, x, y);
  return c != nullptr && c->type == CellChestExit;
}
// The exit state alone is not enough: the start cell must also still have the chest type.
// BottomChests changes that type, after which this no longer holds for the cell.
bool ExitChest(int d, int f) {
  const FloorRecordImage& h = FloorHeadOf(d, f);
  return h.exitState == 1 && IsChestAt(d, f, h.exitStartX, h.exitStartY);
}
bool PassageChest(int d, int f) {
  const FloorRecordImage& h = FloorHeadOf(d, f);
  return h.passageState == 2 && IsChestAt(d, f, h.passageStartX, h.passageStartY);
}

// The other-world goal floor (deluxe edition), or false.
bool TargetFloor(int& d, int& f) {
  if constexpr (!HasSecondWorld) return false;
  d = g_OtherWorldBlock.farDungeon;
  f = g_OtherWorldBlock.farDungeonFloor;
  // Floor 0 stands for no goal. The outputs may have been written even when the answer is false,
  // so callers must not read them then.
  return f != 0 && f < FloorCountOf(d);
}

void AddOrCount(int added) {
  if (added < 0) ++g_itemFallbacks;  // no such container: the instance stays registered only
}

// --- Draw-until loops ------------------------------------------------------------------

// Draws rows from the candidates until `accept` holds; false (counted) when
// after many misses no candidate could be accepted any more.
template <class Accept>
bool DrawCandidate(int& row, Accept accept) {
  // The list must not be empty, as its size is the divisor. Misses cost a random number each, so
  // the number of draws depends on how many candidates are still acceptable.
  const int n = static_cast<int>(g_candidates.size());
  for (long misses = 0;; ++misses) {
    row = g_candidates[static_cast<std::size_t>(Random() % n)];
    if (accept(row)) return true;
    if (misses + 1 == CheckAfterMisses && std::none_of(g_candidates.begin(), g_candidates.end(), accept)) break;
    if (misses + 1 >= gen::SearchHardBound) break;
  }
  ++g_itemFallbacks;
  return false;
}

}  // namespace

// Filters 1 to 3 each match one availability, filter 4 joins those of 2 and 3, and an unknown
// filter matches nothing.
int AvailabilityFilter(int filter, int availability) {
  switch (filter) {
    case 0: return 1;
    case 1: return availability == 0;
    case 2: return availability == 1;
    case 3: return availability == 2;
    case 4: return availability == 1 || availability == 2;
    default: return 0;
  }
}

int CollectItemCandidates(int filter, int first, int last) {
  // A last row of 0xffff asks for the single row `first`; otherwise both ends are included.
  if (last == 0xffff) last = first;
  g_candidates.clear();
  for (int row = 0; row < ItemCount; ++row) {
    const ItemRecord* r = ItemRow(row);
    if (r == nullptr || row < first || row > last) continue;
    if (AvailabilityFilter(filter, r->Availability)) g_candidates.push_back(static_cast<std::uint16_t>(row));
  }
  return static_cast<int>(g_candidates.size());
}

namespace {

// Rows held back from the draws with filters 2 to 4. DistributeWeapons deals with rows such as 452
// to 454 by number, so a random placement would add a second copy.
bool OnReservedList(int kind, int row) {
  static constexpr int kKind1[] = {452, 455, 456, 457, 458, 459, 460, 461, 462, 463, 465, 466, 467, 468, 469};
  switch (kind) {
    case 1: return std::find(std::begin(kKind1), std::end(kKind1), row) != std::end(kKind1);
    case 2: return row == 453;
    case 3: return row == 454;
    case 4: return row == 478;
    default: return false;
  }
}

// Kinds 1 to 4 are told apart by weapon class. KindOfWeaponRow is the reverse mapping, and the two
// must change together.
bool ClassFitsKind(int kind, int cls) {
  switch (kind) {
    case 1: return cls <= 19;
    case 2: return cls == 20;
    case 3: return cls == 21;
    case 4: return cls == 22;
    default: return false;
  }
}

bool WeaponPassesFilter(int kind, int filter, const WeaponRecord& r, int low, int high) {
  if ((filter == 2 || filter == 3 || filter == 4) && OnReservedList(kind, r.RowNumber)) return false;
  // A high of 0 asks for exactly level `low`; otherwise the range includes both ends.
  if (high == 0 ? r.Level != low : (r.Level < low || r.Level > high)) return false;
  return AvailabilityFilter(filter, r.Availability) != 0;
}

}  // namespace

int CollectWeaponCandidates(int kind, int filter, int low, int high) {
  g_candidates.clear();
  for (int row = 0; row < WeaponCount; ++row) {
    const WeaponRecord* r = WeaponRow(row);
    if (r == nullptr || !ClassFitsKind(kind, r->Class)) continue;
    if (WeaponPassesFilter(kind, filter, *r, low, high)) g_candidates.push_back(static_cast<std::uint16_t>(row));
  }
  return static_cast<int>(g_candidates.size());
}

// With no match this falls back to dungeon 0, and a single match is returned without a draw even
// if it lies in the second world. With several matches, those in the second world are left out.
int PickDungeonOfLevel(int level) {
  const int count = DungeonCountNow();
  int found = 0, only = 0;
  bool anyOutside = false;
  for (int d = 0; d < count; ++d)
    if (DistributedDungeon(d).level == level) {
      ++found;
      only = d;
      anyOutside = anyOutside || DistributedDungeon(d).secondWorld == 0;
    }
  if (found == 0) return 0;
  if (found == 1) return only;
  if (!anyOutside) {
    ++g_itemFallbacks;  // all of them in the second world: none could be taken
    return 0;
  }
  // Each sweep offers every eligible dungeon an even chance in index order and starts over if none
  // takes it, so lower indices are favoured: of two, the first wins about two times in three. At
  // least one must be eligible, or this would never end.
  for (;;)
    for (int d = 0; d < count; ++d)
      if (DistributedDungeon(d).level == level && DistributedDungeon(d).secondWorld == 0 && Random() % 100 < 50) return d;
}

// If several dungeons have this link the last one wins; with none the answer is dungeon 0.
int SiteDungeon() {
  int site = 0;
  for (int d = 0; d < DungeonCountNow(); ++d)
    if (DistributedDungeon(d).linkKind == DungeonLinkInTown) site = d;
  return site;
}

void MakeItemForPlace(int kind, int row) {
  if (NeverPlaced(kind, row)) return;
  // A row of level 7 goes to band 3, or to band 4 with the bonus; high levels stop at band 9.
  const int band = Capped(ThirdBonus() + RowLevel(kind, row) / 2);
  AddOrCount(AddLevelBandItem(band, Create(kind, row, true)));
}

void PlaceItemByLevel(int kind, int row) {
  if (NeverPlaced(kind, row)) return;
  DistributionBalance& b = g_DistributionBalance;
  // Equipment counts one level lower than items, but not below 0: a level 7 weapon is treated as
  // level 6 and aims at town 3 or 4.
  const int level = IsEquipmentKind(kind) ? std::max(0, WeaponLevel(row) - 1) : ItemLevel(row);
  // A tie goes to a town without a draw; the coin is thrown only while towns are ahead. Dungeon
  // placements therefore never outnumber town ones, while towns can run ahead.
  const bool town = b.towns <= b.dungeons || Random() % 100 < 50;
  if (town) {
    const int t = Capped(level / 2 + ThirdBonus());
    // A stock-keeping town takes the instance ready for use and without a limit. Elsewhere it is
    // sealed if a scroll, and once the town's treasure list holds four it goes to a level band
    // instead.
    if (KeepsStock(t)) {
      AddOrCount(AddTownStock(t, Create(kind, row, false)));
    } else if (SpotTreasureCount(TownItemList(t)) < TreasureListLimit) {
      AddOrCount(AddTownItem(t, Create(kind, row, true)));
    } else {
      MakeItemForPlace(kind, row);
    }
    // Counted for the towns even when the instance ended in a level band.
    ++b.towns;
    return;
  }
  const int d = PickDungeonOfLevel(Capped(level / 2));
  const int floors = FloorCountOf(d);
  int chosen = -1, fewest = TreasureListLimit;
  // Keeps the chest floor with the shortest list. The passage chest counts only where the floor
  // has no exit, and the strict comparison lets the first floor seen win ties and shuts out lists
  // that already hold four.
  auto consider = [&](int f) {
    if (!(ExitChest(d, f) || (FloorHeadOf(d, f).exitState != 1 && PassageChest(d, f)))) return;
    const int held = SpotTreasureCount(FloorItemList(d, f));
    if (held < fewest) {
      fewest = held;
      chosen = f;
    }
  };
  // The scan order settles ties. With 7 floors the final dungeon tries floors 1 and 2, while other
  // dungeons try 6, 5, 4 and 3, from the last floor back.
  if (d == FinalDungeonIndex) {
    for (int f = 1; f <= floors / 2 - 1; ++f) consider(f);
  } else {
    for (int f = floors - 1; f >= floors / 2; --f) consider(f);
  }
  if (chosen >= 0) {
    AddOrCount(AddFloorItem(d, chosen, Create(kind, row, true)));
  } else {
    // No chest floor has room, so the item lies loose on a drawn floor.
    int floor;
    if (d == FinalDungeonIndex) {
      const int r = Random();
      floor = floors - 1 > 0 ? r % (floors - 1) + 1 : 0;  // one floor: floor 0, the draw kept
    } else {
      // Two statements fix which draw comes first; inside one expression the language would leave
      // that order open.
      const int r1 = Random();
      const int r2 = Random();
      const int span = floors - floors / 2;
      // With 7 floors the span is 4, so the divisor is 4 to 7 and the floor 0 to 6. The result
      // stays below the floor count, and low floors come up more often.
      floor = span > 0 ? r2 % (r1 % span + floors / 2 + 1) : 0;  // no floors: floor 0, the draws kept
    }
    AddOrCount(AddFloorLooseItem(d, floor, Create(kind, row, true)));
  }
  ++b.dungeons;
}

void PlaceItemInTown(int kind, int row) {
  // No draw and no bonus: levels 1 and 2 give town 0, 3 and 4 town 1. Level 0 also gives town 0,
  // because the division rounds toward zero. The balance counts are left alone.
  const int t = (ItemLevel(row) - 1) / 2;
  if (KeepsStock(t)) {
    AddOrCount(AddTownStock(t, Create(kind, row, false)));
  } else if (SpotTreasureCount(TownItemList(t)) < TreasureListLimit) {
    AddOrCount(AddTownItem(t, Create(kind, row, true)));
  } else {
    MakeItemForPlace(kind, row);
  }
}

// One town per level without a draw: level 1 goes to town 0, level 9 to town 8, level 10 and above
// to town 9. These goods go to a separate stock from the one StockWeaponByLevel fills.
void StockItemByLevel(int row, std::int32_t serial) {
  const int level = ItemLevel(row);
  // Level 0 (a row left empty) goes to the first town.
  const int t = level < 1 ? 0 : level < 10 ? level - 1 : LastPlace;
  AddOrCount(AddTownStock2(t, serial));
}

void StockWeaponByLevel(int row, std::int32_t serial) {
  AddOrCount(AddTownStock(Capped(ThirdBonus() + WeaponLevel(row) / 2), serial));
}

void PlaceOnDungeon9Floor0(std::int32_t serial) { AddOrCount(AddFloorItem(FinalDungeonIndex, 0, serial)); }

void PlaceAtSiteDungeonBottom(std::int32_t serial) {
  const int d = SiteDungeon();
  AddOrCount(AddFloorItem(d, FloorCountOf(d) - 1, serial));
}

int LeaderWeaponRow(int templateNumber) {
  // The leader's weapon by adversary template 214-227.
  static constexpr int kRows[14] = {458, 458, 456, 456, 455, 459, 459, 458, 456, 458, 459, 457, 455, 457};
  // Outside the table the answer is -1, and DistributeWeapons then places no leader weapon.
  if (templateNumber < 214 || templateNumber > 227) return -1;
  return kRows[templateNumber - 214];
}

namespace {

// Placements of `count` rows without an instance from the current
// candidates, each handed to `take`.
template <class Take>
void TakeFreshCandidates(int kind, int count, Take take) {
  const int n = static_cast<int>(g_candidates.size());
  // A row is fresh while no instance of it exists. `take` is expected to create one, which is what
  // keeps a later draw from choosing the row again.
  auto fresh = [kind](int row) { return FindItemByKind(kind, row) == NoItem; };
  // With more candidates than wanted, rows are drawn; otherwise every fresh row is taken in table
  // order without choosing at random. `take` must not collect candidates, since the drawing branch
  // still reads the shared list.
  if (n > count) {
    for (int i = 0; i < count; ++i) {
      int row;
      if (!DrawCandidate(row, fresh)) return;
      take(row);
    }
  } else {
    const std::vector<std::uint16_t> rows = g_candidates;
    for (int row : rows)
      if (fresh(row)) take(row);
  }
}

}  // namespace

// For kinds 1 to 3 the count applies to each of ten bands two levels wide, so a count of 4 can
// stock up to 40 rows. Kind 4 uses a single band from 1 to 20.
void StockWeapons(int kind, int count) {
  auto take = [kind](int row) { StockWeaponByLevel(row, Create(kind, row, false)); };
  if (kind == 4) {
    CollectWeaponCandidates(kind, 1, 1, 20);
    TakeFreshCandidates(kind, count, take);
    return;
  }
  for (int low = 1; low <= 19; low += 2) {
    CollectWeaponCandidates(kind, 1, low, low + 1);
    TakeFreshCandidates(kind, count, take);
  }
}

void PlaceRareWeapons(int kind, int count) {
  // Levels 19 and 20 lie in both of the last two bands. A row given an instance for the third is
  // no longer fresh for the fourth.
  static constexpr int kBands[4][2] = {{1, 6}, {7, 12}, {13, 20}, {19, 24}};
  for (const auto& band : kBands) {
    CollectWeaponCandidates(kind, 4, band[0], band[1]);
    TakeFreshCandidates(kind, count, [kind](int row) { PlaceItemByLevel(kind, row); });
  }
}

// Unlike the two functions above, this does not ask whether a row already has an instance, so one
// row can be drawn repeatedly and yield several.
void ScatterWeapons(int kind, int count) {
  const int n = CollectWeaponCandidates(kind, 2, 1, 20);
  const std::vector<std::uint16_t> rows = g_candidates;
  if (n > count) {
    for (int i = 0; i < count; ++i) MakeItemForPlace(kind, rows[static_cast<std::size_t>(Random() % n)]);
  } else {
    for (int row : rows) MakeItemForPlace(kind, row);
  }
}

namespace {

struct RowRange {
  int first, last;
};
// The scroll ranges: range 69 is the one-in-three find, range 70 the pair.
constexpr RowRange kScrollRanges[ScrollRangeCount] = {
    {0, 4},     {5, 7},     {8, 12},    {13, 15},   {16, 20},   {21, 23},   {24, 28},   {29, 31},
    {32, 34},   {35, 37},   {38, 42},   {43, 45},   {46, 48},   {61, 65},   {66, 68},   {69, 73},
    {74, 76},   {77, 79},   {80, 82},   {83, 85},   {86, 88},   {89, 93},   {94, 96},   {97, 99},
    {100, 104}, {105, 107}, {108, 112}, {113, 115}, {116, 120}, {121, 123}, {124, 128}, {129, 131},
    {132, 136}, {137, 139}, {140, 144}, {145, 147}, {148, 152}, {153, 155}, {156, 158}, {159, 163},
    {164, 168}, {169, 171}, {172, 176}, {177, 179}, {181, 185}, {186, 188}, {189, 193}, {194, 198},
    {199, 203}, {204, 208}, {209, 211}, {212, 216}, {217, 219}, {224, 228}, {229, 233}, {234, 238},
    {239, 243}, {244, 248}, {50, 51},   {52, 52},   {53, 53},   {54, 54},   {55, 55},   {56, 56},
    {220, 220}, {221, 221}, {222, 222}, {223, 223}, {180, 180}, {49, 49},   {57, 60}};
// These two are indexes into the table above, row 49 alone and rows 57 to 60. Inserting a range
// before them shifts both.
constexpr int ChanceRange = 69;
constexpr int PairRange = 70;

bool IsExplorationScroll(int row) {
  return std::find(std::begin(ExplorationScrollRows), std::end(ExplorationScrollRows), row) !=
         std::end(ExplorationScrollRows);
}

void PlaceRow(int row) { PlaceItemByLevel(ItemKindOfRow(row), row); }

}  // namespace

void DistributeScrolls() {
  const bool exploration = (RunningSlotOptions() & ScenarioOptionExplorationScrolls) != 0;
  for (int i = 0; i < ScrollRangeCount; ++i) {
    const int n = CollectItemCandidates(4, kScrollRanges[i].first, kScrollRanges[i].last);
    if (n == 0) continue;
    if (i == ChanceRange) {
      const int row = g_candidates[0];
      if (Random() % 100 < 30) PlaceRow(row);
    } else if (i == PairRange) {
      for (int placed = 0; placed < 2; ++placed) {
        int row;
        // The first scroll of the pair now has an instance, so the second draw must land on a
        // different row.
        if (!DrawCandidate(row, [](int r) { return FindItemByKind(ItemKindOfRow(r), r) == NoItem; })) break;
        PlaceRow(row);
      }
    } else {
      // The row is drawn even if the option then leaves it out. Exploration scrolls go to the
      // party after the loop instead, ready for use rather than sealed.
      const int row = g_candidates[static_cast<std::size_t>(Random() % n)];
      if (!(exploration && IsExplorationScroll(row))) PlaceRow(row);
    }
  }
  if (exploration)
    for (int row : ExplorationScrollRows) AddPartyItem(Create(ItemKindScroll, row, false));
}

namespace {

struct GoalRows {
  int flag;
  int targetKind, targetRow;  // on the final target floor
  int townRow;                // kind 6
  int storyKind, storyRow;
};
constexpr GoalRows kGoals[] = {
    {57, 5, 387, 397, 5, 279}, {58, 6, 388, 398, 6, 293}, {55, 6, 385, 395, 6, 277},
    {54, 6, 384, 394, 6, 275}, {56, 6, 386, 396, 6, 276}, {50, 5, 380, 390, 5, 273},
    {52, 5, 382, 392, 5, 271}, {53, 5, 383, 393, 5, 272}, {51, 5, 381, 391, 5, 274}};

// The first flag set in table order decides the goal. With none set, GoalItems skips the goal's
// rows.
const GoalRows* Goal() {
  for (const GoalRows& g : kGoals)
    if (TestScenarioFlag(g.flag)) return &g;
  return nullptr;
}

// A missing table or record reads as 0, which matches none of the states CastTreasure tests.
int SubState(int id) {
  const CharaRecord* c = g_CharaTable.records != nullptr ? GetCharaRecord(id) : nullptr;
  return c != nullptr ? c->subState : 0;
}

// The first group of conditions takes precedence and picks row 280 or 281; the second picks 282 to
// 284. If neither holds, nothing is drawn or created.
void CastTreasure() {
  int row = -1;
  if (SubState(2) == 6 || SubState(2) == 7 || SubState(3) == 7 || SubState(6) == 7) {
    row = 280 + Random() % 2;
  } else if (SubState(3) == 5 || SubState(4) == 5 || SubState(5) == 5) {
    row = 282 + Random() % 3;
  }
  if (row >= 0) PlaceOnDungeon9Floor0(Create(ItemKindItem, row, false));
}

// The standard edition's story item: the first site flag set in this order
// decides it, and it is placed by its level.
struct SiteStoryItem {
  int flag, kind, row;
};
constexpr SiteStoryItem kSiteStoryItems[] = {{52, 5, 271}, {53, 5, 272}, {50, 5, 273}, {51, 5, 274},
                                             {54, 6, 275}, {56, 6, 276}, {55, 6, 277}};
constexpr int kSpecialTownFairy = 5;

bool SpecialTownIsFairy() {
  return SpecialTownSlot < TownCountNow() && Sh().towns[static_cast<std::size_t>(SpecialTownSlot)].type == kSpecialTownFairy;
}

// At most one row comes from the table, but the two tests after it are independent, so up to three
// items can be placed.
void StoryItemBySite() {
  for (const SiteStoryItem& i : kSiteStoryItems)
    if (TestScenarioFlag(i.flag)) {
      PlaceItemByLevel(i.kind, i.row);
      break;
    }
  if (TestScenarioFlag(FlagHiddenTownStock)) PlaceItemByLevel(ItemKindItem, 278);
  if ((TestScenarioFlag(FlagFinalInSea) || TestScenarioFlag(FlagRouteMoonChalice)) && !SpecialTownIsFairy())
    PlaceItemByLevel(ItemKindScroll, 279);
}

void GoalItems() {
  const GoalRows* g = Goal();
  if (g != nullptr) {
    // Created before the floor is known, so without a valid goal floor the instance still exists,
    // registered in no container.
    const std::int32_t s = Create(g->targetKind, g->targetRow, false);
    int d, f;
    if (TargetFloor(d, f)) AddOrCount(AddFloorItem(d, f, s));
    else if (HasSecondWorld) ++g_itemFallbacks;
    Register(ItemKindItem, g->townRow);
    PlaceItemInTown(ItemKindItem, g->townRow);
    if constexpr (IsDeluxe) Register(g->storyKind, g->storyRow);
  }
  if constexpr (IsDeluxe) {
    if (TestScenarioFlag(FlagHiddenTownStock)) PlaceItemInTown(ItemKindItem, 278);
  } else {
    StoryItemBySite();
  }
  Register(ItemKindItem, 262);
}

void FinalDungeonTreasures() {
  // Only the last entry follows the dungeon's depth; the others name fixed floors.
  const int last = FloorCountOf(FinalDungeonIndex) - 1;
  const struct {
    int kind, row, floor;
  } fixed[] = {{6, 248, 1}, {6, 248, 2}, {6, 233, 3}, {6, 233, 4}, {6, 228, 5}, {5, 254, last}};
  for (const auto& t : fixed) AddOrCount(AddFloorItem(FinalDungeonIndex, t.floor, Create(t.kind, t.row, false)));
}

// The first range goes to towns by level, while the others only get an instance. The rows between
// are handled elsewhere: 262 in GoalItems, 280 to 284 in CastTreasure.
void StoryItems() {
  for (int row = 255; row <= 261; ++row) PlaceItemInTown(ItemKindItem, row);
  for (int row = 263; row <= 270; ++row) Register(ItemKindItem, row);
  for (int row : {290, 291, 292}) Register(ItemKindItem, row);
  for (int row = 294; row <= 323; ++row) Register(ItemKindItem, row);
}

// Twenty independent draws with repeats allowed, and no test for existing instances. The copied
// list keeps the rows apart from the shared one.
void BandItems() {
  const int n = CollectItemCandidates(2, 0, 253);
  if (n == 0) return;
  const std::vector<std::uint16_t> rows = g_candidates;
  for (int i = 0; i < 20; ++i) {
    const int row = rows[static_cast<std::size_t>(Random() % n)];
    const int kind = ItemKindOfRow(row);
    const int band = Capped(ThirdBonus() + ItemLevel(row) / 2);
    AddOrCount(AddLevelBandItem(band, Create(kind, row, true)));
  }
}

int KindOfWeaponRow(int row) {
  const WeaponRecord* r = WeaponRow(row);
  const int cls = r != nullptr ? r->Class : 0;
  return cls == 20 ? 2 : cls == 21 ? 3 : cls == 22 ? 4 : 1;
}

void SecondWorldWeapons() {
  int targetDungeon = -1, targetFloor;
  // The call may have written a dungeon number although it found no goal floor; resetting it keeps
  // that dungeon from being passed over.
  if (!TargetFloor(targetDungeon, targetFloor)) targetDungeon = -1;
  std::vector<int> given;
  for (int d = 0; d < DungeonCountNow(); ++d) {
    if (DistributedDungeon(d).secondWorld == 0 || d == targetDungeon) continue;
    if (given.size() >= 10) {
      ++g_itemFallbacks;  // every one of the ten rows given: the others get none
      break;
    }
    int row;
    // Redraws until the row is new. This ends because the check above leaves at least one of the
    // ten rows ungiven.
    do {
      row = 490 + Random() % 10;
    } while (std::find(given.begin(), given.end(), row) != given.end());
    given.push_back(row);
    AddOrCount(AddFloorItem(d, FloorCountOf(d) - 1, Create(KindOfWeaponRow(row), row, false)));
  }
}

void DistributeWeapons() {
  StockWeapons(1, 4);
  Register(1, 452);
  const CharaRecord* leader = g_CharaTable.records != nullptr ? GetCharaRecord(1) : nullptr;
  const int leaderRow = leader != nullptr ? LeaderWeaponRow(UnitTemplateNumber(leader->unit)) : -1;
  if (leaderRow >= 0) PlaceAtSiteDungeonBottom(Create(1, leaderRow, false));
  for (int row : {460, 461, 462, 463}) Register(1, row);
  // Registering before PlaceRareWeapons matters: these rows now have instances, so its freshness
  // test passes them over. The other kinds follow the same order.
  for (int row = 465; row <= 475; ++row) Register(1, row);
  PlaceRareWeapons(1, 10);
  ScatterWeapons(1, 20);

  StockWeapons(2, 2);
  for (int row : {453, 478, 476}) Register(2, row);
  PlaceRareWeapons(2, 6);
  ScatterWeapons(2, 15);

  StockWeapons(3, 2);
  Register(3, 454);
  PlaceRareWeapons(3, 5);
  ScatterWeapons(3, 10);

  StockWeapons(4, 10);
  for (int row : {464, 477}) Register(4, row);
  PlaceRareWeapons(4, 5);
  ScatterWeapons(4, 10);
}

void TownSpots() {
  for (int t = 0; t < TownCountNow(); ++t) {
    SpotItemList* list = TownItemList(t);
    if (list == nullptr || list->list.Count() == 0) continue;
    TownRecord& town = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
    auto cellAt = [&town](int x, int y) -> TownCell* {
      const std::size_t i = static_cast<std::size_t>(x + y * TownMapWidth);
      return i < town.cells.size() ? &town.cells[i] : nullptr;
    };
    // Without this check the draw loop below could not end in a town that has no suitable cell.
    const bool any = std::any_of(town.cells.begin(), town.cells.end(), [](const TownCell& c) { return c.type == TownSpotCell; });
    if (!any) {
      ++g_itemFallbacks;  // no open ground: the town gets no spot
      continue;
    }
    int x, y;
    for (;;) {
      x = Random() % TownMapWidth;
      y = Random() % TownMapHeight;
      const TownCell* c = cellAt(x, y);
      if (c != nullptr && c->type == TownSpotCell) break;
    }
    // Changing the type also takes the cell out of the open ground for later searches.
    cellAt(x, y)->type = TownTreasureCell;
    SetTownItemSpot(t, x, y);
  }
}

// Uses the same preference as PlaceItemByLevel: the exit chest first, then the passage chest. A
// floor whose list is filled but which has neither gets no spot.
void FloorSpots() {
  for (int d = 0; d < DungeonCountNow(); ++d)
    for (int f = 0; f < FloorCountOf(d); ++f) {
      SpotItemList* list = FloorItemList(d, f);
      if (list == nullptr || list->list.Count() == 0) continue;
      const FloorRecordImage& h = FloorHeadOf(d, f);
      if (h.exitStartX != NoCell && h.exitStartY != NoCell && ExitChest(d, f)) {
        SetFloorItemSpot(d, f, h.exitStartX, h.exitStartY);
      } else if (h.passageStartX != NoCell && h.passageStartY != NoCell && PassageChest(d, f)) {
        SetFloorItemSpot(d, f, h.passageStartX, h.passageStartY);
      }
    }
}

void BottomChests() {
  for (int d = 0; d < DungeonCountNow(); ++d) {
    // The final dungeon ends at floor 0 and the others at their last floor. A dungeon without
    // floors gives -1 and is skipped by the next test.
    const int f = d == FinalDungeonIndex ? 0 : FloorCountOf(d) - 1;
    if (f < 0 || f >= FloorCountOf(d)) continue;
    const FloorRecordImage& h = FloorHeadOf(d, f);
    // Only the cell type changes: the cell keeps its tile words.
    if (ExitChest(d, f)) SetCell96(d, f, h.exitStartX, h.exitStartY);
    else if (PassageChest(d, f)) SetCell96(d, f, h.passageStartX, h.passageStartY);
  }
}

}  // namespace

void DistributeItems() {
  g_itemFallbacks = 0;
  // Starting level makes the first placement by level go to a town.
  g_DistributionBalance = {};
  SkipRandom(SkipStepDistribution);
  // Ordinary goods of the magic houses (no draw).
  CollectItemCandidates(1, 0, ItemCount - 1);
  const std::vector<std::uint16_t> goods = g_candidates;
  for (int row : goods) {
    if (row >= 285 && row <= 287) continue;
    StockItemByLevel(row, Create(ItemKindOfRow(row), row, false));
  }
  CastTreasure();
  GoalItems();
  FinalDungeonTreasures();
  StoryItems();
  DistributeScrolls();
  BandItems();
  SecondWorldWeapons();
  DistributeWeapons();
  // Spots are given only to lists that already hold something, so a list filled after this point
  // would have none. BottomChests comes last because it changes the cell types FloorSpots looks
  // for.
  TownSpots();
  FloorSpots();
  BottomChests();
}

// Covers the latest DistributeItems run, which resets it at the start.
int DistributionFallbackCount() { return g_itemFallbacks; }
