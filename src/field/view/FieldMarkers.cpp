// The view's three marker lists: figures standing on map cells (event
// markers, the quest markers), drawn over the layer in the party's depth
// order and gliding with it.

#include <vector>

#include "field/view/FieldLayers.h"
#include "field/view/FieldSprite.h"
#include "field/view/FieldView.h"
#include "ui/pictures/PictureIds.h"

namespace {

constexpr std::uint8_t kMarkerKind = 2;
// Priorities of a marker below the party's row (drawn over the party) and of
// one above it (drawn behind).
constexpr std::uint32_t kBelowFigure = 5000, kBelowShadow = 5001;
constexpr std::uint32_t kAboveFigure = 5002, kAboveShadow = 5003;

// The key is unique within its own list. Place, unit and pose are only stored here; they reach the
// sprites when RefreshMarkers draws the entry.
struct MarkerEntry {
  std::uint8_t kind = kMarkerKind;
  int key = 0;
  FieldSprite figure, shadow;
  int pose = 0;
  int x = 0, y = 0;
  // Borrowed: only the pointer is kept and each draw reads through it, so the unit must outlive
  // the entry or be replaced by SetMarker first.
  const UnitRecord* unit = nullptr;
  std::uint8_t still = 0;
};

std::vector<MarkerEntry> g_lists[MarkerListCount];

std::vector<MarkerEntry>* ListOf(int list) {
  return list >= 0 && list < MarkerListCount ? &g_lists[list] : nullptr;
}

// The returned pointer holds only until the list grows or loses an entry.
MarkerEntry* Find(std::vector<MarkerEntry>& entries, int key) {
  for (MarkerEntry& e : entries)
    if (e.key == key) return &e;
  return nullptr;
}

void FreeEntry(MarkerEntry& e) {
  e.figure.Free();
  e.shadow.Free();
}

void DrawEntry(MarkerEntry& e) {
  // Made at each draw, because a new entry has no sprites yet and FreeMarkerSprites may have taken
  // those of an old one.
  e.figure.Make();
  e.shadow.Make();
  int first = 0;
  int sx = 0, sy = 0, below = 0;
  const int pictureClass = GetPictureClass(e.unit);
  // The order matters: a null unit stops the test before the picture lookup. An entry without a
  // picture or a screen place is hidden but stays in its list.
  if (e.unit == nullptr || GetUnitPictureId(e.unit, &first, 1) == 0 ||
      CellToScreen(pictureClass, e.x, e.y, sx, sy, below) == 0) {
    e.figure.Clear();
    e.shadow.Clear();
    return;
  }
  const int cell = AddPoseOffset(first, e.pose >= 0 && e.pose <= 3 ? e.pose : 3);
  if (e.still == 1)
    StopFigureAnimation(e.figure.handle, cell, e.shadow.handle, pictureClass);
  else
    StartFigureAnimation(e.figure.handle, cell, e.shadow.handle, pictureClass);
  // Added to both sprites so that a marker slides with the layer and does not jump a whole cell
  // ahead of it.
  int dx = 0, dy = 0;
  ViewGlideOffset(dx, dy);
  e.figure.Place(sx + dx, sy + dy, below ? kBelowFigure : kAboveFigure);
  e.shadow.Place(sx + dx, sy + dy, below ? kBelowShadow : kAboveShadow);
}

}  // namespace

// An existing key is updated in place and keeps its sprites; a new key adds an entry. Nothing is
// drawn until RefreshMarkers.
void SetMarker(int list, int key, int x, int y, const UnitRecord* unit, int pose, int still) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  if (entries == nullptr) return;
  MarkerEntry* e = Find(*entries, key);
  if (e == nullptr) {
    entries->emplace_back();
    e = &entries->back();
    e->key = key;
  }
  e->x = x;
  e->y = y;
  e->unit = unit;
  e->pose = pose;
  e->still = static_cast<std::uint8_t>(still != 0 ? 1 : 0);
}

void RemoveMarker(int list, int key) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  if (entries == nullptr) return;
  for (auto it = entries->begin(); it != entries->end(); ++it)
    if (it->key == key) {
      // Freed before the erase, since the entry holds the only way to reach its sprites. One match
      // is enough, as SetMarker never adds a key twice.
      FreeEntry(*it);
      entries->erase(it);
      return;
    }
}

void ClearMarkers(int list) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  if (entries == nullptr) return;
  for (MarkerEntry& e : *entries) FreeEntry(e);
  entries->clear();
}

int MarkerCount(int list) {
  const std::vector<MarkerEntry>* entries = ListOf(list);
  return entries != nullptr ? static_cast<int>(entries->size()) : 0;
}

// Returns 0 and leaves x and y untouched for an unknown list or key.
int MarkerCell(int list, int key, int& x, int& y) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  const MarkerEntry* e = entries != nullptr ? Find(*entries, key) : nullptr;
  if (e == nullptr) return 0;
  x = e->x;
  y = e->y;
  return 1;
}

void RefreshMarkers(int list) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  if (entries == nullptr) return;
  for (MarkerEntry& e : *entries) DrawEntry(e);
}

void FreeMarkerSprites() {
  for (std::vector<MarkerEntry>& entries : g_lists)
    for (MarkerEntry& e : entries) FreeEntry(e);
}

// Unlike ClearMarkers this keeps both entries and sprites, so the next RefreshMarkers brings the
// markers back.
void HideMarkers(int list) {
  std::vector<MarkerEntry>* entries = ListOf(list);
  if (entries == nullptr) return;
  for (MarkerEntry& e : *entries) {
    e.figure.Clear();
    e.shadow.Clear();
  }
}
