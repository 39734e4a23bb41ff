#include "ui/menu/MenuCells.h"

#include "engine/display/CellTable.h"
#include "ui/MenuInput.h"

int MenuCell(int deluxeId) { return EditionCell(deluxeId); }

int RowFrameCell(int n) { return n >= 0 && n < MenuRowCount ? MenuCell(RowFrameCell0 + n) : 0; }

int HoverFrameCell(int n) { return n >= 0 && n < MenuRowCount ? MenuCell(HoverFrameCell0 + n) : 0; }

int OptionFrameCell(int n, int forceKeyCell) {
  if (forceKeyCell == 1 || KeyboardMode(GetControlMode())) return RowFrameCell(n);
  return MenuCell(PlainFrameCell);
}

int HighlightFrameCell(int n) {
  if (KeyboardMode(GetControlMode()) && n >= 0 && n < MenuRowCount) return MenuCell(HighlightCell0 + n);
  return MenuCell(MarkCell);
}

RowPos MemberPanelPos(int set, int member) { return {16 + 200 * (member - 1), set == 2 ? 648 : 496}; }

// A member's key stands beside the panel's right edge, never on the
// portrait: under the tall panels (set 1) beside the first two stat rows,
// right of where a preview's values end; over the short ones (set 2), whose
// panels reach the screen's foot, in the strip above them.
RowPos MemberKeyHintPos(int set, int member) {
  return set == 2 ? RowPos{180 + 200 * (member - 1), 616} : RowPos{186 + 200 * (member - 1), 612};
}
