#pragma once
// The equip operations shared by the equipment screen, the belongings
// screen, the dismissal and the towns: taking things off into the
// belongings, putting belongings on, the best equipment, and the marks that
// compare a candidate with what is worn.

#include <array>
#include <cstdint>
#include <string>

#include "ui/menu/MenuTable.h"
#include "world/lists/ListEntry.h"
#include "world/records/UnitSlots.h"

// Slot groups: 1 armament (slots 0-4), 2 magic (0-2 spells, 3-7 scrolls),
// 3 items (0-7).
inline constexpr int GroupArmament = 1;
inline constexpr int GroupMagic = 2;
inline constexpr int GroupItems = 3;
inline constexpr int ArmamentSlots = 5;
inline constexpr int FirstScrollSlot = 3;

inline constexpr const char* BelongingsFullText = "持物がいっぱいです！！";
// Taking an item off is refused once the party holds more than this many.
inline constexpr int BelongingsRoomLimit = 98;

// The serial in a slot of a group (-1 empty or no such slot).
std::int32_t GroupSlotItem(int group, int partySlot, int index);
// 1 when the member's main weapon can never be removed.
int IsFixedWeapon(int partySlot);

inline constexpr const char* FixedWeaponText = "武器１の変更はできません！";
// For a member whose main weapon cannot be removed: shows the refusal and
// waits for a key (an open caption is shown again afterwards); 1. Else 0.
int RefuseFixedWeaponChange(int partySlot);

// 1 done (also for an empty slot), 0 refused (the belongings are full).
int UnequipSlot(int group, int partySlot, int index, int noCheck, int message);
void EquipItem(int group, int partySlot, int index, std::int32_t serial);
void UnequipAll(int partySlot, int message);
// 0 nothing fits and nothing is worn, 1 something was put on, 2 nothing changed.
int AutoEquip(int partySlot);
int CanOutfitMember(int partySlot);

// Where an item is to go: what the member holds in the slots a choice of
// `group` offers stands beside the option rows, one slot a row, an empty
// slot as a dash (for a hand weapon the two weapon slots, else the scroll
// or item group with the spells above the scrolls). Cleared with
// ClearSideColumn. Returns what each row shows beside its option row (rows
// 1 to 8 of the menu below are its items 0 to 7).
std::array<std::string, ListPageRows> ShowSlotsToChooseFrom(int group, int partySlot);
// The option rows beside those slots: the two hand weapons (1, 2), the
// scrolls (4-8), or the items (1-8), at the item list's x; and backText in
// row 9 of the side column.
MenuTable SlotChoiceMenu(int group, const char* backText);
// The hovered option of that menu (the choose family's step): a slot's row
// answers the mouse over what the slot holds beside it, as it shows it
// (`shown`, from ShowSlotsToChooseFrom), which the hover writes again in its
// font; row 9 over its own text.
int HoverSlotChoice(const MenuTable& menu, const std::array<std::string, ListPageRows>& shown);

// The comparison mark cells: better, worse, equal.
inline constexpr int MarkBetterCell = 3049;
inline constexpr int MarkWorseCell = 3050;
inline constexpr int MarkEqualCell = 3051;
// The reference value of armament slot 1-4 (1-based) for the comparison
// marks, and the mark cell of a candidate for that slot.
int CompareReference(int partySlot, int slot);
int CompareMarkCell(int partySlot, int slot, std::int32_t candidate);

// The remark texts of the best equipment.
inline constexpr const char* AutoEquipAloneText = "これにしよう！！";
inline constexpr const char* AutoEquipChoiceTexts[2] = {"どれがいいかな？やっぱりこれ④！！", "①は、これをもらう②！"};
inline constexpr const char* AutoEquipKeepText = "①はこのままでいい②。";
inline constexpr const char* AutoEquipNothingText = "①に合う装備が一つもない②！";
// The remark's text for a result (null when the member does not speak);
// draws for result 1 with more than one member.
const char* AutoEquipRemarkText(int partySlot, int result);
