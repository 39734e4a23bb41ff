/*
 * Finds what the player points at in a menu and draws the hover feedback for it, one call a frame.
 * Most entry points describe their menu in a Variant and end in Choose, which asks FindHoveredRow
 * for the option, tries the formation grid if one is given, and then updates frame, text, markers
 * and page buttons. The returned option goes on to MapKeyToOption, as ChooseMemberPanel shows.
 * HoverMemberPanel and ChooseMemberPanel bypass Choose and look at the party panels alone.
 */
#include "ui/menu/ChooseFamily.h"

#include "engine/input/InputDevice.h"
#include "engine/text/PolygonStyles.h"
#include "field/hud/FieldHud.h"
#include "field/route/RouteMarkers.h"
#include "ui/MenuInput.h"
#include "ui/common/GridTables.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/PageButtons.h"

namespace {


// What sets the members apart.
struct Variant {
  int hitOffset = 46;          // text offset of the mouse test
  int panelSet = 0;
  int dx = 46, dy = 6;         // hover text of rows 1 to 8
  bool offsetAllRows = false;  // rows 0 and 9 too
  bool closeBeforePage = false;
  int keyHintSet = 0;          // mode 1: no hover frame on a row standing on its member's hint
  bool hintHidesText = false;  // ... and no hover text either
  bool memberKeyHint = false;
  bool pickMarker = false;
  const std::uint8_t* grid = nullptr;
  const RowPos* pageButtons = nullptr;
};

bool IsMember(int hovered) { return hovered >= 1 && hovered <= 5; }

// The member standing in the formation-grid cell under the mouse.
int GridMember(const char* keys, const std::uint8_t* grid) {
  int cell = 0;
  if (!HitTestLayoutGrid(GetMouseX(), GetMouseY() - 128, &cell)) return PickNone;
  // With 16 cells a row, cell 68 is row 4, column 4 and counts, while cell 67 is column 3 and does
  // not.
  const int column = cell % kGridSize, row = cell / kGridSize;
  if (column < 4 || column > 11 || row < 4 || row > 11) return PickNone;
  // The loop has no break, so among several members in one cell the highest number offered in keys
  // wins: byte 5 (members 1 and 3) gives 3.
  int member = PickNone;
  for (int m = 1; m <= 5; ++m)
    if (HasOption(keys, m) && (grid[cell] & (1u << (m - 1)))) member = m;
  return member;
}

// hovered must be a row index, 0 to 9. Choose returns for PickNone and the page picks before it
// gets here, since those values would index past the ten rows.
void ShowRowHover(int hovered, const RowPos* rows, const RowTexts& texts, int mouseOnly, const Variant& v, int mode) {
  if (rows == nullptr || RowHidden(rows[hovered])) return;
  const RowPos p = rows[hovered];
  bool frame = true, text = true;
  if (v.keyHintSet != 0 && mode == 1 && IsMember(hovered)) {
    const RowPos hint = MemberKeyHintPos(v.keyHintSet, hovered);
    if (p.x == hint.x && p.y == hint.y) {
      frame = false;
      text = !v.hintHidesText;
    }
  }
  if (frame) DrawMenuFrame(hovered, rows, mouseOnly);
  if (!text) return;
  // Members share the numbers of rows 1 to 5, so a hovered panel shows the frame and text of the
  // row with its number.
  const bool offset = (hovered >= 1 && hovered <= 8) || v.offsetAllRows;
  DrawMenuCaptionAt(p.x + (offset ? v.dx : 46), p.y + (offset ? v.dy : 6), texts.At(hovered));
}

int Choose(const char* keys, const RowPos* rows, const RowTexts& texts, const RowPos* bottomRight, int mouseOnly,
           const Variant& v) {
  const int mode = GetControlMode();
  mouseOnly = MenuMouseOnly(mouseOnly);
  int hovered = FindHoveredRow(keys, rows, texts, v.hitOffset, v.panelSet, bottomRight, v.pageButtons, mouseOnly);
  // The grid is asked last: a row, panel or page button under the mouse wins over a member
  // standing behind it.
  if (v.grid != nullptr && hovered == PickNone && MouseMode(mode)) hovered = GridMember(keys, v.grid);

  if (hovered == PickNone) {
    CloseMenuWindow();
    TickPageButtons();
    if (v.pickMarker) HidePickMarker();
    return PickNone;
  }
  if (hovered == PickNextPage || hovered == PickPreviousPage) {
    // Closing must come before the hover call: it gives the page buttons their current cells and
    // would undo the pressed one.
    if (v.closeBeforePage) CloseMenuWindow();
    if (v.pickMarker) HidePickMarker();
    ShowPageButtonHover(hovered, v.pageButtons);
    return hovered;
  }

  ShowRowHover(hovered, rows, texts, mouseOnly, v, mode);
  // Called for rows that are no member too, because that call is what drops the previous member's
  // hint.
  if (v.memberKeyHint) ShowMemberKeyHint(hovered);
  if (v.grid != nullptr && IsMember(hovered)) {
    if (!mouseOnly) ShowMemberKeyHint(hovered);
    ShowMemberFigure(hovered, v.grid);
    ClearFormationCellCursor();
  }
  if (v.pickMarker) {
    if (IsMember(hovered))
      ShowPickMarker(PolygonStyleRed, hovered - 1);
    else
      HidePickMarker();
  }
  // A page button shown pressed in an earlier frame gets its current cell back once a row is
  // hovered.
  ApplyPageButtonCells();
  TickPageButtons();

  // The hover is already drawn at this point, so the player sees the frame although nothing is
  // reported before a click. Page picks have returned above and are not held back, so a wheel turn
  // needs no click.
  if (mode == 2 && mouseOnly && !KeyTriggered(1) && !KeyTriggered(2) && !IsDoubleClick()) return PickNone;
  return hovered;
}

// dx is the hit offset as well as the text offset, so the mouse area follows the shifted text: dx
// 60 and a text of 5 bytes give 40 + 60 + 8 = 108 pixels.
Variant MemberPanels(int dx, int dy) {
  Variant v;
  v.hitOffset = dx;
  v.panelSet = 1;
  v.dx = dx, v.dy = dy;
  v.closeBeforePage = true;
  v.keyHintSet = 1;
  v.memberKeyHint = true;
  v.pickMarker = true;
  return v;
}

}  // namespace

int ChooseFromMenu(const char* keys, const RowPos* rows, const RowText* texts, const RowPos* bottomRight,
                   int mouseOnly) {
  return Choose(keys, rows, TextsOf(texts), bottomRight, mouseOnly, Variant{});
}

int ChooseWithMemberPanels(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy,
                           const RowPos* bottomRight, int mouseOnly) {
  return Choose(keys, rows, TextsOf(texts), bottomRight, mouseOnly, MemberPanels(dx, dy));
}

int ChooseFromMenuDefault(const char* keys, const RowPos* rows, const RowText* texts, const RowPos* bottomRight,
                          int mouseOnly) {
  return ChooseWithMemberPanels(keys, rows, texts, 46, 6, bottomRight, mouseOnly);
}

int ChooseMemberOption(const char* keys, const RowPos* rows, const RowText* texts, int mouseOnly) {
  Variant v;
  v.panelSet = 2;
  v.keyHintSet = 2;
  v.hintHidesText = true;
  v.pickMarker = true;
  return Choose(keys, rows, TextsOf(texts), nullptr, mouseOnly, v);
}

// memberKeyHint stays off because Choose shows the hint itself when a grid is set, and then only
// for a hovered member in a menu that is not mouse-only.
int ChooseOnLayoutGrid(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy,
                       const std::uint8_t* grid, int mouseOnly) {
  Variant v;
  v.hitOffset = dx;
  v.panelSet = 1;
  v.dx = dx, v.dy = dy;
  v.pickMarker = true;
  v.grid = grid;
  return Choose(keys, rows, TextsOf(texts), nullptr, mouseOnly, v);
}

int ChooseAndRedraw(const char* keys, const RowPos* rows, const char* const* texts, int dx, int dy, int forceOffset,
                    const RowPos* bottomRight, const RowPos* pageButtons, int mouseOnly) {
  Variant v;
  v.hitOffset = dx;
  v.dx = dx, v.dy = dy;
  v.offsetAllRows = forceOffset != 0;
  v.closeBeforePage = true;
  // Choose uses this pair both for the hit test and for drawing the pressed button, so the two
  // agree.
  v.pageButtons = pageButtons;
  return Choose(keys, rows, TextsOf(texts), bottomRight, mouseOnly, v);
}

int ChooseOption(const char* keys, const RowPos* rows, const char* const* texts, const RowPos* bottomRight,
                 int mouseOnly) {
  return ChooseAndRedraw(keys, rows, texts, 46, 6, 0, bottomRight, nullptr, mouseOnly);
}

int HoverMemberPanel(const char* keys) {
  // Members count from 1 and marker places from 0, so member 5 gets marker 4. Without a mouse mode
  // no panel is found and the marker is hidden.
  const int hovered = FindHoveredMemberPanel(keys, 1);
  if (IsMember(hovered))
    ShowPickMarker(PolygonStyleRed, hovered - 1);
  else
    HidePickMarker();
  return hovered;
}

int ChooseMemberPanel(const char* keys, int excluded) {
  // The marker is set before the exclusion is tested, so an excluded member is still marked while
  // its pick comes back as PickNone. Without a hovered panel the key mapping is not reached, so a
  // key alone picks nothing.
  const int member = HoverMemberPanel(keys);
  if (member == PickNone) return PickNone;
  const int pick = MapKeyToOption(keys, member, 0, 0);
  return pick == excluded ? PickNone : pick;
}
