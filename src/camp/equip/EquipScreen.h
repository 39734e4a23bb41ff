#pragma once
// The equipment screen (装備): each member's armament, scrolls and items,
// taking one off, putting one on from the belongings, everything off, and
// the best equipment.

#include <cstdint>

#include "camp/screen/ScreenTaskBlock.h"

// The member being worked on (party slot + 1) and the slot chosen in the
// slot menu (1-based); both keep their values between visits.
extern std::int32_t EquipMember;
extern std::int32_t EquipSlot;

// The screen's states.
inline constexpr int EquipStateMembers = 0;
inline constexpr int EquipStateUnequipAll = 1;
inline constexpr int EquipStateGroups = 2;
inline constexpr int EquipStateGroup1 = 3;
inline constexpr int EquipStateLeave = 9;

int StartEquipScreen(ScreenTaskBlock* block);

void EquipScreen(std::uintptr_t block);
