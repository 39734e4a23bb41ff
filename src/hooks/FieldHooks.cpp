// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"

#include "world/state/Party.h"
#include "world/state/Unit.h"

void SetHudPanelModeA(int) {}
void SetHudPanelModeB(int) {}
void StartHudPanelTasks() {}
void StartFieldScene() {}
void ShowPickMarker(int, int) {}
void HidePickMarker() {}

FieldHookAnswers g_FieldHookAnswers;
void ClearHudItemFocus() { ++g_FieldHookAnswers.itemFocusClears; }
int CurrentTownIndex() { return g_FieldHookAnswers.currentTown; }

void StartLevelUp(int partySlot) {
  UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return;
  // The experience earned stays as it is; only the level and what follows
  // from it change.
  const std::int32_t experience = unit->experience;
  AddUnitLevels(1, unit, 1, 0);
  unit->experience = experience;
}
