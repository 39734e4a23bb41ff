#pragma once
// The equipment screen (装備): each member's armament, scrolls and items,
// taking one off, putting one on from the belongings, everything off, and
// the best equipment.

#include <cstdint>
#include <vector>

#include "camp/screen/ScreenTaskBlock.h"
#include "world/lists/ListEntry.h"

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

// The rows of a member's slots of a group (empty slots as empty entries).
std::vector<ListEntry> SlotContents(int group, int partySlot);
void EquipScreen(std::uintptr_t block);
