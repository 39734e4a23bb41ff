// The character encyclopedia: the 400 entries of "Zukan.dat", those met in
// any scenario by name; the chosen one with its picture, ending movie,
// category, where it is found, habits, follower kinds, spells and five
// lines of description.

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "edition/MovieRates.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/FontTable.h"
#include "platform/Files.h"
#include "world/state/SeenBits.h"
#include "shell/books/BookData.h"
#include "shell/books/BookPager.h"
#include "shell/books/Books.h"
#include "shell/title/MainMenu.h"
#include "shell/title/TitleMenu.h"
#include "ui/pictures/PictureIds.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/ItemTable.h"

namespace {

constexpr int kLabelX = 816;
constexpr int kValueX = 832;
constexpr int kDetailTop = 32;
constexpr int kDetailStep = 32;
constexpr int kDetailRows = 13;  // y 32 to 416

constexpr int kPictureX = 304, kPictureY = 72;
constexpr int kPortraitX = 472, kPortraitY = 200;
// Compared with the record's own entry number, not with its index in the file.
constexpr int kNoPictureEntry = 399;
constexpr int kBookMovieX = 796, kBookMovieY = 512;
constexpr int kMovieReplayFrames = 120;
constexpr int kBookMovieRate = MovieRate(MovieId::BookEntry);
constexpr int kDescriptionX = 272, kDescriptionY = 600;

struct Background {
  int cell, x, y;
};
constexpr Background kBackground[4] = {{2928, 0, 0}, {2928, 768, 0}, {2918, 256, 0}, {2929, 256, 576}};

const char* const kCategories[17] = {"人型",         "妖精、妖魔", "ジャム",   "昆虫",   "下等生物、化物系",
                                     "野獣",         "魔獣",       "無機質",   "アンデッド", "幽体",
                                     "植物",         "悪魔",       "ドラゴン", "英雄妖精", "王族",
                                     "小妖精",       "設定なし"};

// Everything the open book holds. The destructor takes down the sprites and frees the records, so
// leaving the task's block is enough to clean up. Handles start null and are made when first
// drawn.
struct BookScreen {
  BookBuffer entries;
  BookPager pager;
  SpriteHandle* background[4] = {};
  SpriteHandle* details[kDetailRows] = {};
  SpriteHandle* picture = nullptr;
  SpriteHandle* movie = nullptr;
  SpriteHandle* description[BookLineCount] = {};
  int entry = -1;
  int movieNumber = -1;
  int replayIn = -1;
  ~BookScreen() {
    DestroySprite(&movie);
    CloseBookPager(pager);
    for (SpriteHandle*& s : background) DestroySprite(&s);
    for (SpriteHandle*& s : details) DestroySprite(&s);
    for (SpriteHandle*& s : description) DestroySprite(&s);
    DestroySprite(&picture);
    FreeByteBuffer(entries);
  }
};
using OpenBook = WorkingState<BookScreen>;
// The open book, for the pager's callbacks.
BookScreen& Book() { return *OpenBook::Open(); }

// An empty text is drawn as a blank, so that the sprite's former text does not stay on the screen.
void PutText(SpriteHandle*& s, const std::string& text, int x, int y) {
  if (s == nullptr) CreateSprite(&s);
  SetSpritePriority(s, BookTextPriority);
  const std::string shown = text.empty() ? std::string(BookBlank) : text;
  SetSpriteTextAt(s, FontWhite, shown.data(), static_cast<int>(shown.size()), x, y);
}

// strnlen bounds the copy to the field, so a name that fills it without a terminator is still read
// correctly. A negative number or a missing template gives an empty string.
std::string TemplateNameOf(int number) {
  const CharaTemplate* t = number >= 0 ? GetCharaTemplate(number) : nullptr;
  return t != nullptr ? std::string(t->Name, strnlen(t->Name, sizeof t->Name)) : std::string();
}

// Both a negative row and 0xffff stand for no item and give an empty name, as does a row GetItem
// cannot find.
std::string ItemName(int row) {
  const ItemRecord* item = nullptr;
  if (row < 0 || row == 0xffff || !GetItem(&item, row) || item == nullptr) return {};
  return std::string(item->Name, strnlen(item->Name, sizeof item->Name));
}

// Puts two bytes together low byte first and keeps the sign: FF FF becomes 65535 and then -1, the
// mark for an empty follower place.
int Int16At(const std::uint8_t* bytes) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// True for an entry whose template has a kind picture and, whatever its template, for entry
// numbers 29, 121 to 134 and 359. The file itself may still be absent; StartEntryMovie checks
// that.
bool HasEndingMovie(const BookEntry& e) {
  const int n = e.entryNumber;
  return GetKindPictureId(e.templateNumber, nullptr) || n == 29 || (n >= 121 && n <= 134) || n == 359;
}

// The number is padded to three digits, so entry 7 gives a file name ending in endc007.avi.
std::string MoviePath(int number) {
  char path[64];
  std::snprintf(path, sizeof path, "%s%03d%s", ".\\GRAPHIC\\MOVE\\endc", number, ".avi");
  return path;
}

// Also resets replayIn, so a countdown begun for one entry cannot start the movie of the next.
void StopEntryMovie() {
  BookScreen& book = Book();
  DestroySprite(&book.movie);
  book.movieNumber = -1;
  book.replayIn = -1;
}

// The old movie stops first, so when the file is absent or cannot be opened the entry simply
// stands without one, with movie null and movieNumber -1.
void StartEntryMovie(int number) {
  BookScreen& book = Book();
  StopEntryMovie();
  const std::string path = MoviePath(number);
  if (!plat::GameFileExists(path.c_str())) return;
  CreateSprite(&book.movie);
  if (!SetSpriteMovie(book.movie, kBookMovieRate, path.c_str(), 0, 0, 1, 0, -1)) {
    DestroySprite(&book.movie);
    return;
  }
  SetSpriteMovieOffset(book.movie, kBookMovieX, kBookMovieY);
  SetSpritePriority(book.movie, BookPicturePriority);
  book.movieNumber = number;
}

// The detail column, the picture and the description of the current entry
// (all blank when there is none).
void ShowEntry(int index) {
  BookScreen& book = Book();
  book.entry = index;
  const BookEntry e = BookEntryAt(book.entries, index);
  std::string values[kDetailRows];
  const char* labels[5] = {"系統", "出現場所", "行性", "従属キャラクター", "呪文"};
  if (index >= 0) {
    // A missing template leaves the category, followers and spells blank; the places and habits
    // come from the record and are still shown.
    const CharaTemplate* t = GetCharaTemplate(e.templateNumber);
    values[1] = t != nullptr ? CharacterCategoryName(t->Class) : "";
    values[3] = e.found;
    values[5] = e.habits;
    if (t != nullptr) {
      // The follower kinds are read as raw 16-bit values from the start of BattleValues: bytes 0
      // and 1 give the first, bytes 2 and 3 the second. A change to that field's place in
      // CharaTemplate moves them too.
      const auto* raw = reinterpret_cast<const std::uint8_t*>(t);
      for (int k = 0; k < 2; ++k) {
        const int follower = Int16At(raw + offsetof(CharaTemplate, BattleValues) + 2 * k);
        if (follower != -1) values[7 + k] = TemplateNameOf(follower);
      }
      for (int k = 0; k < 3; ++k) values[10 + k] = ItemName(t->StartingItems[k]);
    }
  }
  // Labels on rows 0, 2, 4, 6 and 9; values below them.
  const int labelRows[5] = {0, 2, 4, 6, 9};
  // The labels go into the same array as the values, so the loop below draws all 13 rows alike.
  // Followers fill rows 7 and 8, spells rows 10 to 12; row 12 stands at y 32 + 32 * 12 = 416.
  for (int k = 0; k < 5; ++k) values[labelRows[k]] = labels[k];
  for (int r = 0; r < kDetailRows; ++r) {
    bool isLabel = false;
    for (int k = 0; k < 5; ++k) isLabel = isLabel || labelRows[k] == r;
    PutText(book.details[r], values[r], isLabel ? kLabelX : kValueX, kDetailTop + kDetailStep * r);
  }
  for (int i = 0; i < BookLineCount; ++i)
    PutText(book.description[i], index >= 0 ? e.lines[i] : std::string(), kDescriptionX, kDescriptionY + 32 * i);

  int cell = 0;
  if (book.picture == nullptr) CreateSprite(&book.picture);
  // The kind picture comes first and the smaller area's portrait is the second choice, each with
  // its own position. With neither, or with no entry, the sprite moves off the screen so that the
  // last picture does not stay.
  if (index < 0 || e.entryNumber == kNoPictureEntry)
    PlaceSprite(book.picture, 0, 0, BookOffScreenY, BookPicturePriority);
  else if (GetKindPictureId(e.templateNumber, &cell))
    PlaceSprite(book.picture, EditionCell(cell), kPictureX, kPictureY, BookPicturePriority);
  else if (GetKindPortraitId(e.templateNumber, &cell))
    PlaceSprite(book.picture, EditionCell(cell), kPortraitX, kPortraitY, BookPicturePriority);
  else
    PlaceSprite(book.picture, 0, 0, BookOffScreenY, BookPicturePriority);

  // Runs for every change, even to no entry, so a movie never plays on beside another entry's
  // text.
  StopEntryMovie();
  if (index >= 0 && HasEndingMovie(e)) StartEntryMovie(e.entryNumber);
}

// A movie that ended plays again about two seconds later.
void ServeEntryMovie() {
  BookScreen& book = Book();
  if (book.movie == nullptr) return;
  // replayIn is -1 while the movie plays. At its end it becomes 120, and the 120th call after that
  // brings it to 0 and starts the movie again from the beginning.
  if (book.replayIn < 0) {
    if (IsSpriteMovieEnded(book.movie)) book.replayIn = kMovieReplayFrames;
    return;
  }
  if (--book.replayIn > 0) return;
  book.replayIn = -1;
  SeekSpriteMovie(book.movie, 0);
  PlaySpriteMovie(book.movie, 0);
}

}  // namespace

// The table stands in the order of the class byte, so 3 reads "昆虫"; the range check keeps other
// values from reading past it.
const char* CharacterCategoryName(int classByte) {
  return classByte >= 0 && classByte < 16 ? kCategories[classByte] : kCategories[16];
}

// Open returns null while no book is open, which is checked here; Book() does not check, so it may
// be called only while the task's working state lives.
const BookPager* OpenCharacterBookPager() {
  const BookScreen* book = OpenBook::Open();
  return book != nullptr ? &book->pager : nullptr;
}

int CharacterBook(MenuActionBlock* block) {
  // The block's address travels as an integer, both to the task and to ClearActionRunning.
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  return StartTask(CharacterBookTask, argument, ClearActionRunning, argument);
}

void CharacterBookTask(std::uintptr_t) {
  {
    // The working state lives in this inner block, so the book's sprites are gone before the title
    // background is drawn again.
    OpenBook open;
    BookScreen& book = *open;
    AllocBookEntries(book.entries, BookEntryCount);
    // A failed read leaves the records zero; no name is then found, and the book opens with an
    // empty list.
    ReadBookEntries(book.entries, BookEntryCount, 0);
    std::vector<int> listed;
    // A record without a name does not exist for the book. The list keeps file indices, which the
    // callbacks and ShowEntry use to find the record again.
    for (int i = 0; i < BookEntryCount; ++i)
      if (!BookEntryAt(book.entries, i).name.empty()) listed.push_back(i);
    OpenBookPager(
        book.pager, std::move(listed), [&book](int i) { return BookEntryAt(book.entries, i).name; },
        [&book](int i) {
          const BookEntry e = BookEntryAt(book.entries, i);
          return IsCharacterSeen(e.templateNumber, static_cast<std::uint16_t>(e.entryNumber)) != 0;
        });
    // The backgrounds are placed once; their priority of 6000 keeps them behind the list, the
    // picture and the texts.
    for (int i = 0; i < 4; ++i) {
      CreateSprite(&book.background[i]);
      PlaceSprite(book.background[i], EditionCell(kBackground[i].cell), kBackground[i].x, kBackground[i].y,
                  BookBackgroundPriority);
    }
    RunBookPager(book.pager, ShowEntry, ServeEntryMovie);
  }
  DrawTitleBackground(TitleBackgroundCell);
}
