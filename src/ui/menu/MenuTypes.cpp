/*
 * Reads row texts and option strings for the menu code. Texts come through one accessor whichever
 * form they were given in, and hover values are turned into option characters before the string is
 * searched.
 */
#include "ui/menu/MenuTypes.h"

#include <cstring>

#include "edition/Edition.h"
#include "ui/common/KeyString.h"

const char* RowTexts::At(int n) const {
  if (n < 0 || n >= MenuRowCount) return "";
  if (fixed != nullptr) return fixed[n];
  if (pointers != nullptr && pointers[n] != nullptr) return pointers[n];
  return "";
}

int RowTexts::Length(int n) const {
  // The count stops at the entry's size, so a fixed text that fills it without a zero is not read
  // past its end.
  if (fixed != nullptr && n >= 0 && n < MenuRowCount) return static_cast<int>(strnlen(fixed[n], RowTextSize));
  return static_cast<int>(std::strlen(At(n)));
}

int HasOption(const char* keys, int n) {
  if (keys == nullptr) return 0;
  // The sum wraps at a byte: 251 + 48 = 299 becomes 43, "+", and 253 + 48 = 301 becomes 45, "-".
  const char c = static_cast<char>((n + 48) & 0xff);
  return std::memchr(keys, c, strnlen(keys, KeyStringCapacity)) != nullptr ? 1 : 0;
}

char HoverChar(int hovered) {
  if (hovered >= 0 && hovered <= 9) return static_cast<char>('0' + hovered);
  if (hovered == PickNextPage) return '+';
  if (hovered == PickPreviousPage) return '-';
  return 0;
}

int HasHoverOption(const char* keys, int hovered) {
  const char c = HoverChar(hovered);
  // Taking 48 off undoes what HasOption adds: "+" is 43, passed as -5, and becomes 43 again.
  return c != 0 && HasOption(keys, static_cast<unsigned char>(c) - 48) ? 1 : 0;
}

int MenuMouseOnly(int mouseOnly) { return IsDeluxe ? mouseOnly : 0; }
