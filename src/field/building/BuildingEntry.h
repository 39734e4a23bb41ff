#pragma once
// The building entry: a town door turned into its facility screen, and the
// cell change that opens a hidden passage in a dungeon.

#include <cstdint>

#include "town/frame/FacilityStart.h"

#pragma pack(push, 1)
struct BuildingEntryBlock {
  std::uint8_t location;
  std::uint8_t actionClass;
  std::uint8_t code;
  std::int32_t buildingIndex;
  std::int32_t buildingKind;
  std::int32_t zero;
  std::int32_t done;
};
#pragma pack(pop)

struct CellEffectBlock {
  std::int32_t dungeonType;
  std::int32_t x, y;
  std::int32_t facing;
  std::int32_t done;
};

inline constexpr int TriggerBuildingEntered = 108;
// The place codes a building's trigger names: the general store and the tavern.
inline constexpr int PlaceCodeStore = 5;
inline constexpr int PlaceCodeTavern = 7;

// The facility code of a building kind (0 none).
int FacilityCodeOf(int kind, int townType);
// Starts the facility of the entry; result 1 when an event took the
// building over instead. Returns 1 when a facility was started.
int EnterFacility(const BuildingEntryBlock* entry, FacilityBlock* facility, int* result);
// Runs the building entry to its end and sets done.
void StartFacilityEntry(BuildingEntryBlock* entry);
// Opens the hidden passage of the block's cell and sets done.
void StartCellEffect(CellEffectBlock* block);
