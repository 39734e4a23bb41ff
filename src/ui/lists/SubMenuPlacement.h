#pragma once
// Where a second menu opens beside the chosen row of a list: copies of the
// list's ten row positions with rows 1 to 8 moved right of the row's name.
// A hidden row (-1, -1) stays hidden.

#include "ui/menu/MenuTypes.h"
#include "world/lists/ListEntry.h"

// Rows 1 to 8 whose entry (entries[1] to entries[8]) is not empty move right
// by d + 8 and down by 28: d is the entry's name width plus 94 for kind 1,
// plus 166 for kind 3, plus 0 otherwise; or, when x is not -1, x minus the
// row's own x.
void PlaceSubMenuRows(const RowPos* source, RowPos* out, int kind, const ListEntry* entries, int x);
// Rows 1 to 8 move right by the name width of ids[row - 1] plus 174 and
// down by 28 (kinds 0 and 1: weapon ids, else item ids).
void PlaceSubMenuRowsByValue(const RowPos* source, RowPos* out, int kind, const int* ids);
// Rows 1 to 8 move to x + 8 and down by dy.
void ShiftSubMenuRows(const RowPos* source, RowPos* out, int x, int dy);
