#pragma once
// A paged menu of text rows, eight a page, with "戻る" and the page options:
// the rows stand at (x, 122 + 32 x (row - 1)) with their texts beside them,
// the page buttons where a page lies before or after. Used by the keys
// lists of the camp.

#include <string>
#include <vector>

inline constexpr int PagedRowTopY = 122;
inline constexpr int PagedRowStep = 32;
inline constexpr int PagedBackX = 450;
inline constexpr int PagedBackY = 410;

// Shows page *page (0-based, kept in range) and waits for a pick: the list
// index of a chosen row, or -1 for "戻る". With selectable false the rows
// show their texts only and only "戻る" and the pages can be picked. The
// rows stay on screen; ClearPagedTextMenu removes them.
int ChoosePagedText(const std::vector<std::string>& texts, int rowX, int* page, bool selectable);
void ClearPagedTextMenu();
// The option string of a page: its rows, then the extra options, then "+"
// and "-" where a page lies after or before.
std::string PagedKeys(int count, int page, const char* extra);
