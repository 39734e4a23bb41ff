/*
 * Moves the seen-bitsets between memory and their files in the shared data folder. Both sets go
 * through the same two helpers and differ only in file name. The caller allocates a set before
 * reading it, since its current size is the size the file must have, and writes it before freeing
 * it.
 */
#include "shell/SeenFiles.h"

#include <string>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "shell/save/SlotFileNames.h"

namespace {

std::string SeenPath(const char* name) { return std::string(SharedDataFolder) + name; }

int ReadSeenFile(SeenBits& bits, const char* name) {
  const std::string path = SeenPath(name);
  // Done before the existence check, so leftovers go even when the file itself is missing.
  RemoveStrayTemporaries(path.c_str(), AtomicTempSuffix);
  if (!FileExistsInDir(SharedDataFolder, name)) return 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(path.c_str(), bytes, bits.bytes.size() + 1)) return 0;
  if (bytes.size() != bits.bytes.size()) {
    SetGameFileAside(path.c_str());
    return 0;
  }
  // Reached only with a matching size; every earlier return leaves the set's bytes as they were.
  bits.bytes = std::move(bytes);
  return 1;
}

int WriteSeenFile(const SeenBits& bits, const char* name) {
  if (bits.bytes.empty()) return 0;
  // Written back at every full reset (each load of a game), mostly
  // unchanged: an unchanged file costs the load's frame no flush to disk.
  return ReplaceFileIfChanged(SeenPath(name).c_str(), bits.bytes.data(), bits.bytes.size());
}

}  // namespace

int ReadCharacterSeenBits(SeenBits& bits) { return ReadSeenFile(bits, CharacterSeenFile); }
int ReadEventSeenBits(SeenBits& bits) { return ReadSeenFile(bits, EventSeenFile); }
int WriteCharacterSeenBits(const SeenBits& bits) { return WriteSeenFile(bits, CharacterSeenFile); }
int WriteEventSeenBits(const SeenBits& bits) { return WriteSeenFile(bits, EventSeenFile); }
