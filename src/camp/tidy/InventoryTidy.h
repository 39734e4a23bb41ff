#pragma once
// Tidying the belongings (所持品整理) when the party carries too much: a
// question, then the belongings' item lists with their equip, use and
// discard steps until the player leaves the menu.

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TidyBlock {
  std::int32_t declined;   // 1 when the player answered "いいえ"
  std::uint8_t placement;  // 0 or 1: the caption's placement and the answers' row (y 463 or 615)
  std::uint8_t reserved[3];
  std::int32_t phase;      // the caller sets 1; 2 while the menu runs; 0 at the end
};
#pragma pack(pop)
static_assert(sizeof(TidyBlock) == 12);
static_assert(offsetof(TidyBlock, placement) == 4);
static_assert(offsetof(TidyBlock, phase) == 8);

inline constexpr int TidyPhaseAsking = 1;
inline constexpr int TidyPhaseMenu = 2;

// Starts the tidying task; the task id, 0 when no task is free (then the
// phase is left 0, so the caller does not wait).
int InventoryTidy(TidyBlock* block);
void TidyTask(std::uintptr_t block);
void TidyMenu();
void TidyEnd(std::uintptr_t block);

inline constexpr const char* TidyFullText = "持ち物がいっぱいです！！";
inline constexpr const char* TidyQuestionText = "所持品を整理しますか？";
