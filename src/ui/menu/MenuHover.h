#pragma once
// The hover search of menus: which option the held key or the mouse points
// at this frame, without drawing anything. Returns the row 0 to 9, 18 the
// next-page button, 19 the previous-page button, a party member 1 to 5 (its
// panel), or 255.
//
// In the keyboard modes a digit key highlights its row while it is held and
// MapKeyToOption picks it on release. The mouse hits a row from its frame to
// the end of its text (8 pixels a byte, plus the text offset and 8), 28
// high, or up to the given bottom-right corner (rows 1 to 8); hidden rows are
// never hit. A wheel turn down stands for "+", up for "-".

#include "ui/menu/MenuTypes.h"

// Whether (x, y) lies in the rectangle, right and bottom edges outside.
inline bool PointInRect(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// panelSet: 0 none, 1 or 2 the party panels of that set ("1" to "5").
// bottomRight: null or ten corners; pageButtons: null (the default places)
// or the pair next, previous. A mouse-only menu has no hover in mode 1.
int FindHoveredOption(const char* keys, const RowPos* rows, const RowText* texts, int textOffset, int panelSet,
                      const RowPos* bottomRight, const RowPos* pageButtons = nullptr, int mouseOnly = 0);
int FindHoveredOptionPtrs(const char* keys, const RowPos* rows, const char* const* texts, int textOffset,
                          int panelSet, const RowPos* bottomRight, const RowPos* pageButtons = nullptr,
                          int mouseOnly = 0);
// The party panel of the set under the mouse (modes 0 and 2; 255 otherwise).
int FindHoveredMemberPanel(const char* keys, int panelSet);

// The shared search behind both text forms.
int FindHoveredRow(const char* keys, const RowPos* rows, const RowTexts& texts, int textOffset, int panelSet,
                   const RowPos* bottomRight, const RowPos* pageButtons, int mouseOnly);

// This frame's pick: the row 0 to 9 (9 also for a right click when "9" is
// in keys), 18 next page, 19 previous page, 64 + n a double click on row n
// (1 to 8, with allowDoubleClick), 255 nothing. A pick plays the choice
// sound, except a right-click cancel and a double click.
int MapKeyToOption(const char* keys, int hovered, int allowDoubleClick, int mouseOnly = 0);
