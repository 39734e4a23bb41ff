#pragma once
// The paged-list controller: what one pick does to a list of more than one
// page of eight rows. A page turn redraws the rows of the new page and fixes
// the option string (no "-" on page 1, no "+" and no rows beyond the end on
// the last page); a row pick chooses its entry and shows its detail panel.

#include <cstdint>

#include "ui/menu/MenuTypes.h"
#include "world/lists/ListEntry.h"

// pick: 18 next page, 19 previous page, 1 to 8 a row. entries: the whole
// list (list->count entries). priced 1 draws with prices in priceMode.
// Returns the chosen list index, or -1 when nothing was chosen (a page turn,
// a pick of an empty row, any other pick).
int RunPagedList(int pick, const RowPos* rows, const char* const* texts, char* keys, const ListEntry* entries,
                 PagedList* list, int priced, int priceMode);
// The same page turns for a character list (ids: the whole list); returns
// 255 after a turn and the pick otherwise.
int TurnCharaListPage(int pick, const RowPos* rows, const char* const* texts, char* keys, const std::int16_t* ids,
                      CharaPagedList* list);
// Ends the choice: row 0 and option "0" go, *chosen becomes -1, the
// highlight, the detail panel and the status display's item focus go.
void ClosePagedList(char* keys, std::int32_t* chosen);

// The paged list's first page: header, rows and keys ("1" to "8" for the
// entries of page 1, "+" when more follow), drawn. Screens call it once
// before the menu loop. A list ends at its first empty entry, except a list
// of a unit's slots (slotRows 1, one page): there an empty slot keeps its
// row, and the filled slots after it stand on their own rows.
void OpenPagedList(const RowPos* rows, const char* const* texts, char* keys, const ListEntry* entries, int count,
                   PagedList* list, int priced, int priceMode, int slotRows = 0);
