#pragma once
// The sort view: a scratch table in which a caller ranks up to 3,000 ids by
// one to four unsigned keys. A Prepare call saves the sort under way (if any)
// on a stack of ten levels, so a routine can run its own sort while its
// caller is still filling the view; every sort or pick restores it.

#include <cstdint>

inline constexpr int kSortViewCapacity = 3000;
inline constexpr int kSortSaveLevels = 10;

struct SortEntry {
  std::int16_t id;
  std::uint32_t key[4];
};

struct SortViewState {
  SortEntry entries[kSortViewCapacity];
  int count = -1;  // -1 when no sort is under way
  int savedCounts[kSortSaveLevels];
  SortEntry* savedEntries[kSortSaveLevels];
};

extern SortViewState SortView;

// Each pushes the running sort, sorts the caller's list ascending and sets
// the view's count to its number of entries (at most the view's capacity).
// The caller then fills the first count entries.
int PrepareSortShorts(std::int16_t* list, int capacity);
int PrepareSortInts(int* list, int capacity);
int PrepareSortUnsigned(std::uint32_t* list, int capacity);

// Direction 0 descending, 1 ascending, any other keeps the filled order; key
// count 1 to 3. Writes the view's count ids to `out`, then pops.
void SortShortView(int direction, int keyCount, std::int16_t* out);
void SortUnsignedView(int direction, int keyCount, std::uint32_t* out);

// The id of the greatest entry by keys 1 to keyCount (1 to 4; the first wins
// ties), -1 when there is none; pops.
int PickSortedValue(int keyCount);

// Empties the view and frees every saved level.
void ResetSortView();
