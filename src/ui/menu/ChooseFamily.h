#pragma once
// The choose family: once a frame, before MapKeyToOption, each member finds
// the hovered option and draws the hover highlight. Nothing hovered closes
// the highlight; a hovered page button shows it pressed; a hovered row gets
// the hover frame and its text in the hover font. Each returns the hovered
// option (0 to 9, 18, 19, a member 1 to 5, or 255). In the keyboard and
// mouse mode a mouse-only menu reports a hovered row only in a frame with a
// click (or a double click).
//
// Members with party panels show the status display's pick marker over the
// hovered member's panel (1 to 5) and hide it otherwise.

#include <cstdint>

#include "ui/menu/MenuTypes.h"

// Texts at + (46, 6).
int ChooseFromMenu(const char* keys, const RowPos* rows, const RowText* texts, const RowPos* bottomRight,
                   int mouseOnly = 0);
// Party panels of set 1; texts of rows 1 to 8 at + (dx, dy); the member's
// key hint. In mode 1 a row that stands on its member's key hint gets no
// hover frame (the hint shows instead).
int ChooseWithMemberPanels(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy,
                           const RowPos* bottomRight, int mouseOnly = 0);
int ChooseFromMenuDefault(const char* keys, const RowPos* rows, const RowText* texts, const RowPos* bottomRight,
                          int mouseOnly = 0);
// Party panels of set 2; in mode 1 a row on its member's key hint of set 2
// gets neither hover frame nor hover text.
int ChooseMemberOption(const char* keys, const RowPos* rows, const RowText* texts, int mouseOnly = 0);
// Panels of set 1, then the members standing on the formation grid (256
// bytes, 16 x 16; bit m - 1 of a cell: member m stands there), hit in its
// middle 8 x 8 cells. A hovered member is also marked on the grid.
int ChooseOnLayoutGrid(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy,
                       const std::uint8_t* grid, int mouseOnly = 0);
// Texts of rows 1 to 8 at + (dx, dy), rows 0 and 9 too with forceOffset.
// pageButtons: null for the default places.
int ChooseAndRedraw(const char* keys, const RowPos* rows, const char* const* texts, int dx, int dy, int forceOffset,
                    const RowPos* bottomRight, const RowPos* pageButtons = nullptr, int mouseOnly = 0);
int ChooseOption(const char* keys, const RowPos* rows, const char* const* texts, const RowPos* bottomRight,
                 int mouseOnly = 0);
// Only the party panel of set 1 under the mouse, with the pick marker.
int HoverMemberPanel(const char* keys);
// The pick of a party panel (1 to 5) unless it is `excluded`, else 255.
int ChooseMemberPanel(const char* keys, int excluded);
