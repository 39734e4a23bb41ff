// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"

void SetHudPanelModeA(int) {}
void SetHudPanelModeB(int) {}
void StartHudPanelTasks() {}
void StartFieldScene() {}
void ShowPickMarker(int, int) {}
void HidePickMarker() {}

FieldHookAnswers g_FieldHookAnswers;
void ClearHudItemFocus() { ++g_FieldHookAnswers.itemFocusClears; }
int CurrentTownIndex() { return g_FieldHookAnswers.currentTown; }
