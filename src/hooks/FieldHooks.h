#pragma once
// What other layers use of the field (field/) before it is built. Each
// stands in as a hook that shows nothing until the field takes the name
// over.

void SetHudPanelModeA(int mode);
void SetHudPanelModeB(int mode);
void StartHudPanelTasks();
void StartFieldScene();

// The field status display's pick marker: a highlight over the party panel
// of slot n (0 to 4) in the given polygon style; hidden again by
// HidePickMarker.
void ShowPickMarker(int style, int n);
void HidePickMarker();

// Drops the status display's focus on an item (the item shown beside the
// party panels while a list row is chosen).
void ClearHudItemFocus();
// The town the party is in (its index), -1 outside towns.
int CurrentTownIndex();

// Raises the member of party slot n by one level after its experience
// reached the next level (the announcement and the new-spell messages come
// with the field; the stand-in only raises the level).
void StartLevelUp(int partySlot);

// What the stand-ins answer until the field lands (tests set it).
struct FieldHookAnswers {
  int currentTown = -1;
  int partyWorldX = -1;  // where the party stands; -1: the scenario's start
  int partyWorldY = -1;
  int itemFocusClears = 0;  // how many times ClearHudItemFocus ran
};
extern FieldHookAnswers g_FieldHookAnswers;
// The world-map cell where the party stands (until the field's position
// words exist: the scenario's start position, or the answers above).
void PartyWorldCell(int* x, int* y);
