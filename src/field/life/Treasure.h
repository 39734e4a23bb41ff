#pragma once
// Treasure, gold and level-up: the gold of a chest, the treasure at a cell,
// the tasks that hand items to the party in the item-get window, the gold
// announcement and the level-up announcement.

#include <cstdint>
#include "world/state/PartyExp.h"

// The bag: 99 places; a pick-up keeps one free, so the tidy screen comes
// above 98 and a full bag never refuses an item.
inline constexpr int BagPlaces = 99;
inline constexpr int BagPickUpLimit = BagPlaces - 1;

inline constexpr std::int32_t PartyGoldCeiling = 0x7fffffff;
// Item rows with a rule of their own.
inline constexpr int ItemRowRope = 256;        // a fall down a found pit hurts nobody
inline constexpr int ItemRowCaptured = 262;    // carried by monster kind 44
inline constexpr int CapturingMonster = 44;

struct ItemGetBlock {
  std::int32_t serial = -1;
  std::int32_t done = 0;
  std::uint8_t specialChest = 0;
  std::uint8_t aborted = 0;
  std::uint8_t moreToCome = 0;
};

struct LooseItemsBlock {
  std::uint8_t takeItems = 0;
  std::uint8_t takeKeys = 0;
  std::int32_t done = 0;
};

struct TakeAllBlock {
  std::int32_t done = 0;
};

// Chest kinds and presentations of TreasureAtCell.
inline constexpr int ChestItems = 1;
inline constexpr int ChestGoldKind = 2;
inline constexpr int ChestMonsters = 3;
inline constexpr int ChestGuarded = 4;

std::int32_t ChestGold();
int TreasureAtCell(int* kind, int* presentation);
// Takes every item of the current town's or floor's treasure list (runs in
// the calling task; sets block->done at its end).
void StartTakeAllItems(TakeAllBlock* block);
int StartLooseItemsTask(LooseItemsBlock* block);
int HasTreasureHere(int takeItems, int takeKeys);
std::int32_t FirstLooseItem(int kind);
void StartItemGetTask(ItemGetBlock* block);
int EnforceBagLimit(ItemGetBlock* block);
int FlyItemArc(struct SpriteHandle* sprite, int x0, int y0, int x1, int y1, int degrees, int clockwise);
// The amount after the difficulty and the double-rewards option (64-bit,
// saturating).
std::int64_t AdjustedGold(std::int64_t amount);
int AnnounceGold(std::int32_t amount);
// Adds to the party's gold, saturating at the int32 ceiling.
void AddPartyGold(std::int64_t amount);
void WaitMessageOption(const char* text);
int CaptureItemOnKill(int templateNumber);
int CapturedItemPending();
int TakeCapturedItem(std::int32_t* serial);
void AnnounceLevelUp(struct UnitRecord* unit);
// Whether the item-get window is open (between the items of a series).
int IsItemWindowOpen();
