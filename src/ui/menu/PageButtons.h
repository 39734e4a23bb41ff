#pragma once
// The pressed look of the page buttons. The list drawers make the buttons
// (MenuSprites.previousPage and nextPage); while one is hovered the hover
// sprite shows it pressed, and the button keeps the pressed cell for up to
// five frames after the hover has left.

#include "ui/menu/MenuTypes.h"

// Deluxe cell ids of the two buttons and the frame counter that returns
// them to normal. Kept between menus; starts as (2900, 2901, 0).
struct PageButtonCellState {
  int previous;
  int next;
  int counter;
};
extern PageButtonCellState PageButtonCells;

// hovered 18 (next) or 19 (previous); positions: the pair next, previous,
// or null for the default places.
void ShowPageButtonHover(int hovered, const RowPos* positions = nullptr);
// Once a frame while no page button is hovered.
void TickPageButtons();
// Gives the existing button sprites the cells of PageButtonCells.
void ApplyPageButtonCells();
