#pragma once
// The list of a main-menu book (the character encyclopedia, the event
// footprints): 19 rows a page, a row chosen by click or by the up and down
// keys, page arrows, "上", "下" and "戻る", and a counter of the entries
// seen out of those that exist. Rows of entries not seen yet show question
// marks and cannot be chosen. Each book has a pager of its own.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SpriteHandle;

inline constexpr int BookRowsPerPage = 19;

// What both books draw: the background over everything, the entry's picture,
// the texts in front; sprites wait off the screen until they are placed.
inline constexpr std::uint32_t BookBackgroundPriority = 6000;
inline constexpr std::uint32_t BookPicturePriority = 4000;
inline constexpr std::uint32_t BookTextPriority = 1000;
inline constexpr int BookOffScreenY = 1200;
inline constexpr const char* BookBlank = "　";  // a field with nothing to show

struct BookPager {
  std::int16_t state = 0;  // 1 open; negative: the book closes
  // The entries the book lists, in file order (only those that exist).
  std::vector<int> entries;
  std::function<std::string(int)> rowText;  // an entry's row text (code page 932)
  std::function<bool(int)> isSeen;
  int total = 0;
  int seen = 0;
  int page = -1;
  int requestedPage = 0;
  int row = -1;
  int requestedRow = -1;
  int firstRow = -1;
  int lastRow = -1;
  int lastPage = 0;
  int remainder = 0;
  bool selectable[BookRowsPerPage] = {};
  std::string names[BookRowsPerPage];

  // The sprites of the list.
  SpriteHandle* rowCells[BookRowsPerPage] = {};
  SpriteHandle* rowTexts[BookRowsPerPage] = {};
  SpriteHandle* buttons[3] = {};      // 上, 下, 戻る
  SpriteHandle* buttonTexts[3] = {};
  SpriteHandle* arrows[2] = {};       // previous, next page
  SpriteHandle* counter[3] = {};      // seen, "/", total
  int hoveredRow = -1;
  int hoveredButton = -1;             // 0-2 buttons, 3-4 arrows
};

// Lists the entries, counts the seen ones and opens on page 0 (state 1).
void OpenBookPager(BookPager& pager, std::vector<int> entries, std::function<std::string(int)> rowText,
                   std::function<bool(int)> isSeen);
void CloseBookPager(BookPager& pager);

// Fills page p's rows; the requested row becomes its first selectable row
// when p lies after the page shown, else its last (-1 when none).
void FillBookPage(BookPager& pager, int p);
// One frame of the pager: page and row changes, then rows and navigation.
// Returns the entry index of a row that became current this frame, -2 when
// the current row was dropped (a new page), else -1.
int StepBookPager(BookPager& pager);
void TrackBookRows(BookPager& pager);
void BookNavigation(BookPager& pager);
// The entry shown in the current row (-1 none).
int CurrentBookEntry(const BookPager& pager);
bool HasPreviousBookPage(const BookPager& pager);
bool HasNextBookPage(const BookPager& pager);
// Draws rows, buttons, arrows and the counter as the pager stands.
void DrawBookPager(BookPager& pager);

// Runs the open pager a frame at a time until the book closes: `show` gets
// each entry that becomes current (-1: none), `eachFrame` (may be null) runs
// every frame after it.
void RunBookPager(BookPager& pager, void (*show)(int entry), void (*eachFrame)());

// The row text of an entry not seen yet.
inline constexpr const char* UnseenBookRow = "？？？？？？？？？？？？？？？？";
