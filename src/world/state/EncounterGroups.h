#pragma once
// The list of encounter groups on the map. Until the battle side lands the
// world keeps the list itself: blocks of EncounterGroupSize bytes, a count
// and the index of the group being met.

#include <cstdint>

#include "engine/common/PtrList.h"

struct EncounterGroupList {
  PtrList list;            // of EncounterGroupSize-byte blocks
  std::int32_t count = 0;
  std::int32_t current = 0;
};
extern EncounterGroupList g_EncounterGroups;

int CountEncounterGroups();
// Frees every group; count and current index 0.
void ClearEncounterGroups();
