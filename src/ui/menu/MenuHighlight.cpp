/*
 * Draws the hover frame, the chosen-row highlight and the member markings on sprites kept in
 * MenuSprites. Each sprite is made when it is first needed and then reused, so the calls can be
 * repeated every frame. Frame and caption share the hover sprite, and CloseMenuWindow removes them
 * together with the member markings. The chosen-row highlight is separate and stays until
 * HideOptionHighlight.
 */
#include "ui/menu/MenuHighlight.h"

#include "engine/display/SpriteHandle.h"
#include "field/hud/FieldHud.h"
#include "field/route/RouteMarkers.h"
#include "ui/GridCellPicture.h"
#include "ui/MenuInput.h"
#include "ui/common/GridTables.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/PageButtons.h"
#include "ui/menu/RowDrawers.h"

namespace {

bool RowOk(int n, const RowPos* rows) { return rows != nullptr && n >= 0 && n < MenuRowCount && !RowHidden(rows[n]); }

}  // namespace

void PlaceHoverFrame(int n, const RowPos* rows, int forceKeyCell, int mouseOnly) {
  if (!RowOk(n, rows)) return;
  const int mode = GetControlMode();
  int cell;
  // Only the value 1 forces the keyed frame. Otherwise mode 0, and mode 2 for a mouse-only menu,
  // get the plain one.
  if (forceKeyCell == 1)
    cell = HoverFrameCell(n);
  else if (mode == 0 || (mode == 2 && MenuMouseOnly(mouseOnly)))
    cell = MenuCell(HoverCell);
  else
    cell = HoverFrameCell(n);
  PlaceSprite(EnsureMenuSprite(MenuSprites.hover), cell, rows[n].x, rows[n].y, HoverFramePriority);
}

void DrawMenuFrame(int n, const RowPos* rows, int mouseOnly) { PlaceHoverFrame(n, rows, 0, mouseOnly); }

void DrawMenuCaption(int, int x, int y, const char* text) {
  // The hidden position is tested before the offset is added: (-1, -1) would become (45, 5) and
  // pass the same test in DrawMenuCaptionAt.
  if (x == -1 && y == -1) return;
  DrawMenuCaptionAt(x + 46, y + 6, text);
}

void DrawMenuCaptionAt(int x, int y, const char* text) {
  if (x == -1 && y == -1) return;
  SetOrClearSpriteText(EnsureMenuSprite(MenuSprites.hover), HoverFont, text, x, y);
}

void CloseMenuWindow() {
  DestroySprite(&MenuSprites.hover);
  DestroySprite(&MenuSprites.memberKeyHint);
  DestroySprite(&MenuSprites.figure);
  HidePickMarker();
  ApplyPageButtonCells();
}

void ShowOptionHighlight(int n, const RowPos* rows) {
  if (!RowOk(n, rows)) return;
  SpriteHandle* sprite = EnsureMenuSprite(MenuSprites.highlight);
  PlaceSprite(sprite, HighlightFrameCell(n), rows[n].x, rows[n].y, MenuRowPriority);
  // The sprite is reused, so a text set for an earlier row would otherwise stay on it.
  ClearSpriteText(sprite);
}

void ShowOptionHighlightText(int n, const RowPos* rows, const char* const* texts) {
  if (!RowOk(n, rows)) return;
  // This call clears the sprite's text, so the new text has to be set after it. It also makes sure
  // the sprite exists.
  ShowOptionHighlight(n, rows);
  SetOrClearSpriteText(MenuSprites.highlight, MarkedFont, TextsOf(texts).At(n), rows[n].x + 46, rows[n].y + 6);
}

void HideOptionHighlight() { DestroySprite(&MenuSprites.highlight); }

void MarkOptionRow(int n, const RowPos* rows, const RowText* texts) {
  if (!RowOk(n, rows)) return;
  SpriteHandle*& slot = MenuSprites.optionRows[n];
  // Read before EnsureMenuSprite fills the slot. A row that already has a sprite keeps the
  // priority it was drawn with.
  const bool fresh = slot == nullptr;
  SpriteHandle* sprite = EnsureMenuSprite(slot);
  SetSpriteCell(sprite, MenuCell(MarkCell));
  MoveSprite(sprite, rows[n].x, rows[n].y);
  if (fresh) SetSpritePriority(sprite, MenuRowPriority);
  SetOrClearSpriteText(sprite, MarkedFont, TextsOf(texts).At(n), rows[n].x + 46, rows[n].y + 6);
}

SpriteHandle* FormationCellCursor = nullptr;

void ClearFormationCellCursor() { ClearSpriteImage(FormationCellCursor); }

void ShowMemberKeyHint(int n) {
  if (!KeyboardMode(GetControlMode())) return;
  if (n < 1 || n > 5) {
    // Another row is hovered now: the last member's hint must not stay.
    ClearSpriteImage(MenuSprites.memberKeyHint);
    return;
  }
  // The place is the one of set 1 whatever panels the menu uses: member 3 gets (586, 612).
  const RowPos p = MemberKeyHintPos(1, n);
  PlaceSprite(EnsureMenuSprite(MenuSprites.memberKeyHint), HoverFrameCell(n), p.x, p.y, KeyHintPriority);
}

void ShowMemberFigure(int n, const std::uint8_t* grid) {
  if (n < 1 || n > 5 || grid == nullptr) return;
  int cell = -1;
  // The search runs in ascending cell order and stops at the first hit, so a member with bits in
  // cells 70 and 85 is marked at 70.
  for (int i = 0; i < kGridCells && cell < 0; ++i)
    if (grid[i] & (1u << (n - 1))) cell = i;
  if (cell < 0) {
    DestroySprite(&MenuSprites.figure);
    return;
  }
  SpriteHandle* figure = EnsureMenuSprite(MenuSprites.figure);
  ShowFacingSet1(figure, cell);
  SetSpritePriority(figure, FigurePriority);
  // The lift of 96 pixels is relative to where ShowFacingSet1 leaves the sprite, so the position
  // is read only after that call.
  int x = 0, y = 0;
  GetSpritePos(figure, &x, &y);
  MoveSprite(figure, x, y - 96);
}
