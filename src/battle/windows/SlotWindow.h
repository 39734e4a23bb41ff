#pragma once
// What the belongings check and the cast/use window share: the title, the
// slot rows of a member's category and the detail of a focused slot.

#include <cstdint>

#include "ui/menu/MenuTable.h"
#include "ui/menu/MenuTypes.h"
#include "world/lists/ListEntry.h"

struct UnitRecord;

// Categories (the slot groups): 1 the five equipment slots, 2 slots 16-23,
// 3 slots 32-39.
inline constexpr int CategoryEquipment = 1;
inline constexpr int CategoryMagic = 2;
inline constexpr int CategoryItems = 3;
inline constexpr int BackOption = 9;

// The title sprite with the text centred.
void ShowSlotWindowTitle(const char* text);
void DestroySlotWindowTitle();

// The category's eight slot values (-1 empty) of the member.
void CategorySlots(const UnitRecord* member, int category, std::int32_t out[ListPageRows]);
// A category's slot menu: slots 1-8 down the left with their labels, 0 (no
// text) and 9 at the right.
MenuTable SlotMenu(int category);
// The slot list beside the rows, empty slots as empty rows; the option
// string loses the empty slots.
void ShowSlotList(const UnitRecord* member, int category, char* keys, PagedList* list);
// Focuses slot n (1-8) of the list: highlight, details, the HUD's item.
void FocusSlot(const PagedList& list, int n, const RowPos* rows, const char* const* texts);
void DropFocus();
// Clears the list, the details and the menu rows.
void ClearSlotWindow();
