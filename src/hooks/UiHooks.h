#pragma once
// What the menu toolkit uses of screens that are not built yet. Each stands
// in as a hook that draws nothing until its screen lands and takes the name
// over.

// The field status display's pick marker: a highlight over the party panel
// of slot n (0 to 4) in the given polygon style; hidden again by
// HidePickMarker.
void ShowPickMarker(int style, int n);
void HidePickMarker();

// The formation screen's cell cursor: a member hovered on the formation grid
// takes its place, so the cursor's image is dropped.
void ClearFormationCellCursor();
