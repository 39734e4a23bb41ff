/*
 * Keeps the battle menus' on-screen controls as records in the one global g_InputWidgets and draws
 * each through the sprite it owns. A set-up call fills a record and draws it, a look call redraws
 * only when something changed, and a release clears the picture but keeps the sprite for the next
 * menu. Sprites must therefore exist before any set-up, which is what ResetInputWidgets provides.
 * Sub-buttons also depend on the shared panel: they stay undrawn until it is shown and placed, and
 * the compass form of the panel is shifted vertically to keep party figures visible.
 */
#include "battle/input/InputWidgets.h"

#include <algorithm>
#include <cstring>

#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "battle/input/CommandInput.h"
#include "battle/input/OrderWrites.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "world/records/GameHeader.h"
#include "platform/Platform.h"
#include "ui/GridCellPicture.h"
#include "ui/common/GridTables.h"

InputWidgets g_InputWidgets;

namespace {
constexpr int MenuRowX0 = 32;
constexpr int MenuButtonStep = 96;
constexpr int SlotButtonX0 = 76;
constexpr int SlotButtonStep = 200;
constexpr int PartyPositions = 5;
constexpr int CompassDx[4] = {0, -37, 37, 0};   // south, west, east, north
constexpr int CompassDy[4] = {46, 23, 23, 0};
// The extent of the four compass entries around the panel point. West starts 37 left of it, east
// starts 37 right and is 74 wide, so 37 + 74 = 111, and south starts at 46 and is 23 high, so 46 +
// 23 = 69. A change to the offsets above or to the sub-button size has to be carried into these
// three.
constexpr int CompassLeft = 37;
constexpr int CompassWidth = 111;
constexpr int CompassHeight = 69;
// The vertical band the panel may occupy. It lies below the opposing buttons, which end at 88 + 28
// = 116, and above the menu row at 616.
constexpr int PanelTop = 128;
constexpr int PanelBottom = 608;
constexpr int CrossSet = 4;
// The side of a figure's square picture by its size class; the figure's
// layout point is the picture's top-left corner.
constexpr int FigurePictureSides[3] = {48, 80, 128};

bool ValidRow(int row) { return row >= 0 && row < CommandButtonCount; }
bool ValidSub(int i) { return i >= 0 && i < SubButtonCount; }
bool ValidMarker(int i) { return i >= 0 && i < UnitMarkerCount; }
bool ValidHighlight(int i) { return i >= 0 && i < CellHighlightCount; }

// A sprite whose display has gone is forgotten, not freed twice.
void DropSprite(SpriteHandle*& sprite) {
  DestroySprite(&sprite);
  sprite = nullptr;
}

// The old sprite goes first, so a repeated reset does not leave one behind.
void Fresh(SpriteHandle*& sprite) {
  DropSprite(sprite);
  CreateSprite(&sprite);
}

// Rewrites the whole record, so nothing of the row's former use remains. The row is not checked
// here; the callers do that. Setting b.row is what marks the record as in use, and it must happen
// before the draw, which skips free rows.
void PlaceButton(int row, int x, int y, int look, int shortcut, int colour, const char* label, int disabled) {
  CommandButton& b = g_InputWidgets.buttons[row];
  b.row = row;
  b.look = static_cast<std::uint8_t>(look);
  b.shortcut = shortcut;
  b.x = x;
  b.y = y;
  b.colour = colour;
  b.labelled = label != nullptr;
  // A std::string must not be built from a null pointer, so a missing label becomes empty text and
  // b.labelled keeps the difference.
  b.label = label != nullptr ? label : "";
  b.disabled = disabled;
  DrawCommandButton(row);
}

void ShowHighlight(int index, std::uint8_t kind, int cell) {
  if (!ValidHighlight(index)) return;
  CellHighlight& h = g_InputWidgets.highlights[index];
  // An unchanged highlight already on screen is left alone, so callers can repeat the same mark
  // without a redraw. One that was hidden has drawn false and is drawn again even for the same
  // kind and cell.
  if (h.drawn && h.kind == kind && h.cell == cell) return;
  h.kind = kind;
  h.cell = cell;
  DrawCellHighlight(index);
}
}  // namespace

int InputControlMode() {
  const int mode = g_GameHeader.options.controlMode;
  // Past the edition's last mode reads as that mode: the keys, or (deluxe)
  // keys and mouse.
  return mode >= ControlModeCount ? ControlModeCount - 1 : mode;
}

namespace {
// The one walk over every sprite pointer, used for both creating and freeing. A new kind of widget
// has to be added here or its sprites are neither made nor released. The pointers are passed by
// reference because the callbacks replace them.
template <typename Each>
void EachWidgetSprite(Each each) {
  InputWidgets& w = g_InputWidgets;
  for (CommandButton& b : w.buttons) each(b.sprite);
  for (SubButton& s : w.panel.buttons) each(s.sprite);
  for (UnitMarker& m : w.markers) each(m.sprite);
  for (CellHighlight& h : w.highlights) each(h.sprite);
  for (CrossCell& c : w.cross) each(c.sprite);
}

// Every record free, the panel hidden.
void FreeAllRecords() {
  // Touches the records only and draws nothing, since both callers have already destroyed the
  // sprites that held the old pictures.
  InputWidgets& w = g_InputWidgets;
  for (CommandButton& b : w.buttons) {
    b.row = FreeRow;
    b.label.clear();
    b.labelled = false;
    b.disabled = 0;
  }
  w.panel.shown = 0;
  for (SubButton& s : w.panel.buttons) {
    s.index = FreeRow;
    s.disabled = 0;
  }
  for (UnitMarker& m : w.markers) {
    m.row = FreeRow;
    m.image = -1;
  }
  for (CellHighlight& h : w.highlights) {
    h.kind = HighlightNone;
    h.drawn = false;
  }
  for (CrossCell& c : w.cross) c.cell = -1;
  w.crossCount = 0;
  w.mainMenuMap = 0;
}
}  // namespace

void ResetInputWidgets() {
  EachWidgetSprite(Fresh);
  FreeAllRecords();
}

void ReleaseInputWidgets() {
  EachWidgetSprite(DropSprite);
  FreeAllRecords();
}

// --- command buttons -------------------------------------------------------------------

int CommandButtonCell(int look, int shortcut) {
  // Digits appear only in the modes that use the keyboard, and only for 0 to 9, so NoShortcut
  // falls back to the plain cell. A normal button with shortcut 3 uses 2868 + 3 = 2871 in a
  // keyboard mode and 2867 in mouse mode, before EditionCell maps the number.
  const bool digits = InputControlMode() != 0 && shortcut >= 0 && shortcut <= 9;
  switch (look) {
    case LookTitle: return EditionCell(digits ? ButtonTitleDigitCell + shortcut : ButtonTitleCell);
    case LookHighlighted: return EditionCell(digits ? ButtonHighlightDigitCell + shortcut : ButtonHighlightCell);
    default: return EditionCell(digits ? ButtonNormalDigitCell + shortcut : ButtonNormalCell);
  }
}

void SetUpCommandButton(int row, int look, int shortcut, int colour, const char* label, int disabled) {
  if (!ValidRow(row)) return;
  // Row 3, for example, lands at x = 32 + 96 * 3 = 320.
  PlaceButton(row, MenuRowX0 + MenuButtonStep * row, MenuRowY, look, shortcut, colour, label != nullptr ? label : "",
              disabled);
}

void SetUpPartyUnitButton(int row, int look, int shortcut, int position, int disabled) {
  // The row is the record and the position is the place on screen; they are independent, so both
  // are checked. Position 2 gives x = 76 + 200 * 2 = 476.
  if (!ValidRow(row) || position < 0 || position >= PartyPositions) return;
  PlaceButton(row, SlotButtonX0 + SlotButtonStep * position, PartyButtonY, look, shortcut, TextNormal, nullptr,
              disabled);
}

void SetUpOpposingUnitButton(int row, int look, int shortcut, int position, int disabled) {
  if (!ValidRow(row) || position < PartyPositions || position >= 2 * PartyPositions) return;
  // Opposing positions start at 5, so position 7 takes the third place, at the same x of 476 as
  // party position 2.
  PlaceButton(row, SlotButtonX0 + SlotButtonStep * (position - PartyPositions), OpposingButtonY, look, shortcut,
              TextNormal, nullptr, disabled);
}

// Works on a row that is already free too, which lets ReleaseAllCommandButtons run over the whole
// bar. Look, place and colour stay as they were, because PlaceButton overwrites them at the next
// use.
void ReleaseCommandButton(int row) {
  if (!ValidRow(row)) return;
  CommandButton& b = g_InputWidgets.buttons[row];
  ClearSpriteImage(b.sprite);
  ClearSpriteText(b.sprite);
  b.row = FreeRow;
  b.label.clear();
  b.labelled = false;
  b.disabled = 0;
  b.shortcut = NoShortcut;
}

void ReleaseAllCommandButtons() {
  for (int row = 0; row < CommandButtonCount; ++row) ReleaseCommandButton(row);
}

// An out-of-range row counts as free, so the draw and look functions need only this one test
// before indexing the array.
int IsRowFree(int row) { return !ValidRow(row) || g_InputWidgets.buttons[row].row == FreeRow ? 1 : 0; }

void DrawCommandButton(int row) {
  if (IsRowFree(row)) return;
  CommandButton& b = g_InputWidgets.buttons[row];
  PlaceSprite(b.sprite, CommandButtonCell(b.look, b.shortcut), b.x, b.y, ButtonPriority);
  // The else branch matters when a row is reused: an unlabelled button would otherwise keep the
  // text of the button before it.
  if (b.labelled && !b.label.empty())
    SetSpriteTextAt(b.sprite, b.colour, b.label.c_str(), static_cast<int>(b.label.size()), b.x + LabelDx,
                    b.y + LabelDy);
  else
    ClearSpriteText(b.sprite);
}

void SetCommandButtonLook(int row, int look, int colour) {
  if (IsRowFree(row)) return;
  CommandButton& b = g_InputWidgets.buttons[row];
  // A disabled button keeps the look and colour it was set up with, however often the pollers try
  // to highlight it.
  if (b.disabled) return;
  if (b.look == look && b.colour == colour) return;
  b.look = static_cast<std::uint8_t>(look);
  b.colour = colour;
  DrawCommandButton(row);
}

// --- sub-buttons -------------------------------------------------------------------------

int SubButtonOfRow(int row) {
  // The title row has no sub-button under either mapping. Row 4 is sub-button 2 while the map is
  // set and sub-button 3 otherwise. RowOfSubButton is the inverse, so the two tables must change
  // together.
  if (g_InputWidgets.mainMenuMap) {
    switch (row) {
      case 1: return 0;
      case 2: return 1;
      case 4: return 2;
      case 5: return 3;
      default: return FreeRow;
    }
  }
  return row >= 1 && row <= SubButtonCount ? row - 1 : FreeRow;
}

int RowOfSubButton(int i) {
  if (i < 0 || i >= SubButtonCount) return FreeRow;
  if (g_InputWidgets.mainMenuMap) {
    constexpr int Rows[4] = {1, 2, 4, 5};
    // Only four sub-buttons exist under this map; a higher index has no row and must not reach the
    // table.
    return i < 4 ? Rows[i] : FreeRow;
  }
  return i + 1;
}

// May be called while the panel is hidden: the record is filled and the draw merely clears, so the
// picture appears once the panel is shown and placed. The disabled look is fixed here because
// SetSubButtonLook refuses disabled entries.
void SetUpSubButton(int i, int image, int disabled) {
  if (!ValidSub(i)) return;
  SubButton& s = g_InputWidgets.panel.buttons[i];
  s.index = i;
  s.image = image;
  s.dx = 0;
  s.dy = SubButtonHeight * i;
  s.disabled = disabled;
  s.look = disabled ? SubLookDisabled : SubLookNormal;
  DrawSubButton(i);
}

void SetUpCompassSubButton(int i, int image, int disabled) {
  if (i < 0 || i >= 4) return;
  // This gives the entry its list offsets first; the compass offsets then replace them, and the
  // second draw moves the picture to its final place.
  SetUpSubButton(i, image, disabled);
  SubButton& s = g_InputWidgets.panel.buttons[i];
  s.dx = CompassDx[i];
  s.dy = CompassDy[i];
  DrawSubButton(i);
}

void ReleaseSubButton(int i) {
  if (!ValidSub(i)) return;
  SubButton& s = g_InputWidgets.panel.buttons[i];
  ClearSpriteImage(s.sprite);
  s.index = FreeRow;
  s.disabled = 0;
}

void ReleaseAllSubButtons() {
  for (int i = 0; i < SubButtonCount; ++i) ReleaseSubButton(i);
}

void DrawSubButton(int i) {
  if (!ValidSub(i)) return;
  const SubButtonPanel& p = g_InputWidgets.panel;
  const SubButton& s = p.buttons[i];
  // Drawing also serves as clearing, so callers can draw all ten entries without testing which are
  // in use or whether the panel is open.
  if (s.index == FreeRow || !p.shown) {
    ClearSpriteImage(s.sprite);
    return;
  }
  // Each image owns three consecutive cells in the order of the look values. Image 4 highlighted
  // is 3096 + 3 * 4 + 1 = 3109.
  PlaceSprite(s.sprite, EditionCell(SubButtonFirstCell + 3 * s.image + s.look), p.x + s.dx, p.y + s.dy,
              SubButtonPriority);
}

void SetSubButtonLook(int i, int look) {
  if (!ValidSub(i)) return;
  SubButton& s = g_InputWidgets.panel.buttons[i];
  if (s.index == FreeRow || s.disabled || s.look == look) return;
  s.look = static_cast<std::uint8_t>(look);
  DrawSubButton(i);
}

void UpdateAllSubButtons() {
  // Only the pictures go; the records stay set up, so a later DrawSubButton can bring them back.
  for (SubButton& s : g_InputWidgets.panel.buttons) ClearSpriteImage(s.sprite);
}

int SubButtonsInUse() {
  int n = 0;
  for (const SubButton& s : g_InputWidgets.panel.buttons) n += s.index != FreeRow ? 1 : 0;
  return n;
}

namespace {
// A screen rectangle, right and bottom exclusive.
struct ScreenBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};

bool BoxesMeet(const ScreenBox& a, const ScreenBox& b) {
  // The comparisons are strict because right and bottom are exclusive. Boxes that share just an
  // edge do not meet, which lets a compass sit flush against a figure and still count as clear of
  // it.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

int OverlapArea(const ScreenBox& a, const ScreenBox& b) {
  // Without this test two boxes apart on both axes would give two negative factors and so a
  // positive area.
  if (!BoxesMeet(a, b)) return 0;
  return (std::min(a.right, b.right) - std::max(a.left, b.left)) *
         (std::min(a.bottom, b.bottom) - std::max(a.top, b.top));
}

// The compass of the panel at (x, y): west reaches 37 pixels left of the
// point, east 111 right, south 69 down.
ScreenBox CompassBox(int x, int y) { return {x - CompassLeft, y, x + CompassWidth, y + CompassHeight}; }

int CompassYOnScreen(int y) {
  if (y < PanelTop) return PanelTop;
  // The lowest allowed top is 608 - 69 = 539, so a compass asked for at 560 moves up to 539.
  if (y + CompassHeight > PanelBottom) return PanelBottom - CompassHeight;
  return y;
}

// A party figure on the screen; `withdrawing` when the compass asks the way
// out for its unit: the ordered unit alone, or every party unit present.
struct PartyFigure {
  ScreenBox box;
  bool withdrawing = false;
};

// Fills `out` without gaps and returns the count, so an index in it is not a list position. The
// array needs room for PartyPositions entries.
int PartyFigures(PartyFigure* out) {
  int n = 0;
  const bool one = g_CommandInput.inputMode == ModeUnitWithdraw;
  for (int pos = 0; pos < PartyPositions; ++pos) {
    const int slot = SlotOfListPos(pos);
    const BattleUnit* u = Unit(slot);
    GridPoint at{0, 0};
    if (u == nullptr || !GetUnitEffectAnchor(slot, u->cell, &at)) continue;
    at = UnitFigurePoint(slot, at);
    // A size class outside the table is treated as the smallest, 48 pixels.
    const int side = FigurePictureSides[g_UnitSprites[slot].sizeClass < 3 ? g_UnitSprites[slot].sizeClass : 0];
    out[n++] = {{at.x, at.y, at.x + side, at.y + side}, !one || pos == g_CommandInput.unitPos};
  }
  return n;
}

// What a compass place hides: first the withdrawing figures, then the other
// members'.
struct Covered {
  int withdrawing = 0, others = 0;
  bool operator<(const Covered& o) const {
    // The withdrawing area decides and the others only break a tie: hiding 900 pixels of other
    // members ranks better than hiding 10 of a withdrawing one.
    return withdrawing != o.withdrawing ? withdrawing < o.withdrawing : others < o.others;
  }
  bool None() const { return withdrawing == 0 && others == 0; }
};

Covered CoveredAt(const ScreenBox& box, const PartyFigure* figures, int n) {
  Covered c;
  for (int i = 0; i < n; ++i) (figures[i].withdrawing ? c.withdrawing : c.others) += OverlapArea(box, figures[i].box);
  return c;
}

// A compass that would cover a member goes above the figures it meets, or
// below their feet when there is no room above; when neither place leaves
// every member in sight it takes the one that hides least of the
// withdrawing units, then of the others.
int CompassYOffFigures(int x, int y) {
  PartyFigure figures[PartyPositions];
  const int n = PartyFigures(figures);
  const ScreenBox at = CompassBox(x, y);
  Covered best = CoveredAt(at, figures, n);
  if (best.None()) return y;
  // Starts inside out so that the first figure met sets both edges. At least one is met here,
  // since the covered area was not zero. Only top and bottom are used, as the compass moves
  // vertically.
  ScreenBox met{plat::ScreenWidth, plat::ScreenHeight, 0, 0};
  for (int i = 0; i < n; ++i) {
    if (!BoxesMeet(at, figures[i].box)) continue;
    met.top = std::min(met.top, figures[i].box.top);
    met.bottom = std::max(met.bottom, figures[i].box.bottom);
  }
  int bestY = y;
  // Above is tried before below. With the compass at 300 and a single figure from 340 to 420, the
  // first candidate is 340 - 69 = 271, which ends exactly at the figure's top and hides nothing.
  for (const int candidate : {CompassYOnScreen(met.top - CompassHeight), CompassYOnScreen(met.bottom)}) {
    // Counted afresh against every figure, because the screen limits can push a candidate back
    // over a figure, and the new place can meet one the first place missed.
    const Covered c = CoveredAt(CompassBox(x, candidate), figures, n);
    if (c.None()) return candidate;
    // Strictly less, so on a tie the earlier place stays: the original point, then the one above.
    if (c < best) {
      best = c;
      bestY = candidate;
    }
  }
  return bestY;
}
}  // namespace

void PlaceSubButtonPanel(int n, int compass) {
  SubButtonPanel& p = g_InputWidgets.panel;
  if (compass) {
    if (p.x < CompassLeft) p.x = CompassLeft;
    if (p.x + CompassWidth > plat::ScreenWidth) p.x = plat::ScreenWidth - CompassWidth;
    // x must be settled first, because the figures covered depend on it. The result is written
    // back to the panel, so a later call starts from the corrected point.
    p.y = CompassYOffFigures(p.x, CompassYOnScreen(p.y));
  } else {
    if (p.x + SubButtonWidth > plat::ScreenWidth) p.x = plat::ScreenWidth - SubButtonWidth;
    // A list of 4 entries is 92 high, so its top can be at most 608 - 92 = 516.
    if (p.y < PanelTop) p.y = PanelTop;
    else if (p.y + SubButtonHeight * n > PanelBottom) p.y = PanelBottom - SubButtonHeight * n;
  }
  UpdateAllSubButtons();
  for (int i = 0; i < SubButtonCount; ++i) DrawSubButton(i);
}

// Only records the point. Nothing is drawn, and the point may still lie off the screen, until
// PlaceSubButtonPanel follows.
void ShowPanelAt(int x, int y) {
  SubButtonPanel& p = g_InputWidgets.panel;
  p.shown = 1;
  p.x = x;
  p.y = y;
}

void ShowPanelAtMouse() { ShowPanelAt(GetMouseX(), GetMouseY()); }

void HideSubButtonPanel() {
  g_InputWidgets.panel.shown = 0;
  UpdateAllSubButtons();
}

// --- unit markers --------------------------------------------------------------------------

void SetUpUnitMarker(int index, int look, int image, int unit) {
  if (!ValidMarker(index)) return;
  UnitMarker& m = g_InputWidgets.markers[index];
  m.row = index;
  m.look = static_cast<std::uint8_t>(look);
  m.image = image;
  m.unit = unit;
  const BattleUnit* u = Unit(unit);
  // The position is read once, so a marker does not follow its unit until it is set up again. A
  // missing unit falls back to cell 0.
  GetCellMarkerPos(u != nullptr ? u->cell : 0, &m.x, &m.y);
  DrawUnitMarker(index);
}

void ReleaseUnitMarker(int index) {
  if (!ValidMarker(index)) return;
  UnitMarker& m = g_InputWidgets.markers[index];
  ClearSpriteImage(m.sprite);
  m.row = FreeRow;
  m.image = -1;
}

void ReleaseAllUnitMarkers() {
  for (int i = 0; i < UnitMarkerCount; ++i) ReleaseUnitMarker(i);
}

void DrawUnitMarker(int index) {
  if (!ValidMarker(index)) return;
  UnitMarker& m = g_InputWidgets.markers[index];
  if (m.row == FreeRow || m.image < 0) {
    ClearSpriteImage(m.sprite);
    return;
  }
  // Markers share the command button cells, so the digit shows only in the keyboard modes.
  PlaceSprite(m.sprite, CommandButtonCell(m.look, m.image), m.x, m.y, MarkerPriority);
}

void SetUnitMarkerLook(int index, int look) {
  if (!ValidMarker(index)) return;
  UnitMarker& m = g_InputWidgets.markers[index];
  if (m.row == FreeRow || m.look == look) return;
  m.look = static_cast<std::uint8_t>(look);
  DrawUnitMarker(index);
}

// --- cell highlights and the cross -----------------------------------------------------------

int HighlightTileSet(int kind) {
  // Kinds and tile sets are numbered differently: kind 4 is drawn with set 0, while set 4 belongs
  // to the cross.
  switch (kind) {
    case HighlightCursor: return 1;
    case HighlightTarget: return 2;
    case HighlightBlocked: return 3;
    case HighlightDestination: return 0;
    default: return -1;
  }
}

void MarkCellCursor(int index, int cell) { ShowHighlight(index, HighlightCursor, cell); }
void MarkCellTarget(int index, int cell) { ShowHighlight(index, HighlightTarget, cell); }
void MarkCellBlocked(int index, int cell) { ShowHighlight(index, HighlightBlocked, cell); }
void MarkCellDestination(int index, int cell) { ShowHighlight(index, HighlightDestination, cell); }

void DrawCellHighlight(int index) {
  if (!ValidHighlight(index)) return;
  CellHighlight& h = g_InputWidgets.highlights[index];
  // The mirrored picture of a right-half cell is the left one's: clearing
  // first makes the next cell set its own mirroring afresh.
  ClearSpriteImage(h.sprite);
  // Cleared before the early return, so that a highlight with no kind or a cell off the grid is
  // not taken for one on screen by ShowHighlight.
  h.drawn = false;
  const int set = HighlightTileSet(h.kind);
  if (set < 0 || h.cell < 0 || h.cell >= kGridCells) return;
  ShowGridCellPicture(h.sprite, h.cell, set);
  SetSpritePriority(h.sprite, MarkerPriority);
  h.drawn = true;
}

// Unlike a release, this keeps the kind and cell, so DrawCellHighlight can show the same highlight
// again.
void HideCellHighlight(int index) {
  if (!ValidHighlight(index)) return;
  CellHighlight& h = g_InputWidgets.highlights[index];
  if (h.drawn) ClearSpriteImage(h.sprite);
  h.drawn = false;
}

void ReleaseCellHighlight(int index) {
  if (!ValidHighlight(index)) return;
  CellHighlight& h = g_InputWidgets.highlights[index];
  ClearSpriteImage(h.sprite);
  h.kind = HighlightNone;
  h.drawn = false;
}

void ReleaseAllCellHighlights() {
  for (int i = 0; i < CellHighlightCount; ++i) ReleaseCellHighlight(i);
}

void ShowCellCross(int cell) {
  // Runs before the range check, so an invalid cell simply removes the cross.
  ClearCellCross();
  if (cell < 0 || cell >= kGridCells) return;
  InputWidgets& w = g_InputWidgets;
  const int row = cell / kGridSize, column = cell % kGridSize;
  int n = 0;
  for (int c = 0; c < kGridCells && n < CrossCellCount; ++c) {
    // Skips the cell itself and those sharing neither its row nor its column. On a grid 16 wide,
    // cell 35 is row 2, column 3, which keeps the rest of 32 to 47 and of 3, 19, 35 and so on. The
    // limit on n keeps the writes inside the array.
    if (c == cell || (c / kGridSize != row && c % kGridSize != column)) continue;
    CrossCell& x = w.cross[n++];
    x.cell = c;
    ClearSpriteImage(x.sprite);
    ShowGridCellPicture(x.sprite, c, CrossSet);
    SetSpritePriority(x.sprite, CrossPriority);
  }
  w.crossCount = n;
}

void ClearCellCross() {
  InputWidgets& w = g_InputWidgets;
  for (CrossCell& c : w.cross) {
    ClearSpriteImage(c.sprite);
    c.cell = -1;
  }
  w.crossCount = 0;
}
