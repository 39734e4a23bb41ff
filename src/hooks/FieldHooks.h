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
