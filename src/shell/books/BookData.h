#pragma once
// The static data of the two books of the main menu: the character
// encyclopedia's entries ("Zukan.dat", 400 records of 370 bytes) and the
// event footprints' entries ("EvFtMk.dat", 300 records of 507 bytes), fixed
// records one after the other with no header, in the data folder. A book's
// buffer exists only while the book is open.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::size_t BookEntrySize = 370;
inline constexpr std::size_t FootprintEntrySize = 507;
inline constexpr int BookEntryCount = 400;
inline constexpr int FootprintEntryCount = 300;
inline constexpr const char* BookEntryFile = "Zukan.dat";
inline constexpr const char* FootprintEntryFile = "EvFtMk.dat";

// Field places of a character entry.
inline constexpr std::size_t BookNameAt = 2;
inline constexpr std::size_t BookNameSize = 19;
inline constexpr std::size_t BookTemplateAt = 21;
inline constexpr std::size_t BookLinesAt = 23;
inline constexpr std::size_t BookLineSize = 61;
inline constexpr int BookLineCount = 5;
inline constexpr std::size_t BookNumberAt = 328;
inline constexpr std::size_t BookFoundAt = 330;
inline constexpr std::size_t BookHabitsAt = 349;
inline constexpr std::size_t BookPlaceSize = 19;
static_assert(BookLinesAt + BookLineCount * BookLineSize == BookNumberAt);
static_assert(BookHabitsAt + BookPlaceSize <= BookEntrySize);

// Field places of an event entry.
inline constexpr std::size_t FootprintTitleAt = 2;
inline constexpr std::size_t FootprintTitleSize = 33;
inline constexpr std::size_t FootprintLinesAt = 35;
inline constexpr std::size_t FootprintLineSize = 77;
inline constexpr int FootprintLineCount = 6;
inline constexpr std::size_t FootprintKindsAt = 497;
inline constexpr int FootprintKindCount = 5;
static_assert(FootprintLinesAt + FootprintLineCount * FootprintLineSize == FootprintKindsAt);
static_assert(FootprintKindsAt + FootprintKindCount * 2 == FootprintEntrySize);

// The open book's records: n records of one size, zero where nothing was read.
struct BookBuffer {
  std::vector<std::uint8_t> bytes;
  std::size_t recordSize = 0;
  int count = 0;
};

void AllocBookEntries(BookBuffer& buffer, int n);
void AllocFootprintEntries(BookBuffer& buffer, int n);
// Reads exactly n records from record `first` of the book file; 1 when all
// were there, else 0 with the buffer left zero.
int ReadBookEntries(BookBuffer& buffer, int n, int first);
int ReadFootprintEntries(BookBuffer& buffer, int n, int first);
// Copies records [first, first + n) out of a file's bytes; 0 (buffer left
// zero) when the bytes end before the last of them.
int ParseBookRecords(BookBuffer& buffer, const std::uint8_t* data, std::size_t size, int n, int first);
void FreeByteBuffer(BookBuffer& buffer);

// One entry read field by field; texts stop at their terminator or at the
// end of their field, whichever comes first (code page 932 bytes).
struct BookEntry {
  std::string name;
  int templateNumber = -1;
  std::string lines[BookLineCount];
  int entryNumber = 0;
  std::string found;
  std::string habits;
};
struct FootprintEntry {
  std::string title;
  std::string lines[FootprintLineCount];
  int kinds[FootprintKindCount] = {-1, -1, -1, -1, -1};
};

// The entry at index i of the open buffer; an index outside it reads as an
// empty entry.
BookEntry BookEntryAt(const BookBuffer& buffer, int i);
FootprintEntry FootprintEntryAt(const BookBuffer& buffer, int i);
