#pragma once
// The one-frame polls of the order menus. A poll returns 1 with a choice in
// *out, or 0 with what to remember for the next frame in *out (FreeRow or -1
// for nothing). A choice takes two frames: the row hovered or held in one
// frame is chosen when the click or the key press completes in a later one.

#include "battle/input/InputWidgets.h"

// --- the command buttons, their keys and the pop-up panel's sub-buttons ----------------------
// Mouse poll of rows first..last: a completed click on the remembered row
// chooses it; else the hovered row (row 0 ignored when first > 0) and its
// sub-button are highlighted, the others normal.
int PollCommandButtons(int first, int last, int remembered, int* out);
// Keyboard poll: the held row is highlighted (and its sub-button in
// keyboard-and-mouse mode while the panel is shown); with no key held the
// remembered row's completed press chooses it.
int PollMenuKeys(int first, int last, int remembered, int* out);
// The keyboard poll of unit-slot menus: row 0 never highlighted, a slot
// row's digit marker (marker row - 2) highlighted with it.
int PollCommandButtonsByKey(int first, int last, int remembered, int* out);
// Pop-up panel poll: a completed click on the remembered sub-button chooses
// its row; *out is the row on a choice, the hovered sub-button otherwise.
int PollSubPanel(int remembered, int* out);

// --- the unit and cell pickers on the grid --------------------------------------------------
inline constexpr int PickParty = 0;
inline constexpr int PickOpposing = 1;

// The slot row of a list position: party 0-4 and opposing 5-9 both give rows 2-6.
int SlotRowOfListPos(int pos);

// One frame of choosing a unit of a side on the grid or by its portrait;
// mask: list positions (bits 0-9) that may not be picked. The choice is the
// slot row (2-6).
int PollUnitOnGrid(int side, int remembered, int* out, int mask);
// The same without mask and without mirroring onto buttons and markers: the
// choice is `value`, the unit's list position in *listPos.
int PickUnitByMouse(int side, int remembered, int* out, int value, int* listPos);
// One frame of choosing a cell the unit may enter (CanEnterCell): the cell
// under the mouse is marked enterable or blocked when it changed or was
// clicked (and becomes *cursor); a completed click on an enterable cell
// chooses it (1, *out the cell). *remembered is the cell of the frame before,
// -1 off the grid.
int PickDestinationCell(int unit, int* remembered, int* cursor, int* out);

// What the composite polls remember between frames.
struct PollMemory {
  int row = FreeRow;   // mouse: the hovered row
  int key = FreeRow;   // keys: the held row
  int sub = FreeRow;   // the hovered sub-button
  int unit = FreeRow;  // the hovered unit's row or value
  int cell = -1;       // the cell under the mouse
};

// A composite poll's choice: a row, and with it a list position or a cell.
struct PollChoice {
  int row = FreeRow;
  int listPos = -1;
  int cell = -1;
};

// Rows first..last, then the pop-up panel while shown and no row is
// hovered; a completed right click chooses cancelRow.
int PollMenuWithSubPanel(int first, int last, int cancelRow, PollMemory& memory, PollChoice* choice);
// Rows first..last, then the unit poll of a side when no row is hovered; a
// completed right click chooses cancelRow.
int PollMenuOrUnit(int first, int last, int cancelRow, int side, int mask, PollMemory& memory, PollChoice* choice);
// The one-unit order menu: rows 1-9, the panel, then a click on an
// opposing unit choosing attackRow (FreeRow: no such row) with its list position.
int PollUnitOrderMouse(int attackRow, int cancelRow, PollMemory& memory, PollChoice* choice);
// The cell choice: rows first..last, then a click on a cell the unit may
// enter (CanEnterCell with `unit`, 255 for a placement) chooses it with
// `pickRow`; the cursor follows the mouse (*cursor, kept for the keys).
int PollCellChoiceMouse(int first, int last, int cancelRow, int pickRow, int unit, int* cursor, PollMemory& memory,
                        PollChoice* choice);
// The main command menu: rows 1-5, the panel's four entries while shown,
// then a click on a party unit choosing row 3 with its list position.
int PollMainMenuMouse(PollMemory& memory, PollChoice* choice);
