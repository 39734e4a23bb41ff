#pragma once
// The item distribution of a new scenario: creates every item instance the
// scenario starts with and puts it into its container (store goods,
// treasure lists of towns and floors, loose finds of level bands and floors,
// or only the registry), in a fixed order with fixed draws, so the same code
// and difficulty give the same serials and containers.

#include <cstdint>

void DistributeItems();

// The placement operations (each creates one instance and adds it to one
// container; the never-placed weapon rows 490-499 create nothing).
void PlaceItemByLevel(int kind, int row);
void MakeItemForPlace(int kind, int row);
void PlaceItemInTown(int kind, int row);
void StockItemByLevel(int row, std::int32_t serial);
void StockWeaponByLevel(int row, std::int32_t serial);
void PlaceOnDungeon9Floor0(std::int32_t serial);
void PlaceAtSiteDungeonBottom(std::int32_t serial);
int PickDungeonOfLevel(int level);
int SiteDungeon();
void DistributeScrolls();
void StockWeapons(int kind, int count);
void PlaceRareWeapons(int kind, int count);
void ScatterWeapons(int kind, int count);

// Candidates: item rows 0-399 within first..last (last 0xffff: first alone)
// and weapon rows 0-499 of the kind within the levels, by availability.
int CollectItemCandidates(int filter, int first, int last);
int CollectWeaponCandidates(int kind, int filter, int low, int high);
int AvailabilityFilter(int filter, int availability);

// The town/dungeon balance of PlaceItemByLevel (tests set it).
struct DistributionBalance {
  int towns = 0;
  int dungeons = 0;
};
extern DistributionBalance g_DistributionBalance;

// The leader weapon of an adversary template (214-227), or -1.
int LeaderWeaponRow(int templateNumber);
// The exploration-scroll rows given to the party instead of being placed.
inline constexpr int ExplorationScrollRows[3] = {219, 222, 223};
inline constexpr int ScrollRangeCount = 71;

// Times a bounded loop took its fallback since the last DistributeItems.
int DistributionFallbackCount();
