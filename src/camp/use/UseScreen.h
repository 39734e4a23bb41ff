#pragma once
// The use screen (使う): spells, scrolls and items used outside battle,
// from the party's belongings or from one member's own slots.

#include <cstdint>

#include "camp/screen/ScreenTaskBlock.h"
#include "camp/use/UseCost.h"
#include "world/lists/ListEntry.h"

// Shared with the belongings screen: the chosen user (party slot + 1), whose
// list is shown (0 the party's belongings, 1-5 a member's slots) and the
// selected row kept between the steps (-1 none).
extern std::int32_t UseMember;
extern std::int32_t UseListOwner;
extern std::int32_t SavedListPosition;

// The screen's states: the kind menu, magic, items.
inline constexpr int UseStateKindMenu = 0;
inline constexpr int UseStateMagic = 2;
inline constexpr int UseStateItems = 3;

int StartUseScreen(ScreenTaskBlock* block);
void UseScreen(std::uintptr_t block);

// The use record of a list row: a member's slot row (spell, scroll or item)
// or a row of the belongings.
UseRecord UseRecordOfSlotRow(const ListEntry& entry);
UseRecord UseRecordOfBelongingsRow(const ListEntry& entry);
// 1 when a use (an event, a field effect, a collapse) asks the screens to
// close so that the camp acts on it.
int UseHandedOver();

inline constexpr const char* NoMagicHereText = "この世界では、魔法と道具が使えない！";
