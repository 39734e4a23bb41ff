#pragma once
// What every menu function is given: the option string, the row layout and
// the row texts.
//
// Edition note: the deluxe edition's mouseOnly argument (in the keyboard and
// mouse mode only a click confirms a hovered row) and its pair of page-button
// positions do not exist in the standard edition. Both editions keep one set
// of signatures, with those as trailing defaulted parameters; the standard
// edition reads mouseOnly as 0 (see MenuMouseOnly). A given pair of button
// positions is honoured in both editions: the standard edition's own
// alternative button places are passed that way.

inline constexpr int MenuRowCount = 10;

// The top-left corner of a row's 28 x 28 frame; (-1, -1) is a row not shown.
// Also used for the optional bottom-right corners of rows 1 to 8 and for the
// page-button pair (next first, then previous).
struct RowPos {
  int x, y;
};
inline bool RowHidden(const RowPos& p) { return p.x == -1 && p.y == -1; }

// Row texts of the fixed form: 18 text bytes and a zero.
inline constexpr int RowTextSize = 19;
using RowText = char[RowTextSize];

// The ten row texts in either form (fixed entries or pointers); missing
// texts read as "".
struct RowTexts {
  const RowText* fixed = nullptr;
  const char* const* pointers = nullptr;
  const char* At(int n) const;
  int Length(int n) const;  // bytes
};
inline RowTexts TextsOf(const RowText* fixed) { return RowTexts{fixed, nullptr}; }
inline RowTexts TextsOf(const char* const* pointers) { return RowTexts{nullptr, pointers}; }

// 1 when option n (0-9; 251 "+", 253 "-") is in the option string.
int HasOption(const char* keys, int n);
// The option string character of a hover value: 0-9 the row digit, 18 "+",
// 19 "-"; 0 for anything else.
char HoverChar(int hovered);
// 1 when the hover value's character is in the option string.
int HasHoverOption(const char* keys, int hovered);

inline constexpr int NextPageOption = 251;      // "+"
inline constexpr int PreviousPageOption = 253;  // "-"
inline constexpr int PickNextPage = 18;
inline constexpr int PickPreviousPage = 19;
inline constexpr int PickNone = 255;
inline constexpr int PickDoubleClick = 64;      // + row 1 to 8

// Modes 1 and 2 read the keys, modes 0 and 2 the mouse.
inline bool KeyboardMode(int mode) { return mode == 1 || mode == 2; }
inline bool MouseMode(int mode) { return mode == 0 || mode == 2; }
// The mouseOnly argument as the edition reads it.
int MenuMouseOnly(int mouseOnly);
