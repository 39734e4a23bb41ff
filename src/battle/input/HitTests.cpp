/*
 * Tests the mouse and keys, as they stand at the moment of the call, against the widget table, the
 * battle's unit list and the grid. Nothing is remembered between calls, so a menu that wants a
 * hover before a click keeps that itself. Clicks are built on the hover tests and row shortcuts on
 * the same usable-row check, so a disabled button answers neither mouse nor key. A miss comes back
 * as 0, -1, FreeRow or NoSlot, depending on what the test returns.
 */
#include "battle/input/HitTests.h"

#include "battle/field/BattleGrid.h"
#include "battle/input/InputWidgets.h"
#include "battle/rules/CombatRules.h"
#include "battle/state/BattleState.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "platform/Platform.h"
#include "ui/MenuInput.h"
#include "ui/common/GridTables.h"

namespace {
constexpr int LabelBytePixels = 8;
constexpr int LabelExtra = 4;
constexpr int GridBottom = 608;
constexpr int PortraitX0 = 24;
constexpr int PortraitStep = 200;
constexpr int PortraitWidth = 80;
constexpr int PortraitHeight = 88;
constexpr int PartyPortraitY = 668;
constexpr int RaisedPartyPortraitY = 516;
constexpr int OpposingPortraitY = 28;
constexpr int PopupTop = 128;

bool RowUsable(int row) {
  return !IsRowFree(row) && !g_InputWidgets.buttons[row].disabled;
}

// Both rows share the same five columns, and only the top differs. Position 7 gives i = 2 and left
// = 24 + 200 * 2 = 424, so it covers x 424-503 and y 28-115. Positions without a unit are skipped,
// so their portrait area never hits.
int PortraitIn(int x, int y, int partyY) {
  for (int pos = 0; pos < 10; ++pos) {
    if (g_BattleState.presentSlots[pos] == NoSlot) continue;
    const int i = pos % 5;
    const int left = PortraitX0 + PortraitStep * i;
    const int top = pos < 5 ? partyY : OpposingPortraitY;
    if (x >= left && x < left + PortraitWidth && y >= top && y < top + PortraitHeight) return pos;
  }
  return -1;
}
}  // namespace

int IsButtonHovered(int row) {
  if (!RowUsable(row)) return 0;
  const CommandButton& b = g_InputWidgets.buttons[row];
  if (!b.labelled && InputControlMode() == 2) return 0;
  // The label widens the area to the right only: 6 bytes add 8 * 6 + 4 = 52 pixels.
  const int w = b.labelled ? LabelBytePixels * static_cast<int>(b.label.size()) + LabelExtra : 0;
  const int x = GetMouseX(), y = GetMouseY();
  return x >= b.x && x < b.x + ButtonSize + w && y >= b.y && y < b.y + ButtonSize ? 1 : 0;
}

int IsButtonClicked(int row) { return IsButtonHovered(row) && KeyTriggered(LeftButton) ? 1 : 0; }

int FindHoveredButton() {
  // Where areas overlap, the higher row wins.
  for (int row = CommandButtonCount - 1; row >= 0; --row)
    if (IsButtonHovered(row)) return row;
  return FreeRow;
}

// A shortcut digit is read through the menus' key groups (its keypad key, its
// top-row key, or for 0-6 the letter pad), so a battle takes the same keys as
// every other screen; anything but 0-9 is no key.
int ShortcutKeyTriggered(int digit) { return digit >= 0 && digit <= 9 ? NumberKeyTriggered(digit) : 0; }
int ShortcutKeyHeld(int digit) { return digit >= 0 && digit <= 9 ? NumberKeyHeld(digit) : 0; }

int IsButtonShortcutTriggered(int row) {
  return RowUsable(row) && ShortcutKeyTriggered(g_InputWidgets.buttons[row].shortcut) ? 1 : 0;
}

int IsButtonShortcutHeld(int row) {
  return RowUsable(row) && ShortcutKeyHeld(g_InputWidgets.buttons[row].shortcut) ? 1 : 0;
}

int FindHeldShortcutButton() {
  // Starting at -1 lets digit 0 win when it is the only one held. If rows 5 and 2 hold digits 1
  // and 3, row 2 replaces row 5; with equal digits the higher row stays, because the comparison is
  // strict.
  int best = FreeRow, bestDigit = -1;
  for (int row = CommandButtonCount - 1; row >= 0; --row) {
    if (!IsButtonShortcutHeld(row)) continue;
    const int digit = g_InputWidgets.buttons[row].shortcut;
    if (digit > bestDigit) {
      best = row;
      bestDigit = digit;
    }
  }
  return best;
}

int IsSubButtonHovered(int i) {
  if (i < 0 || i >= SubButtonCount) return 0;
  const SubButtonPanel& p = g_InputWidgets.panel;
  const SubButton& s = p.buttons[i];
  if (!p.shown || s.index == FreeRow || s.disabled) return 0;
  const int x = GetMouseX(), y = GetMouseY();
  // Sub-button positions are offsets from the panel's corner, so they follow the panel wherever it
  // is placed.
  const int left = p.x + s.dx, top = p.y + s.dy;
  return x >= left && x < left + SubButtonWidth && y >= top && y < top + SubButtonHeight ? 1 : 0;
}

int IsSubButtonClicked(int i) { return IsSubButtonHovered(i) && KeyTriggered(LeftButton) ? 1 : 0; }

int FindHoveredSubButton() {
  if (!g_InputWidgets.panel.shown) return FreeRow;
  for (int i = SubButtonCount - 1; i >= 0; --i)
    if (IsSubButtonHovered(i)) return i;
  return FreeRow;
}

int CellUnderMouse() {
  const int x = GetMouseX(), y = GetMouseY();
  if (x < 0 || x > plat::ScreenWidth || y < kGridTop || y > GridBottom) return -1;
  int cell = -1;
  // The layout test takes y measured from the grid's top, while x stays a screen coordinate.
  return HitTestLayoutGrid(x, y - kGridTop, &cell) ? cell : -1;
}

int PortraitAtPoint(int x, int y) { return PortraitIn(x, y, PartyPortraitY); }
int PortraitAtPointRaised(int x, int y) { return PortraitIn(x, y, RaisedPartyPortraitY); }

int FindListedUnitAtCell(int cell, int* listPos) {
  for (int pos = 0; pos < 10; ++pos) {
    const int slot = g_BattleState.presentSlots[pos];
    // NoSlot and empty slots must be ruled out before the unit's cell is read. On a miss listPos
    // receives -1; it may be null when the caller needs only the slot.
    if (slot == NoSlot || IsSlotEmpty(slot) || Unit(slot)->cell != cell) continue;
    if (listPos != nullptr) *listPos = pos;
    return slot;
  }
  if (listPos != nullptr) *listPos = -1;
  return NoSlot;
}

int CanEnterCell(int unit, int cell) {
  if (cell < 0 || cell >= GridCells) return 0;
  if (unit != NoSlot) {
    const BattleUnit* u = Unit(unit);
    if (u != nullptr) {
      // The order matters: a unit's own cell is refused even when it is shielded, while a shielded
      // unit passes before the terrain is looked at. Other units standing on the cell are not
      // considered here.
      if (u->cell == cell) return 0;
      if (u->fighter != nullptr && IsShielded(unit)) return 1;
    }
  }
  const std::uint8_t t = g_BattleGrid.terrain[cell];
  return t == TerrainSmallObstacle || t == TerrainBigObstacleCorner || t == TerrainBigObstacle ? 0 : 1;
}

int WantsPopupOpen() {
  if (InputControlMode() == 1 || g_InputWidgets.panel.shown || !KeyTriggered(RightButton)) return 0;
  const int x = GetMouseX(), y = GetMouseY();
  // The edges are excluded, so a right click opens the panel only at y 129-607, while closing it
  // works at any mouse position.
  return x > 0 && x < plat::ScreenWidth && y > PopupTop && y < GridBottom ? 1 : 0;
}

int WantsPopupClose() {
  return InputControlMode() != 1 && g_InputWidgets.panel.shown && KeyTriggered(RightButton) ? 1 : 0;
}
