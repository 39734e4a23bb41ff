/*
 * Counts and frees the encounter groups; the list's items are owned byte arrays, deleted before
 * the list pointing to them is cleared.
 */
#include "world/state/EncounterGroups.h"

EncounterGroupList g_EncounterGroups;

int CountEncounterGroups() { return g_EncounterGroups.count; }

void ClearEncounterGroups() {
  for (PtrListNode* node = g_EncounterGroups.list.head; node != nullptr; node = node->next)
    delete[] static_cast<std::uint8_t*>(node->item);
  PtrListClear(g_EncounterGroups.list);
  g_EncounterGroups.count = 0;
  g_EncounterGroups.current = 0;
}
