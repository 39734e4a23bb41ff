#pragma once
// The hover highlight, the chosen-row highlight and the member markings of
// menus.

#include <cstdint>

#include "ui/menu/MenuTypes.h"

// The hover frame on row n (priority 999): the row's keyed frame when
// forceKeyCell is 1 or in the keyboard modes (not for a mouse-only menu in
// mode 2), else the plain hover frame. Nothing for a hidden row.
void PlaceHoverFrame(int n, const RowPos* rows, int forceKeyCell, int mouseOnly = 0);
void DrawMenuFrame(int n, const RowPos* rows, int mouseOnly = 0);
// The hovered row's text on the hover sprite in the hover font: at the row
// position (x, y) + (46, 6), or at (x, y). Nothing for (-1, -1).
void DrawMenuCaption(int n, int x, int y, const char* text);
void DrawMenuCaptionAt(int x, int y, const char* text);
// Removes the hover highlight: the hover sprite, the member key hint, the
// figure and the pick marker; the page buttons get their current cells.
void CloseMenuWindow();

// The chosen-row highlight on option row n (priority 5000); with the row's
// text in the marked font.
void ShowOptionHighlight(int n, const RowPos* rows);
void ShowOptionHighlightText(int n, const RowPos* rows, const char* const* texts);
void HideOptionHighlight();
// Gives option row n itself the marked cell and its text the marked font.
void MarkOptionRow(int n, const RowPos* rows, const RowText* texts);

// Keyboard modes: the key hint of member n (1 to 5) under its panel of set 1;
// any other n drops the hint's image.
void ShowMemberKeyHint(int n);
// Marks the first cell of the 16 x 16 formation grid (bit n - 1 of a cell's
// byte: member n stands there) with the cursor picture, 96 pixels up. A
// member in no cell is not marked.
void ShowMemberFigure(int n, const std::uint8_t* grid);

struct SpriteHandle;
// The formation screen's cell cursor; a member hovered on the formation grid
// takes its place, so its image is dropped.
extern SpriteHandle* FormationCellCursor;
void ClearFormationCellCursor();
