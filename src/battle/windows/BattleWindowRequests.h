#pragma once
// The two small windows the command input opens over the battle field: the
// belongings check (持物確認), which shows a member's equipment, spells and
// scrolls, and items without changing anything, and the cast/use choice,
// which returns the spell, scroll or item a member is to use.

#include <cstdint>

struct UnitRecord;

// The cast-or-use window: the caller raises `running` and waits until it is
// 0, then reads the thing chosen (a spell's row number, a scroll's or item's
// serial; -1 cancelled) and its slot number (0-7: spells 0-2 and scrolls
// 3-7 of slots 16-23, items of slots 32-39).
inline constexpr int SpellItemKindMagic = 2;
inline constexpr int SpellItemKindItems = 3;
struct SpellItemRequest {
  std::int32_t chosen = -1;
  std::int32_t slot = 0;
  UnitRecord* member = nullptr;
  std::int32_t running = 0;
  std::uint8_t kind = SpellItemKindMagic;
};
// Starts SpellItemSelectTask; 0 (running cleared) when no task could start.
int StartSpellItemSelect(SpellItemRequest* request);

// The belongings check of a member: `running` until the player closes it;
// `switchRequest` set (with `member` changed) asks it to show another member.
struct BelongingsCheckRequest {
  UnitRecord* member = nullptr;
  std::int32_t switchRequest = 0;
  std::int32_t running = 0;
};
int StartBelongingsCheck(BelongingsCheckRequest* request);
