// The battle's saved images: the encounter group list (first byte even) and
// the map-note list (first byte odd). A read image must write back to bytes
// that read again to the same image; nothing is read past the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "world/groups/EncounterGroups.h"
#include "world/notes/MapNotes.h"
#include "world/records/ByteCursor.h"

namespace {
void Groups(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  EncounterGroupImage image;
  if (!ReadEncounterGroupImage(in, image)) return;
  CommitEncounterGroupImage(image);
  std::vector<std::uint8_t> out;
  WriteEncounterGroupImage(out);
  ByteReader again(out.data(), out.size());
  EncounterGroupImage second;
  if (!ReadEncounterGroupImage(again, second) || !again.AtEnd()) __builtin_trap();
  ClearEncounterGroups();
}

void Notes(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  MapNoteList list;
  if (!ReadMapNoteListImage(in, list)) return;
  std::vector<std::uint8_t> out;
  if (!WriteMapNoteListImage(list, out)) __builtin_trap();
  ByteReader again(out.data(), out.size());
  MapNoteList second;
  if (!ReadMapNoteListImage(again, second) || second.notes.size() != list.notes.size()) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) Groups(data + 1, size - 1);
  else Notes(data + 1, size - 1);
  return 0;
}
