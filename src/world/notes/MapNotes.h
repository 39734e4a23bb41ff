#pragma once
// The map notes: dated hint entries the information log shows (deluxe
// edition; the list exists in both, the standard edition never saves it).
// The note counter counts the notes; a new note's id is one above the
// largest id held, so ids stay unique after removals.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/records/ByteCursor.h"

struct MapNote {
  std::int32_t id = 0;
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::uint8_t key = 0;
  std::uint8_t stage = 0;   // 4 + hint stage
  std::vector<char> text;   // ends with its NUL
};
struct MapNoteList {
  std::int32_t count = 0;    // the note counter
  std::int32_t current = 0;  // the second counter, cleared with the first
  std::vector<MapNote> notes;
};
extern MapNoteList g_MapNotes;

// Makes a note dated today with a copy of the text (cut at 0x7ffe bytes);
// returns its id.
int MakeMapNote(int key, int stage, const char* text);
// Appends the note with a fresh id; returns the id.
int AddMapNote(MapNote note);
int HasMapNote(int key, int stage);
// 1 with the n-th note, or 0 when n is not below the count.
int GetMapNote(int n, const MapNote** out);
// Removes the first note with that id (none: nothing happens).
void RemoveMapNote(int id);
void ClearMapNotes();
void ResetMapNoteCounters();

// 1 when the game header's special-quest byte equals k.
int IsSpecialQuestKind(int k);

// --- the saved image (part 20c) ----------------------------------------------------
// Per note: id, year, month, day, key, stage, int16 text length with the NUL,
// then the text; the list is preceded by the two counters.
inline constexpr std::size_t MapNoteFixedSize = 14;
inline constexpr std::size_t MapNoteTextMax = 0x7fff;
// One note's image (false when its text is empty, unterminated or too long).
bool WriteMapNoteImage(const MapNote& note, std::vector<std::uint8_t>& out);
bool ReadMapNoteImage(ByteReader& in, MapNote& note);
// The whole list; false when the counter does not match the notes.
bool WriteMapNoteListImage(const MapNoteList& list, std::vector<std::uint8_t>& out);
// Refused when a count, length or terminator is wrong; the current note is
// clamped onto the notes.
bool ReadMapNoteListImage(ByteReader& in, MapNoteList& list);
