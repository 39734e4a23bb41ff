/*
 * Keeps the look of the page buttons in PageButtonCells, apart from the sprites. Hovering or a
 * wheel turn puts a pressed cell there, TickPageButtons later restores the normal pair, and
 * ApplyPageButtonCells copies the state to the sprites. A change of state therefore shows on the
 * buttons only after the apply call.
 */
#include "ui/menu/PageButtons.h"

#include "edition/Edition.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"

PageButtonCellState PageButtonCells = {PreviousPageCell, NextPageCell, 0};

void ShowPageButtonHover(int hovered, const RowPos* positions) {
  // The pair is next first, then previous, so index 0 belongs to "+".
  const RowPos* buttons = positions != nullptr ? positions : DefaultPageButtons;
  SpriteHandle* hover = EnsureMenuSprite(MenuSprites.hover);
  // The hover sprite may still hold the text of a row hovered before.
  ClearSpriteText(hover);
  if (hovered == PickNextPage)
    PlaceSprite(hover, MenuCell(NextPagePressedCell), buttons[0].x, buttons[0].y, MenuRowPriority);
  else if (hovered == PickPreviousPage)
    PlaceSprite(hover, MenuCell(PreviousPagePressedCell), buttons[1].x, buttons[1].y, MenuRowPriority);

  // The deluxe edition also shows the press of a wheel turn.
  const bool wheelDown = IsDeluxe && IsWheelDown();
  const bool wheelUp = IsDeluxe && IsWheelUp();
  // A wheel turn down counts before a hovered previous button. Each branch sets both cells, so the
  // two are not left pressed together.
  if (wheelDown || hovered == PickNextPage)
    PageButtonCells.previous = PreviousPageCell, PageButtonCells.next = NextPagePressedCell;
  else if (wheelUp || hovered == PickPreviousPage)
    PageButtonCells.previous = PreviousPagePressedCell, PageButtonCells.next = NextPageCell;

  // Only the pressed look shows over the hovered button.
  if (hovered == PickNextPage) ClearSpriteImage(MenuSprites.nextPage);
  if (hovered == PickPreviousPage) ClearSpriteImage(MenuSprites.previousPage);
}

void TickPageButtons() {
  // From 0 the fifth call resets the cells. The counter is not restarted by a hover, so from 3 the
  // second call already does it.
  if (++PageButtonCells.counter % 6 != 5) return;
  PageButtonCells = {PreviousPageCell, NextPageCell, 0};
}

void ApplyPageButtonCells() {
  // A menu without pages has no button sprites, and none are made here.
  if (MenuSprites.previousPage != nullptr) SetSpriteCell(MenuSprites.previousPage, MenuCell(PageButtonCells.previous));
  if (MenuSprites.nextPage != nullptr) SetSpriteCell(MenuSprites.nextPage, MenuCell(PageButtonCells.next));
}
