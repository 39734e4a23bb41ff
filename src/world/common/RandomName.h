#pragma once
// Random katakana names for characters the game makes up.

#include <cstdint>

// Writes n two-byte Shift-JIS characters to buffer (no terminator: the
// caller's buffer is zeroed and large enough). Style 1 gives softer names;
// any other style counts as 0. Draws from the game's generator.
void RandomName(char* buffer, int style, int n);
