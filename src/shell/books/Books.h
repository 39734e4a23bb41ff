#pragma once
// The two books of the main menu (actions 2 and 3): the character
// encyclopedia and the event footprints. Each starts its task and reports
// back through the main menu's block; 1 when the task started.

#include <cstdint>

struct MenuActionBlock;
struct BookPager;

int CharacterBook(MenuActionBlock* block);
void CharacterBookTask(std::uintptr_t block);
int EventFootprints(MenuActionBlock* block);
void EventFootprintsTask(std::uintptr_t block);

// The open books' pagers, for tests (state 0 while a book is closed).
const BookPager& CharacterBookPager();
const BookPager& EventFootprintsPager();

// Category names by a template's class byte; 16 and 255 (and any other
// value) read "設定なし".
const char* CharacterCategoryName(int classByte);
