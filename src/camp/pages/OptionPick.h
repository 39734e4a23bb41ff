#pragma once
// A menu of option rows of the camp's screens: the rows of `shown` are
// drawn (those not in `keys` without a frame), the player picks one of
// `keys` by its key or a click, and the rows are removed again.

struct RowPos;
class MenuTable;

// Returns the digit picked (0-9), or 18 / 19 for the page options.
int PickOption(const char* shown, const char* keys, const RowPos* rows, const char* const* texts);
// The rows the table shows and offers.
int PickOption(const MenuTable& menu);
