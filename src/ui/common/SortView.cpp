/*
 * Ranks ids by unsigned keys in one global scratch table, with nested sorts kept on a stack of
 * heap copies. A Prepare call pushes the running view and sets the new count, the caller then
 * fills the entries, and a sort or pick reads them out and pops the earlier view back. Each
 * Prepare therefore needs one finishing call, or the outer sort is not restored.
 */
#include "ui/common/SortView.h"

#include <algorithm>
#include <new>
#include <utility>

#include "ui/common/IdList.h"

SortViewState SortView = [] {
  SortViewState s{};
  s.count = -1;
  // Counts of -1 make savedCounts an empty id list, which is how the stack depth is read.
  for (int i = 0; i < kSortSaveLevels; ++i) {
    s.savedCounts[i] = -1;
    s.savedEntries[i] = nullptr;
  }
  return s;
}();

namespace {

void PushSortView() {
  SortViewState& v = SortView;
  if (v.count == -1) return;
  // The index of the appended count is also the level's index in savedEntries.
  const int level = AppendToIdList(v.savedCounts, v.count, kSortSaveLevels);
  if (level == kIdListFull) return;  // an eleventh save is refused
  SortEntry* copy = new (std::nothrow) SortEntry[v.count > 0 ? v.count : 1];
  if (copy == nullptr) {
    // Without a copy the count is withdrawn too, so that a counted level has entries to restore.
    v.savedCounts[level] = -1;
    return;
  }
  std::copy(v.entries, v.entries + v.count, copy);
  v.savedEntries[level] = copy;
}

void PopSortView() {
  SortViewState& v = SortView;
  const int level = CountIdList(v.savedCounts, kSortSaveLevels) - 1;
  if (level < 0) {
    v.count = -1;
    return;
  }
  v.count = v.savedCounts[level];
  std::copy(v.savedEntries[level], v.savedEntries[level] + v.count, v.entries);
  delete[] v.savedEntries[level];
  v.savedEntries[level] = nullptr;
  v.savedCounts[level] = -1;
}

int SetCount(int n) {
  SortView.count = std::min(n, kSortViewCapacity);
  return SortView.count;
}

// True when b must come before a on `key` in `direction`.
bool Before(const SortEntry& a, const SortEntry& b, int key, int direction) {
  return direction == 0 ? b.key[key] > a.key[key] : b.key[key] < a.key[key];
}

bool SameKeys(const SortEntry& a, const SortEntry& b, int keys) {
  for (int k = 0; k < keys; ++k)
    if (a.key[k] != b.key[k]) return false;
  return true;
}

// Exchange sort on key 1, then passes over the pairs that tied on the keys
// before, as many as the key count asks for. Later passes run only when the
// one before met a tie: the order of equal entries depends on it.
void SortEntries(int direction, int keyCount) {
  if (direction != 0 && direction != 1) return;
  SortEntry* e = SortView.entries;
  const int n = std::max(SortView.count, 0);
  for (int pass = 0; pass < keyCount; ++pass) {
    bool tie = false;
    for (int i = 0; i + 1 < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        // Pass 0 compares no earlier keys and so takes all pairs; pass 1 swaps only entries equal
        // on key 0, which leaves the order of the first pass intact.
        if (!SameKeys(e[i], e[j], pass)) continue;
        if (e[i].key[pass] == e[j].key[pass]) tie = true;
        else if (Before(e[i], e[j], pass, direction)) std::swap(e[i], e[j]);
      }
    if (!tie) break;
  }
}

// Ids go out sign-extended, so -1 stays -1 in a 32-bit list.
template <typename T>
void SortAndWrite(int direction, int keyCount, T* out) {
  if (keyCount >= 1 && keyCount <= 3) {
    SortEntries(direction, keyCount);
    for (int i = 0; i < SortView.count; ++i)
      out[i] = static_cast<T>(static_cast<std::int32_t>(SortView.entries[i].id));
  }
  // Popping also happens for a refused key count, so the outer sort comes back regardless.
  PopSortView();
}

}  // namespace

int PrepareSortShorts(std::int16_t* list, int capacity) {
  PushSortView();
  return SetCount(SortShortList(list, capacity));
}

int PrepareSortInts(int* list, int capacity) {
  PushSortView();
  return SetCount(SortIntList(list, capacity));
}

int PrepareSortUnsigned(std::uint32_t* list, int capacity) {
  PushSortView();
  return SetCount(SortUnsignedList(list, capacity));
}

void SortShortView(int direction, int keyCount, std::int16_t* out) { SortAndWrite(direction, keyCount, out); }

void SortUnsignedView(int direction, int keyCount, std::uint32_t* out) {
  SortAndWrite(direction, keyCount, out);
}

int PickSortedValue(int keyCount) {
  int id = -1;
  if (keyCount >= 1 && keyCount <= 4) {
    const SortEntry* best = nullptr;
    for (int i = 0; i < SortView.count; ++i) {
      const SortEntry& e = SortView.entries[i];
      if (best == nullptr) {
        best = &e;
        continue;
      }
      // The first differing key decides: {5, 2} beats {5, 1} on the second key, and full equality
      // leaves the earlier entry in place.
      for (int k = 0; k < keyCount; ++k) {
        if (e.key[k] == best->key[k]) continue;
        if (e.key[k] > best->key[k]) best = &e;
        break;
      }
    }
    if (best != nullptr) id = best->id;
  }
  // best points into the table that this overwrites, so the id is taken out first.
  PopSortView();
  return id;
}

void ResetSortView() {
  while (CountIdList(SortView.savedCounts, kSortSaveLevels) > 0) PopSortView();
  SortView.count = -1;
}
