/*
 * Holds one menu as rows keyed by digit and turns them into the option strings, positions and
 * texts that the drawing and choose functions take. Add is the way rows enter and keeps one row
 * per key. Each output method rebuilds its own mutable buffer from the rows when it is called, so
 * a caller changes the rows first and then asks for the arrays again. The free functions below
 * build common rows and menus on top of this.
 */
#include "ui/menu/MenuTable.h"

#include <cstring>

#include "ui/menu/MenuLayout.h"

MenuTable::MenuTable(std::initializer_list<MenuRow> rows) {
  for (const MenuRow& row : rows) Add(row);
}

MenuTable& MenuTable::Add(MenuRow row) {
  // A key outside 0 to 9 is dropped, because the output methods index their ten-entry arrays by
  // the key.
  if (row.key < 0 || row.key >= MenuRowCount) return *this;
  if (MenuRow* same = Row(row.key)) *same = std::move(row);
  else if (count_ < MenuRowCount) rows_[count_++] = std::move(row);
  return *this;
}

MenuRow* MenuTable::Row(int key) {
  for (int i = 0; i < count_; ++i)
    if (rows_[i].key == key) return &rows_[i];
  return nullptr;
}

const MenuRow* MenuTable::Row(int key) const {
  for (int i = 0; i < count_; ++i)
    if (rows_[i].key == key) return &rows_[i];
  return nullptr;
}

void MenuTable::SetShown(int key, bool shown) {
  if (MenuRow* row = Row(key)) row->shown = shown;
}

void MenuTable::SetOffered(int key, bool offered) {
  if (MenuRow* row = Row(key)) row->offered = offered;
}

void MenuTable::SetText(int key, const char* text) {
  if (MenuRow* row = Row(key)) row->text = text != nullptr ? text : "";
}

void MenuTable::SetPos(int key, RowPos pos) {
  if (MenuRow* row = Row(key)) row->pos = pos;
}

const char* MenuTable::KeysWhere(char* out, bool offered, bool notOffered) const {
  out[0] = '\0';
  for (int i = 0; i < count_; ++i) {
    const MenuRow& row = rows_[i];
    // The row's own offered state selects which flag counts: Keys passes (true, false) and so
    // takes offered rows only, while Shown passes true for both.
    if (row.shown && (row.offered ? offered : notOffered)) KeyStringAdd(out, row.key, KeyStringCapacity);
  }
  return out;
}

const char* MenuTable::Shown() const { return KeysWhere(shown_, true, true); }
const char* MenuTable::Keys() const { return KeysWhere(keys_, true, false); }
const char* MenuTable::Disabled() const { return KeysWhere(disabled_, false, true); }

const RowPos* MenuTable::Positions() const {
  // Digits without a row need this reset, since the loop below writes only the digits that have
  // one.
  for (RowPos& p : positions_) p = {-1, -1};
  for (int i = 0; i < count_; ++i) positions_[rows_[i].key] = rows_[i].pos;
  return positions_;
}

const RowPos* MenuTable::Corners() const {
  for (RowPos& p : corners_) p = {-1, -1};
  for (int i = 0; i < count_; ++i) corners_[rows_[i].key] = rows_[i].corner;
  return corners_;
}

const char* const* MenuTable::Texts() const {
  for (const char*& t : texts_) t = "";
  // These point into the rows' own strings, so call Texts again after changing a text.
  for (int i = 0; i < count_; ++i) texts_[rows_[i].key] = rows_[i].text.c_str();
  return texts_;
}

const RowText* MenuTable::FixedTexts() const {
  // strncpy adds no zero when it cuts a text. It writes at most 18 bytes here, so the zeroed 19th
  // byte ends the entry.
  std::memset(fixed_, 0, sizeof fixed_);
  for (int i = 0; i < count_; ++i) std::strncpy(fixed_[rows_[i].key], rows_[i].text.c_str(), RowTextSize - 1);
  return fixed_;
}

int MenuTable::Starts(int key) const {
  const MenuRow* row = Row(key);
  return row != nullptr ? row->starts : StartsNothing;
}

RowPos MenuColumnRow(int key, int x, int top) {
  if (key == 0) return {x, top - MenuRowStep};
  if (key == 9) return {x, ListBackY};
  // With top 122, row 1 is at 122 and row 8 at 122 + 32 * 7 = 346.
  return {x, top + MenuRowStep * (key - 1)};
}

MenuTable YesNoMenu(int y) {
  return MenuTable{{.key = 1, .pos = {AnswerYesX, y}, .text = "はい"}, {.key = 2, .pos = {AnswerNoX, y}, .text = "いいえ"}};
}

MenuRow ColumnRow(int key, std::string text, int x, int top) {
  return MenuRow{.key = key, .pos = MenuColumnRow(key, x, top), .text = std::move(text)};
}

MenuRow Starting(MenuRow row, int what) {
  row.starts = what;
  return row;
}
