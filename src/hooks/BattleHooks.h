#pragma once
// What other layers use of the battle side (battle/) before it is built.

#include <cstdint>
#include <string>
#include <vector>

// A map note (deluxe edition): its id, date, two bytes and its text with the
// terminating NUL.
struct MapNote {
  std::int32_t id = 0;
  std::int16_t year = 0;
  std::int16_t month = 0;
  std::int16_t day = 0;
  std::uint8_t byte0 = 0;
  std::uint8_t byte1 = 0;
  std::vector<char> text;  // ends with its NUL
};
struct MapNoteList {
  std::int32_t count = 0;
  std::int32_t current = 0;
  std::vector<MapNote> notes;
};
extern MapNoteList g_MapNotes;

// Empties the list of map notes.
void ClearMapNotes();
