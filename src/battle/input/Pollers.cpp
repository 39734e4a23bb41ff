/*
 * Reads mouse and keys for one frame of an order menu and updates the highlights to match. The
 * simple polls take the value remembered from the frame before and give back either a choice or
 * the value to remember next. The composite polls chain them in a fixed order, right click, rows,
 * sub-panel, then units or cells, and keep those values in a PollMemory. The first stage that
 * yields a choice ends the poll, and a hovered row keeps the later stages from running. The caller
 * has to pass the same PollMemory from frame to frame, since choosing a row, sub-button or unit
 * depends on what an earlier poll stored.
 */
#include "battle/input/Pollers.h"

#include "battle/input/HitTests.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/text/PolygonStyles.h"
#include "ui/hud/FieldHud.h"

namespace {
constexpr int FirstSlotRow = 2;
constexpr int LastSlotRow = 6;

bool IsRowInRange(int row, int first, int last) { return row != FreeRow && row >= first && row <= last; }

void SetRowLook(int row, bool highlighted) {
  SetCommandButtonLook(row, highlighted ? LookHighlighted : LookNormal, highlighted ? TextHighlighted : TextNormal);
}

void SetSubLook(int row, bool highlighted) {
  if (!g_InputWidgets.panel.shown) return;
  const int sub = SubButtonOfRow(row);
  if (sub != FreeRow) SetSubButtonLook(sub, highlighted ? SubLookHighlighted : SubLookNormal);
}

// Highlights `row` among first..last (FreeRow: none), the others normal.
void ShowRows(int first, int last, int row, bool mirrorSubs) {
  for (int r = first; r <= last; ++r) {
    if (IsRowFree(r)) continue;
    SetRowLook(r, r == row);
    if (mirrorSubs) SetSubLook(r, r == row);
  }
}

void ShowSlotMarkers(int row) {
  for (int r = FirstSlotRow; r <= LastSlotRow; ++r) SetUnitMarkerLook(r - FirstSlotRow, r == row ? LookHighlighted : LookNormal);
}

// A shortcut held for a row outside first..last counts as nothing held.
int HeldRow(int first, int last) {
  int held = FindHeldShortcutButton();
  if (held == 0 && first > 0) held = FreeRow;
  return IsRowInRange(held, first, last) ? held : FreeRow;
}

bool SideHas(int side, int pos) { return side == PickParty ? IsPartyListPos(pos) : IsOpposingListPos(pos); }

// The unit under the mouse on the grid or by its portrait: its list
// position (-1 none) and the cell the cursor goes to (-1 off the grid and
// the portraits).
void UnitUnderMouse(int* pos, int* cell) {
  *pos = -1;
  *cell = CellUnderMouse();
  // A cell on the grid settles the matter, even with no unit on it; portraits are tried only when
  // the mouse is off the grid.
  if (*cell >= 0) {
    FindListedUnitAtCell(*cell, pos);
    return;
  }
  const int p = PortraitAtPoint(GetMouseX(), GetMouseY());
  if (p < 0) return;
  *pos = p;
  *cell = Unit(g_BattleState.presentSlots[p])->cell;
}

bool RightClicked() { return KeyTriggered(RightButton) != 0; }
}  // namespace

// Positions 0 and 5 both give row 2, and 4 and 9 both give row 6, so turning a row back into a
// position requires knowing the side.
int SlotRowOfListPos(int pos) { return pos < 5 ? pos + FirstSlotRow : pos - 3; }

int PollCommandButtons(int first, int last, int remembered, int* out) {
  // The click is tested against the remembered row before the hover is looked up again, so the row
  // chosen is one an earlier poll reported.
  if (IsRowInRange(remembered, first, last) && IsButtonClicked(remembered)) {
    *out = remembered;
    return 1;
  }
  int hovered = FindHoveredButton();
  if (hovered == 0 && first > 0) hovered = FreeRow;
  if (!IsRowInRange(hovered, first, last)) hovered = FreeRow;
  ShowRows(first, last, hovered, true);
  *out = hovered;
  return 0;
}

int PollMenuKeys(int first, int last, int remembered, int* out) {
  const int held = HeldRow(first, last);
  // While a key is held the poll just reports and highlights its row. If row 3 is held in one
  // frame and nothing in the next, the remembered 3 is what the trigger test below can choose.
  if (held != FreeRow) {
    ShowRows(first, last, held, InputControlMode() == 2);
    *out = held;
    return 0;
  }
  if (IsRowInRange(remembered, first, last) && IsButtonShortcutTriggered(remembered)) {
    *out = remembered;
    return 1;
  }
  // Keys alone: nothing held leaves every row normal (with the mouse, its
  // poll sets the looks).
  if (InputControlMode() == 1) ShowRows(first, last, FreeRow, false);
  *out = FreeRow;
  return 0;
}

int PollCommandButtonsByKey(int first, int last, int remembered, int* out) {
  // The held test starts at row 1 even when the menu has a row 0, so row 0 is neither reported as
  // held nor highlighted here.
  const int held = HeldRow(first > 0 ? first : 1, last);
  if (held != FreeRow) {
    ShowRows(first > 0 ? first : 1, last, held, false);
    ShowSlotMarkers(held);
    *out = held;
    return 0;
  }
  if (IsRowInRange(remembered, first, last) && IsButtonShortcutTriggered(remembered)) {
    *out = remembered;
    return 1;
  }
  if (InputControlMode() == 1) {
    ShowRows(first > 0 ? first : 1, last, FreeRow, false);
    ShowSlotMarkers(FreeRow);
  }
  *out = FreeRow;
  return 0;
}

int PollSubPanel(int remembered, int* out) {
  // remembered is a sub-button index, while a choice comes out as a command row; the two
  // numberings must not be mixed.
  if (remembered != FreeRow && IsSubButtonClicked(remembered)) {
    *out = RowOfSubButton(remembered);
    return 1;
  }
  const int hovered = FindHoveredSubButton();
  for (int i = 0; i < SubButtonCount; ++i) {
    if (g_InputWidgets.panel.buttons[i].index == FreeRow) continue;
    SetSubButtonLook(i, i == hovered ? SubLookHighlighted : SubLookNormal);
    // The standard edition's main menu highlights the entry alone.
    const int row = RowOfSubButton(i);
    // The command button follows its sub-button. PollRowsPanelUnit runs this after the row poll
    // has set the rows to normal, so the highlight set here is the one that stays.
    if (!IsRowFree(row) && (IsDeluxe || !g_InputWidgets.mainMenuMap)) SetRowLook(row, i == hovered);
  }
  *out = hovered;
  return 0;
}

int PollUnitOnGrid(int side, int remembered, int* out, int mask) {
  int pos = -1, cell = -1;
  UnitUnderMouse(&pos, &cell);
  // A set bit bars its position: mask 4 bars list position 2. The test for pos >= 0 must come
  // first, because shifting by a negative count is undefined.
  const bool pickable = pos >= 0 && SideHas(side, pos) && ((mask >> pos) & 1) == 0;
  const bool mirror = InputControlMode() == 2;
  if (pickable) {
    const int row = SlotRowOfListPos(pos);
    MarkCellCursor(CursorHighlight, cell);
    ShowPickMarker(PolygonStyleRed, pos);
    if (mirror) {
      ShowRows(FirstSlotRow, LastSlotRow, row, false);
      ShowSlotMarkers(row);
    }
    // The click counts only if the same row was remembered; moving onto a unit and clicking within
    // one frame merely remembers it.
    if (remembered == row && KeyTriggered(LeftButton)) {
      *out = row;
      return 1;
    }
    *out = row;
    return 0;
  }
  // A cell without a pickable unit is still marked, so the cursor keeps following the mouse across
  // the grid.
  if (cell >= 0) MarkCellDestination(CursorHighlight, cell);
  else HideCellHighlight(CursorHighlight);
  HidePickMarker();
  if (mirror) {
    ShowRows(FirstSlotRow, LastSlotRow, FreeRow, false);
    ShowSlotMarkers(FreeRow);
  }
  *out = FreeRow;
  return 0;
}

int PickUnitByMouse(int side, int remembered, int* out, int value, int* listPos) {
  int pos = -1, cell = -1;
  UnitUnderMouse(&pos, &cell);
  if (pos >= 0 && SideHas(side, pos)) {
    MarkCellCursor(CursorHighlight, cell);
    ShowPickMarker(PolygonStyleRed, pos);
    // Value 3 with list position 2 gives 50. Positions stop at 9, so a factor of 16 keeps the keys
    // of different units apart. The caller must store this key, not the row, as the remembered
    // value.
    const int key = value * 16 + pos;  // the same unit under the mouse in both frames
    if (remembered == key && KeyTriggered(LeftButton)) {
      *out = value;
      if (listPos != nullptr) *listPos = pos;
      return 1;
    }
    *out = key;
    return 0;
  }
  if (cell >= 0) MarkCellDestination(CursorHighlight, cell);
  else HideCellHighlight(CursorHighlight);
  HidePickMarker();
  *out = FreeRow;
  return 0;
}

int PickDestinationCell(int unit, int* remembered, int* cursor, int* out) {
  const int cell = CellUnderMouse();
  const bool clicked = KeyTriggered(LeftButton) != 0;
  if (cell < 0) {
    // The highlight is hidden once, in the frame the mouse leaves the grid, and only in mode 0. In
    // the other modes it stays, as the keys go on moving the same cursor.
    if (cell != *remembered && InputControlMode() == 0) HideCellHighlight(CursorHighlight);
    *remembered = cell;
    return 0;
  }
  // A resting mouse does nothing, which keeps it from pulling the cursor back after the keys have
  // moved it elsewhere.
  if (!clicked && cell == *remembered) return 0;
  *remembered = cell;
  *cursor = cell;
  const int valid = CanEnterCell(unit, cell);
  if (valid) MarkCellDestination(CursorHighlight, cell);
  else MarkCellBlocked(CursorHighlight, cell);
  // A click on a blocked cell moves the cursor there but chooses nothing. Unlike the unit pickers,
  // a click counts even in the first frame over a cell, as the cell is checked right here.
  if (!clicked || !valid) return 0;
  *out = cell;
  return 1;
}

namespace {
// A completed right click chooses cancelRow (FreeRow: none); else the rows'
// mouse poll, the hovered row remembered.
int CancelOrRows(int first, int last, int cancelRow, PollMemory& memory, PollChoice* choice) {
  // Tested first, so a right click wins over a left click completed in the same frame.
  if (cancelRow != FreeRow && RightClicked()) {
    choice->row = cancelRow;
    return 1;
  }
  int v = FreeRow;
  if (PollCommandButtons(first, last, memory.row, &v)) {
    choice->row = v;
    return 1;
  }
  // Stored even when it is FreeRow: the callers read memory.row straight afterwards to decide
  // whether their later stages run.
  memory.row = v;
  return 0;
}

void ForgetUnitUnderMouse(PollMemory& memory) {
  HideCellHighlight(CursorHighlight);
  HidePickMarker();
  // With the unit forgotten, the mouse must rest on it again for a frame before a click can choose
  // it.
  memory.unit = FreeRow;
}

// The rows, then the panel while shown and no row is hovered, then (unitRow
// not FreeRow) a click on a unit of the side choosing unitRow with its list
// position.
int PollRowsPanelUnit(int first, int last, int cancelRow, int side, int unitRow, PollMemory& memory,
                      PollChoice* choice) {
  if (CancelOrRows(first, last, cancelRow, memory, choice)) return 1;
  int hovered = memory.row;
  if (hovered == FreeRow && g_InputWidgets.panel.shown) {
    int s = FreeRow;
    if (PollSubPanel(memory.sub, &s)) {
      choice->row = s;
      return 1;
    }
    memory.sub = s;
    // hovered may now hold a sub-button index instead of a row; below it is compared with FreeRow
    // and nothing else.
    hovered = s;
  }
  if (unitRow == FreeRow) return 0;
  if (hovered != FreeRow) {
    ForgetUnitUnderMouse(memory);
    return 0;
  }
  int u = FreeRow, pos = -1;
  if (PickUnitByMouse(side, memory.unit, &u, unitRow, &pos)) {
    choice->row = unitRow;
    choice->listPos = pos;
    return 1;
  }
  memory.unit = u;
  return 0;
}
}  // namespace

int PollMenuWithSubPanel(int first, int last, int cancelRow, PollMemory& memory, PollChoice* choice) {
  // With unitRow set to FreeRow the unit stage is skipped, so the side passed here has no effect.
  return PollRowsPanelUnit(first, last, cancelRow, PickParty, FreeRow, memory, choice);
}

int PollMenuOrUnit(int first, int last, int cancelRow, int side, int mask, PollMemory& memory, PollChoice* choice) {
  if (CancelOrRows(first, last, cancelRow, memory, choice)) return 1;
  if (memory.row != FreeRow) {
    ForgetUnitUnderMouse(memory);
    return 0;
  }
  int u = FreeRow;
  if (PollUnitOnGrid(side, memory.unit, &u, mask)) {
    choice->row = u;
    // Undoes SlotRowOfListPos for the known side: row 4 is position 2 for the party and 7 for the
    // opposing units.
    choice->listPos = u - FirstSlotRow + (side == PickParty ? 0 : 5);
    return 1;
  }
  memory.unit = u;
  return 0;
}

int PollUnitOrderMouse(int attackRow, int cancelRow, PollMemory& memory, PollChoice* choice) {
  // cancelRow is passed twice, as the last row of the menu and as the row a right click chooses.
  return PollRowsPanelUnit(1, cancelRow, cancelRow, PickOpposing, attackRow, memory, choice);
}

int PollCellChoiceMouse(int first, int last, int cancelRow, int pickRow, int unit, int* cursor, PollMemory& memory,
                        PollChoice* choice) {
  if (CancelOrRows(first, last, cancelRow, memory, choice)) return 1;
  // Over a button the cell stage is skipped, so the cursor stays on the cell it last reached.
  if (memory.row != FreeRow) return 0;
  int cell = -1;
  if (!PickDestinationCell(unit, &memory.cell, cursor, &cell)) return 0;
  choice->row = pickRow;
  choice->cell = cell;
  return 1;
}

int PollMainMenuMouse(PollMemory& memory, PollChoice* choice) {
  constexpr int IndividualRow = 3;
  // FreeRow as the cancel row means a right click chooses nothing here.
  return PollRowsPanelUnit(1, 5, FreeRow, PickParty, IndividualRow, memory, choice);
}
