/*
 * Shows the map notes one at a time and lets the player page through them or delete the one shown.
 * InformationCheck draws a note, offers the keys that NoteKeys allows and applies the pick to
 * g_MapNotes.current, which the text, the keys and the page arrows are all derived from. Because
 * the index is kept between visits while the list can shrink, it is clamped on entry and corrected
 * after each deletion.
 */
#include "camp/info/InformationCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "world/notes/MapNotes.h"
#include "event/screens/LetterView.h"
#include "camp/pages/OptionPick.h"
#include "camp/screen/CampWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/menu/MenuTable.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ListEntry.h"
#include "world/state/Calendar.h"

namespace {

constexpr int FrameCell = 2930;
constexpr int FrameX = 288;
constexpr int FrameY = 104;
constexpr int TextX = FrameX + 24;
constexpr int DateX = FrameX + 120;
constexpr int LineY = FrameY + 20;
constexpr int FirstLineY = LineY + 28;
constexpr int RestY = FirstLineY + 24;
constexpr int LineBytes = 40;
constexpr int NotePriority = 4500;
constexpr int InfoTextPriority = 4400;

int Count() { return static_cast<int>(g_MapNotes.notes.size()); }

// The current index kept inside the list.
int Current() {
  // The empty list is handled first because the clamp needs an upper bound of at least 0.
  const int n = Count();
  if (n == 0) return 0;
  return std::clamp<int>(g_MapNotes.current, 0, n - 1);
}

// The sprites are created when first drawn, reused for each note and released together by
// FreeNote.
struct NoteSprites {
  SpriteHandle* frame = nullptr;
  SpriteHandle* position = nullptr;
  SpriteHandle* date = nullptr;
  SpriteHandle* first = nullptr;
  SpriteHandle* rest = nullptr;
};

void ShowInfoText(SpriteHandle*& s, const std::string& text, int x, int y) {
  if (s == nullptr) CreateSprite(&s);
  // An empty line only clears the text and keeps the sprite, so nothing of the previous note stays
  // visible.
  if (text.empty()) ClearSpriteText(s);
  else SetSpriteTextAt(s, RowFont, text.data(), static_cast<int>(text.size()), x, y);
  SetSpritePriority(s, InfoTextPriority);
}

void ShowNote(NoteSprites& s) {
  if (s.frame == nullptr) CreateSprite(&s.frame);
  PlaceSprite(s.frame, EditionCell(FrameCell), FrameX, FrameY, NotePriority);
  const NoteLines lines = NoteLinesOf(-1);
  ShowInfoText(s.position, lines.position, TextX, LineY);
  ShowInfoText(s.date, lines.date, DateX, LineY);
  ShowInfoText(s.first, lines.first, TextX, FirstLineY);
  ShowInfoText(s.rest, lines.rest, TextX, RestY);
  // The arrows of the notes before and after.
  const int k = Current(), n = Count();
  // Each note is treated as a full page of rows. Note index 2 of 5 becomes row 2 * ListPageRows of
  // 5 * ListPageRows, which lies between the first and last page.
  DrawListPageButtons(k * ListPageRows, n * ListPageRows);
}

void FreeNote(NoteSprites& s) {
  DestroySprite(&s.frame);
  DestroySprite(&s.position);
  DestroySprite(&s.date);
  DestroySprite(&s.first);
  DestroySprite(&s.rest);
  // The page buttons are shared menu sprites, not part of NoteSprites, so they are released
  // separately.
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
}

bool AskDelete() {
  const MenuTable menu{{.key = 1, .pos = {376, 410}, .text = "はい"}, {.key = 2, .pos = {536, 410}, .text = "いいえ"}};
  CaptionWindow(DeleteNoteQuestion, 0, 0);
  const int pick = PickOption(menu);
  CloseCaptionWindow();
  return pick == 1;
}

}  // namespace

NoteLines NoteLinesOf(int k) {
  NoteLines lines;
  const int n = Count();
  if (k < 0) k = Current();
  char buffer[64];
  // The position counts from 1: index 0 of 3 notes gives " 1/ 3", and an empty list gives " 0/ 0".
  std::snprintf(buffer, sizeof buffer, "%2d/%2d", n > 0 ? k + 1 : 0, n);
  lines.position = buffer;
  const MapNote* held = nullptr;
  // Without a note only the position and the notice are set; the date and the rest stay empty.
  if (!GetMapNote(k, &held)) {
    lines.first = NoNoteText;
    return lines;
  }
  const MapNote& note = *held;
  char month[16] = {};
  MonthTextOf(note.month, month);
  std::snprintf(buffer, sizeof buffer, "%4d年%s%2d日", note.year, month, note.day);
  lines.date = buffer;
  // strnlen stops at the end of the field, so a text that fills it without a terminator is read
  // correctly.
  const std::string text(note.text.data(), strnlen(note.text.data(), note.text.size()));
  // "AB\r\nCD" gives first "AB" and rest "CD". Without a line break the cut is npos, so the whole
  // text becomes the first line.
  const std::size_t cut = text.find("\r\n");
  lines.first = text.substr(0, cut);
  if (cut != std::string::npos) {
    const std::string rest = text.substr(cut + 2);
    lines.rest = WrapLetterText(rest.c_str(), rest.size(), LineBytes);
  }
  return lines;
}

// The middle one of three notes gives "19+-", a single note "19" and an empty list just "9".
std::string NoteKeys() {
  const int n = Count(), k = Current();
  std::string keys;
  if (n > 0) keys += '1';
  keys += '9';
  if (k + 1 < n) keys += '+';
  if (k > 0) keys += '-';
  return keys;
}

void InformationCheck() {
  // Stores the clamped index, because the loop below steps and compares the stored value directly.
  g_MapNotes.current = Current();
  NoteSprites sprites;
  // The keys (the page options among them) are NoteKeys'.
  const MenuTable menu{{.key = 1, .pos = {450, 346}, .text = "削除"}, ColumnRow(9, "閉じる")};
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  for (;;) {
    ShowNote(sprites);
    const std::string keys = NoteKeys();
    const int pick = PickOption(keys.c_str(), keys.c_str(), rows, texts);
    const int n = Count();
    if (pick == 9) break;
    if (pick == PickNextPage && g_MapNotes.current + 1 < n) ++g_MapNotes.current;
    if (pick == PickPreviousPage && g_MapNotes.current > 0) --g_MapNotes.current;
    const MapNote* note = nullptr;
    // The order matters: the question is asked only if there is a note, and `note` is set before
    // its id is used.
    if (pick == 1 && GetMapNote(Current(), &note) && AskDelete()) {
      const int k = Current();
      RemoveMapNote(note->id);
      const int left = Count();
      // Deleting a note in the middle keeps the index, so the following note takes its place.
      // Deleting the last of three leaves index 2 with 2 notes, so it moves back to 1.
      if (k >= left) g_MapNotes.current = left > 0 ? left - 1 : 0;
    }
  }
  FreeNote(sprites);
  SubScreenState = 0;
}
