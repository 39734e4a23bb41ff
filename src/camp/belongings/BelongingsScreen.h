#pragma once
// The belongings screen (所持品): the party's armament, scrolls and items
// with their equip, use and discard steps, the letters and the keys. The
// item-action menu also serves the inventory tidying.

#include <cstdint>
#include <vector>

#include "camp/screen/ScreenTaskBlock.h"
#include "world/lists/ListEntry.h"

// The list kinds (and the menu's states 1-3): armament, scrolls, items;
// then the letters (4) and the keys (5).
inline constexpr int BelongingsArmament = 1;
inline constexpr int BelongingsScrolls = 2;
inline constexpr int BelongingsItems = 3;
inline constexpr int BelongingsLetters = 4;
inline constexpr int BelongingsKeys = 5;

int StartBelongingsScreen(ScreenTaskBlock* block);
void BelongingsScreen(std::uintptr_t block);
// The menu of the five kinds; leaves the choice in SubScreenState.
void BelongingsMenu();
// Runs the list of a kind and its action steps until the player leaves it
// (SubScreenState 0) or a use hands something to the camp.
void ItemActionMenu(int kind);
// The first inner state of a list by the control mode: mouse 7, keyboard 0,
// both 8.
int FirstListState();

// The party's belongings of a kind, in the order held.
std::vector<ListEntry> BelongingsOfKind(int kind);
// Throws the item of a belongings row away; 0 (with the refusal shown) when its
// row's list flag is set (an item that cannot be thrown away).
int DiscardItem(const ListEntry& row);

// While tidying, uses whose only effect is a hand-over to the field (the
// key hint, the summons, the map, the story items) are not offered.
void SetHandOverUsesOffered(bool offered);

inline constexpr const char* CannotDiscardText = "捨てられないアイテムです！！";
