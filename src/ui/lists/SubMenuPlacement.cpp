/*
 * Copies the row positions first and then moves only rows 1 to 8 of the copy, so rows 0 and 9 keep
 * their places.
 */
#include "ui/lists/SubMenuPlacement.h"

#include "ui/lists/ListRows.h"

namespace {

void Copy(const RowPos* source, RowPos* out) {
  for (int n = 0; n < MenuRowCount; ++n) out[n] = source[n];
}

// An offset added to (-1, -1) would give a real place, and the row would no longer count as
// hidden.
void Move(RowPos& row, int dx, int dy) {
  if (RowHidden(row)) return;
  row.x += dx;
  row.y += dy;
}

}  // namespace

void PlaceSubMenuRows(const RowPos* source, RowPos* out, int kind, const ListEntry* entries, int x) {
  if (source == nullptr || out == nullptr) return;
  Copy(source, out);
  if (entries == nullptr) return;
  for (int n = 1; n <= ListPageRows; ++n) {
    const ListEntry& e = entries[n];
    if (IsEmptyEntry(e)) continue;
    int d = 0;
    // With x given the row's own x cancels out: source x 56 and x 200 give d 144, and 56 + 144 + 8
    // ends at 208.
    if (x != -1) d = x - source[n].x;
    else d = ListEntryNameWidth(e.kind, e.id) + (kind == 1 ? 94 : (kind == 3 ? 166 : 0));
    Move(out[n], d + 8, 28);
  }
}

void PlaceSubMenuRowsByValue(const RowPos* source, RowPos* out, int kind, const int* ids) {
  if (source == nullptr || out == nullptr) return;
  Copy(source, out);
  for (int n = 1; n <= ListPageRows; ++n) {
    // ids starts with row 1's value, while entries above is indexed by the row number itself.
    const int id = ids != nullptr ? ids[n - 1] : -1;
    const int width = ListEntryNameWidth(kind == 0 || kind == 1 ? EntryKindWeapon : EntryKindItem, id);
    Move(out[n], width + 174, 28);
  }
}

void ShiftSubMenuRows(const RowPos* source, RowPos* out, int x, int dy) {
  if (source == nullptr || out == nullptr) return;
  Copy(source, out);
  for (int n = 1; n <= ListPageRows; ++n) {
    if (RowHidden(out[n])) continue;
    out[n].x = x + 8;
    out[n].y += dy;
  }
}
