#pragma once
// The hit tests of the input widgets: buttons and sub-buttons under the
// mouse, the shortcut keys of a row, the grid cell under the mouse, the
// portrait under a point, the listed unit on a cell, the cells a unit may be
// sent to and the pop-up panel's open and close wishes.

#include "engine/input/KeyCodes.h"

// The button is neither free nor disabled and the mouse lies on it (28 x 28
// plus 8 pixels a label byte and 4 for a labelled one); in keyboard-and-mouse
// mode an unlabelled button never counts.
int IsButtonHovered(int row);
int IsButtonClicked(int row);
// Rows 9 down to 0: the first hovered one, or FreeRow.
int FindHoveredButton();
// The shortcut key of a digit: 0-8 the numeric keypad or the embedded pad
// (M J K L U I O, 7, 8), 9 the keypad 9 or the digit 9.
int ShortcutKeyTriggered(int digit);
int ShortcutKeyHeld(int digit);
int IsButtonShortcutTriggered(int row);
int IsButtonShortcutHeld(int row);
// Among the rows whose key is held, the one with the largest shortcut digit; FreeRow none.
int FindHeldShortcutButton();

int IsSubButtonHovered(int i);
int IsSubButtonClicked(int i);
// 9 down to 0, only while the panel is shown; FreeRow none.
int FindHoveredSubButton();

// The grid cell under the mouse, -1 off the grid.
int CellUnderMouse();
// The occupied list position whose portrait holds the point, -1 none: the
// party row at y 668-756 (or 516-604 while the belongings window is open),
// the opposing row at y 28-116.
int PortraitAtPoint(int x, int y);
int PortraitAtPointRaised(int x, int y);
// The listed unit standing on the cell: its slot (255 none) and list position.
int FindListedUnitAtCell(int cell, int* listPos);
inline int IsPartyListPos(int pos) { return pos >= 0 && pos < 5 ? 1 : 0; }
inline int IsOpposingListPos(int pos) { return pos > 4 && pos < 10 ? 1 : 0; }
// Whether the cell may be chosen as a destination of the unit (255: none,
// only obstacles count).
int CanEnterCell(int unit, int cell);

int WantsPopupOpen();
int WantsPopupClose();
