#pragma once
// What other layers use of the camp and party screens (camp/) before they
// are built.

// The formation screen's cell cursor: a member hovered on the formation grid
// takes its place, so the cursor's image is dropped.
void ClearFormationCellCursor();
