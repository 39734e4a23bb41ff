#pragma once
// The information check (情報確認): the map notes one at a time with their
// date and text, paged with "+" and "-" and deleted on request. The note
// shown is the list's current index, kept between visits and saved.

#include <string>

// Runs the viewer until it is closed (the tactics screen's state 4).
void InformationCheck();

// The lines of a note: its position "k/n", its date, the text up to its
// first line break and the rest wrapped at 40 bytes.
struct NoteLines {
  std::string position, date, first, rest;
};
// Note k of the list (the current one when k is -1); the empty look when
// there is none.
NoteLines NoteLinesOf(int k);
// The option string for the current note.
std::string NoteKeys();

inline constexpr const char* NoNoteText = "メッセージは有りません。";
inline constexpr const char* DeleteNoteQuestion = "この情報を削除しますか？";
