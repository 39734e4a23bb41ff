#pragma once
// A menu as one table of rows. Each row names its key digit, where its frame
// stands, its text, whether it is drawn, whether it can be picked, and what
// picking it starts. The row-drawing and choose functions keep their option
// strings, ten positions and ten texts: the table hands them those, so a
// menu is written once instead of as parallel arrays indexed by the digit.
//
// The option strings list the rows in the order they were added. A digit
// without a row is at (-1, -1) with the text "".

#include <initializer_list>
#include <string>

#include "ui/common/KeyString.h"
#include "ui/menu/MenuTypes.h"

// A row's `starts` when picking it starts nothing of its own: the code
// that runs the menu handles the row itself.
inline constexpr int StartsNothing = -1;

struct MenuRow {
  int key = 0;  // 0-9
  RowPos pos{-1, -1};
  std::string text = "";
  bool shown = true;    // drawn
  bool offered = true;  // can be picked; a row shown and not offered is drawn without a frame
  // What picking the row starts, in its menu's own terms: the screen, the
  // action or the state that the code running the menu goes on to. Every
  // menu says it here, and reads it back with MenuTable::Starts.
  int starts = StartsNothing;
  // The bottom-right corner of the row's hit area, for the menus whose rows
  // 1 to 8 are hit over an area of their own; (-1, -1) none.
  RowPos corner{-1, -1};
};

class MenuTable {
 public:
  MenuTable() = default;
  MenuTable(std::initializer_list<MenuRow> rows);

  // Adds a row, or replaces the row of its key in its place.
  MenuTable& Add(MenuRow row);
  // The row of a key; null when the key has none.
  MenuRow* Row(int key);
  const MenuRow* Row(int key) const;
  // These do nothing for a key without a row.
  void SetShown(int key, bool shown);
  void SetOffered(int key, bool offered);
  void SetText(int key, const char* text);
  void SetPos(int key, RowPos pos);

  // What the drawing and choose functions read. Each pointer stays valid as
  // long as the table and shows its rows as they stand at the call.
  const char* Shown() const;     // the keys of the rows drawn
  const char* Keys() const;      // the keys of the rows drawn and offered
  const char* Disabled() const;  // the keys of the rows drawn and not offered
  const RowPos* Positions() const;
  const char* const* Texts() const;
  const RowText* FixedTexts() const;  // the texts cut to RowTextSize - 1 bytes
  const RowPos* Corners() const;
  // What the row of `key` starts; StartsNothing without a row.
  int Starts(int key) const;

 private:
  const char* KeysWhere(char* out, bool offered, bool notOffered) const;

  MenuRow rows_[MenuRowCount];
  int count_ = 0;
  mutable char shown_[KeyStringCapacity] = {};
  mutable char keys_[KeyStringCapacity] = {};
  mutable char disabled_[KeyStringCapacity] = {};
  mutable RowPos positions_[MenuRowCount] = {};
  mutable RowPos corners_[MenuRowCount] = {};
  mutable const char* texts_[MenuRowCount] = {};
  mutable RowText fixed_[MenuRowCount] = {};
};

// Rows of a menu beside a screen's own content: row n (1-8) at
// (x, top + 32 (n - 1)), row 0 at (x, top - 32) and row 9 at (x, 410).
RowPos MenuColumnRow(int key, int x, int top);
// Row `key` of such a column, shown and offered.
MenuRow ColumnRow(int key, std::string text, int x = 450, int top = 122);
// The row, picking it starting `what`.
MenuRow Starting(MenuRow row, int what);

// A yes-or-no question's answers side by side at height y: 1 "はい" at
// AnswerYesX, 2 "いいえ" at AnswerNoX.
MenuTable YesNoMenu(int y);
