// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"

#include "shell/GameHeader.h"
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

void PartyWorldCell(int* x, int* y) {
  const bool set = g_FieldHookAnswers.partyWorldX >= 0 && g_FieldHookAnswers.partyWorldY >= 0;
  *x = set ? g_FieldHookAnswers.partyWorldX : g_GameHeader.startPosition[0];
  *y = set ? g_FieldHookAnswers.partyWorldY : g_GameHeader.startPosition[1];
}

void StartLevelUp(int partySlot) {
  UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return;
  // The experience earned stays as it is; only the level and what follows
  // from it change.
  const std::int32_t experience = unit->experience;
  AddUnitLevels(1, unit, 1, 0);
  unit->experience = experience;
}
