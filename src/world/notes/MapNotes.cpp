/*
 * Keeps the dated notes in one global list, g_MapNotes, and turns such a list into save bytes and
 * back. Making a note stamps it with the header's current date and passes it to AddMapNote, which
 * gives the id. Adding and removing move the count along with the notes, and the list writer
 * refuses a list where the two differ. When loading, the first value that does not fit ends the
 * read with false.
 */
#include "world/notes/MapNotes.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "world/records/GameHeader.h"
#include "world/gen/NewGameSteps.h"

MapNoteList g_MapNotes;

int MakeMapNote(int key, int stage, const char* text) {
  MapNote note;
  note.year = static_cast<std::int16_t>(g_GameHeader.year);
  note.month = static_cast<std::int16_t>(g_GameHeader.month);
  note.day = static_cast<std::int16_t>(g_GameHeader.day);
  note.key = static_cast<std::uint8_t>(key);
  note.stage = static_cast<std::uint8_t>(stage);
  // A null text gives an empty one. The cut leaves room for the NUL, so the stored size is at most
  // 0x7fff, the largest value the int16 length field holds.
  const std::size_t length = text != nullptr ? std::min(std::strlen(text), MapNoteTextMax - 1) : 0;
  note.text.assign(text, text + length);
  note.text.push_back('\0');
  return AddMapNote(std::move(note));
}

int AddMapNote(MapNote note) {
  // The id is unique only among the notes held: 0, 2 and 5 give 6, an empty list gives 0, and
  // removing the highest frees its id for the next note.
  std::int32_t id = 0;
  for (const MapNote& held : g_MapNotes.notes) id = std::max(id, held.id + 1);
  note.id = id;
  g_MapNotes.notes.push_back(std::move(note));
  ++g_MapNotes.count;
  return id;
}

int HasMapNote(int key, int stage) {
  for (const MapNote& note : g_MapNotes.notes)
    if (note.key == key && note.stage == stage) return 1;
  return 0;
}

// The pointer leads into the vector, so adding or removing a note can invalidate it. When 0 is
// returned, out is left alone.
int GetMapNote(int n, const MapNote** out) {
  if (n < 0 || static_cast<std::size_t>(n) >= g_MapNotes.notes.size()) return 0;
  *out = &g_MapNotes.notes[static_cast<std::size_t>(n)];
  return 1;
}

void RemoveMapNote(int id) {
  auto& notes = g_MapNotes.notes;
  const auto it = std::find_if(notes.begin(), notes.end(), [id](const MapNote& n) { return n.id == id; });
  if (it == notes.end()) return;
  notes.erase(it);
  --g_MapNotes.count;
}

void ClearMapNotes() { g_MapNotes = MapNoteList{}; }

void ResetMapNoteCounters() {
  g_MapNotes.count = static_cast<std::int32_t>(g_MapNotes.notes.size());
  g_MapNotes.current = 0;
}

// A new game starts without the notes of a game played before, and its
// counters at 0.
void ResetMapNotesStep(int) {
  ClearMapNotes();
  ResetMapNoteCounters();
}

int IsSpecialQuestKind(int k) { return g_GameHeader.specialQuestKind == k ? 1 : 0; }

// --- the saved image ----------------------------------------------------------------

namespace {
// Appends the bytes as they lie in memory, so the field's type sets its width in the file.
template <class T>
void Put(std::vector<std::uint8_t>& out, const T& v) {
  const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
  out.insert(out.end(), b, b + sizeof v);
}
}  // namespace

bool WriteMapNoteImage(const MapNote& note, std::vector<std::uint8_t>& out) {
  if (note.text.empty() || note.text.back() != '\0' || note.text.size() > MapNoteTextMax) return false;
  Put(out, note.id);
  Put(out, note.year);
  Put(out, note.month);
  Put(out, note.day);
  Put(out, note.key);
  Put(out, note.stage);
  Put(out, static_cast<std::int16_t>(note.text.size()));
  out.insert(out.end(), note.text.begin(), note.text.end());
  return true;
}

bool ReadMapNoteImage(ByteReader& in, MapNote& note) {
  std::int16_t length;
  if (!in.Value(note.id) || !in.Value(note.year) || !in.Value(note.month) || !in.Value(note.day) ||
      !in.Value(note.key) || !in.Value(note.stage) || !in.Value(length))
    return false;
  if (length < 1) return in.Fail();
  const std::uint8_t* text = in.Take(static_cast<std::size_t>(length));
  if (text == nullptr) return false;
  if (text[length - 1] != '\0') return in.Fail();
  note.text.assign(text, text + length);
  return true;
}

bool WriteMapNoteListImage(const MapNoteList& list, std::vector<std::uint8_t>& out) {
  if (list.count < 0 || list.notes.size() != static_cast<std::size_t>(list.count)) return false;
  Put(out, list.count);
  Put(out, list.current);
  for (const MapNote& note : list.notes)
    if (!WriteMapNoteImage(note, out)) return false;
  return true;
}

// The current note is compared unsigned, so a negative one also lands on the last note: with 3
// notes, -1 becomes 2.
bool ReadMapNoteListImage(ByteReader& in, MapNoteList& list) {
  std::int32_t count;
  // Each note takes at least 15 bytes, 14 fixed and a NUL, so an impossible count is refused
  // before the resize.
  if (!in.Count(count, MapNoteFixedSize + 1) || !in.Value(list.current)) return false;
  list.notes.resize(static_cast<std::size_t>(count));
  for (MapNote& note : list.notes)
    if (!ReadMapNoteImage(in, note)) return false;
  list.count = count;
  // The current note is one of the notes (with none it stays as stored).
  if (count > 0 && static_cast<std::uint32_t>(list.current) >= static_cast<std::uint32_t>(count - 1))
    list.current = count - 1;
  return true;
}
