#pragma once
// Option strings: one character per menu option ("0" to "9" the rows, "+"
// the next page, "-" the previous page) in a zero-terminated buffer of
// KeyStringCapacity bytes. Option n is the character n + 48 (mod 256).

inline constexpr int KeyStringCapacity = 13;
inline constexpr int KeyStringMaxLength = KeyStringCapacity - 1;

// 1 when option n was appended; 0 when it is present already or the string
// is full (12 options, or no room left in `capacity`).
int KeyStringAdd(char* string, int n, int capacity);
// Removes option n and closes the gap; returns the index it had, -1 when it
// was absent (the string is then unchanged).
int KeyStringRemove(char* string, int n, int capacity);
// The characters of a that are in b (operation '=') or not in b ('!'), in
// a's order, in a shared buffer that the next call overwrites.
const char* KeyStringFilter(const char* a, const char* b, char operation);
