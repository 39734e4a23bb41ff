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

// The open books' pagers, for tests (null while a book is closed).
const BookPager* OpenCharacterBookPager();
const BookPager* OpenEventFootprintsPager();

// Category names by a template's class byte; 16 and 255 (and any other
// value) read "設定なし".
const char* CharacterCategoryName(int classByte);
