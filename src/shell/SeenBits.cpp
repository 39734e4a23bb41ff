/*
 * Keeps two bitsets, one for characters and one for events, in which a set bit means seen.
 * Allocation sizes and zeroes a set, reading replaces its bytes with the file's, and marking and
 * testing then work on memory alone until the set is written. A set must be allocated before it is
 * read, because its size decides which file is accepted.
 */
#include "shell/SeenBits.h"

#include <string>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "shell/save/SlotFileNames.h"

SeenBits CharacterSeenBits;
SeenBits EventSeenBits;

namespace {

std::string SeenPath(const char* name) { return std::string(SharedDataFolder) + name; }

int ReadSeenFile(SeenBits& bits, const char* name) {
  const std::string path = SeenPath(name);
  RemoveStrayTemporaries(path.c_str(), AtomicTempSuffix);
  if (!FileExistsInDir(SharedDataFolder, name)) return 0;
  std::vector<std::uint8_t> bytes;
  // Asks for one byte more than the set holds, so that a file that is too long differs in size
  // below.
  if (!ReadGameFile(path.c_str(), bytes, bits.bytes.size() + 1)) return 0;
  if (bytes.size() != bits.bytes.size()) {
    SetGameFileAside(path.c_str());
    return 0;
  }
  bits.bytes = std::move(bytes);
  return 1;
}

int WriteSeenFile(const SeenBits& bits, const char* name) {
  // A set that was never allocated, or was already freed, must not replace the file with an empty
  // one.
  if (bits.bytes.empty()) return 0;
  return AtomicReplaceFile(SeenPath(name).c_str(), bits.bytes.data(), bits.bytes.size());
}

void SetBit(SeenBits& bits, unsigned bit) {
  // Bit 401 is byte 50, mask 1 << 1.
  if (bit / 8 < bits.bytes.size()) bits.bytes[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

int TestBit(const SeenBits& bits, unsigned bit) {
  return bit / 8 < bits.bytes.size() && (bits.bytes[bit / 8] >> (bit % 8) & 1) != 0 ? 1 : 0;
}

// The two special templates ignore their book entry. For the others a negative entry turns into a
// large number, -1 into 65535, which lies past the set and so is neither marked nor found.
unsigned CharacterBit(int templateNumber, int bookEntry) {
  if (templateNumber == SpecialSeenTemplateA) return SpecialSeenBitA;
  if (templateNumber == SpecialSeenTemplateB) return SpecialSeenBitB;
  return static_cast<std::uint16_t>(bookEntry);
}

}  // namespace

void AllocCharacterSeenBits(SeenBits& bits, int n) {
  bits.entries = n;
  // Adding 9 rather than 7 makes room for the special bits: 400 entries give 51 bytes, bits 0 to
  // 407, which takes in 401 and 402.
  bits.bytes.assign(static_cast<std::size_t>((n + 9) / 8), 0);
}

void AllocEventSeenBits(SeenBits& bits, int n) {
  bits.entries = n;
  bits.bytes.assign(static_cast<std::size_t>((n + 7) / 8), 0);
}

int ReadCharacterSeenBits(SeenBits& bits) { return ReadSeenFile(bits, CharacterSeenFile); }
int ReadEventSeenBits(SeenBits& bits) { return ReadSeenFile(bits, EventSeenFile); }
int WriteCharacterSeenBits(const SeenBits& bits) { return WriteSeenFile(bits, CharacterSeenFile); }
int WriteEventSeenBits(const SeenBits& bits) { return WriteSeenFile(bits, EventSeenFile); }

void FreeSeenBits(SeenBits& bits) {
  bits.bytes.clear();
  // clear() alone would keep the memory reserved.
  bits.bytes.shrink_to_fit();
}

void MarkCharacterSeen(int templateNumber, int bookEntry) {
  SetBit(CharacterSeenBits, CharacterBit(templateNumber, bookEntry));
}
int IsCharacterSeen(int templateNumber, int bookEntry) {
  return TestBit(CharacterSeenBits, CharacterBit(templateNumber, bookEntry));
}
void MarkEventSeen(int eventNumber) { SetBit(EventSeenBits, static_cast<std::uint16_t>(eventNumber)); }
int IsEventSeen(int eventNumber) { return TestBit(EventSeenBits, static_cast<std::uint16_t>(eventNumber)); }
