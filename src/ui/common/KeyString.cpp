/*
 * Edits short strings in which each character stands for one menu option, and intersects or
 * subtracts two of them. Add and remove share the bounded Length and IndexOf helpers and change
 * the caller's buffer; the filter leaves its inputs alone and answers from a static buffer.
 */
#include "ui/common/KeyString.h"

#include <algorithm>
#include <iterator>

namespace {

// Option 0 gives '0', -5 gives '+' and -3 gives '-'.
char OptionChar(int n) { return static_cast<char>(static_cast<unsigned char>(n + 48)); }

int Length(const char* s, int capacity) {
  int n = 0;
  while (n < capacity && s[n] != '\0') ++n;
  return n;
}

int IndexOf(const char* s, int length, char c) {
  for (int i = 0; i < length; ++i)
    if (s[i] == c) return i;
  return -1;
}

}  // namespace

int KeyStringAdd(char* string, int n, int capacity) {
  const int length = Length(string, capacity);
  const char c = OptionChar(n);
  if (c == '\0' || IndexOf(string, length, c) >= 0) return 0;
  // capacity - 1 leaves a byte for the closing zero.
  if (length >= std::min(capacity - 1, KeyStringMaxLength)) return 0;
  string[length] = c;
  string[length + 1] = '\0';
  return 1;
}

int KeyStringRemove(char* string, int n, int capacity) {
  const int length = Length(string, capacity);
  const int at = IndexOf(string, length, OptionChar(n));
  if (at < 0) return -1;
  for (int i = at; i + 1 < capacity; ++i) string[i] = string[i + 1];
  string[capacity - 1] = '\0';
  return at;
}

const char* KeyStringFilter(const char* a, const char* b, char operation) {
  static char result[KeyStringCapacity];
  std::fill(std::begin(result), std::end(result), '\0');
  if (a == nullptr || (operation != '=' && operation != '!')) return result;
  // Reading at most 12 characters of a keeps the last of the 13 result bytes zero.
  const int lengthA = Length(a, KeyStringMaxLength);
  const int lengthB = b != nullptr ? Length(b, KeyStringMaxLength) : 0;
  int out = 0;
  for (int i = 0; i < lengthA; ++i) {
    const bool inB = IndexOf(b, lengthB, a[i]) >= 0;
    if (inB == (operation == '=')) result[out++] = a[i];
  }
  return result;
}
