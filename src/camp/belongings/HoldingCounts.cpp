/*
 * Formats a held count and its capacity as text and shows them on one fixed row, as separate
 * sprites for count, slash, capacity and label. The sprites live in a file-wide array that showing
 * fills on demand and hiding destroys, so showing another kind rewrites and moves the same
 * sprites.
 */
#include "camp/belongings/HoldingCounts.h"

#include <cstdio>
#include <cstring>

#include "engine/display/SpriteHandle.h"
#include "world/items/ItemContainers.h"
#include "world/letters/Letters.h"

namespace {

constexpr int PanelY = 96;
constexpr int CountsLabelX = 688;
constexpr int CountsPriority = 5000;

struct HoldingKind {
  const char* label;
  int capacity;
  int countX, slashX, capacityX;
};
constexpr HoldingKind kKinds[3] = {
    {"所持品の総数", PartyItemCapacity, 800, 825, 840},
    {"預けている総数", StorageCapacity, 820, 845, 860},
    {"手紙の所持数", LetterBoxCapacity, 800, 825, 840},
};

SpriteHandle* g_countSprites[4] = {};

void ShowCountText(SpriteHandle*& s, const char* text, int x) {
  if (s == nullptr) CreateSprite(&s);
  if (s == nullptr) return;
  SetSpriteTextAt(s, 0, text, static_cast<int>(std::strlen(text)), x, PanelY);
  SetSpritePriority(s, CountsPriority);
}

// Any kind but the first two counts letters; ShowHoldingCounts has already turned away values
// outside 0 to 2.
int CountOf(int kind) {
  if (kind == HoldingItems) return BeginPartyItems();
  if (kind == HoldingDeposited) return BeginStoredItems();
  return BeginSentLetters();
}

}  // namespace

void ShowHoldingCounts(int kind) {
  if (kind < 0 || kind > 2) return;
  const HoldingKind& k = kKinds[kind];
  char count[16], capacity[16];
  // The width of 2 pads a single digit on the left, so 5 becomes " 5".
  std::snprintf(count, sizeof count, "%2d", CountOf(kind));
  std::snprintf(capacity, sizeof capacity, "%2d", k.capacity);
  ShowCountText(g_countSprites[0], count, k.countX);
  ShowCountText(g_countSprites[1], "/", k.slashX);
  ShowCountText(g_countSprites[2], capacity, k.capacityX);
  ShowCountText(g_countSprites[3], k.label, CountsLabelX);
}

void HideHoldingCounts() {
  for (SpriteHandle*& s : g_countSprites) DestroySprite(&s);
}
