#pragma once
// The sprite cells and bitmap names compiled into the program. Both tables
// are generated at build time from the cell manifest under
// tools/sample-data/, the same source the sample bitmaps are drawn from.

#include <cstdint>

struct CellRecord {
  std::int32_t bitmap;                    // index into BitmapNames
  std::int32_t left, top, right, bottom;  // source rectangle; right and bottom exclusive
  std::int32_t keyed;                     // 1: drawn with a source colour key
  std::int32_t keyX, keyY;                // key pixel used when cells are combined
};
static_assert(sizeof(CellRecord) == 32);

// CellCount and BitmapCount entries (edition/Edition.h).
extern const CellRecord CellTable[];
extern const char* const BitmapNames[];
// The folder every bitmap path lies in.
inline constexpr const char* BitmapFolder = ".\\GRAPHIC\\";

// Cell ids written in the game's code are deluxe ids. Returns the edition's
// own id of such a cell, or -1 for a cell the edition does not have.
int EditionCell(int deluxeId);
