/*
 * Keeps two bitsets addressed by byte (bit / 8) and position within it (bit % 8). A set must be
 * allocated before marks stick, since an empty one ignores them and reads as unseen.
 */
#include "world/state/SeenBits.h"


SeenBits CharacterSeenBits;
SeenBits EventSeenBits;

namespace {

void SetBit(SeenBits& bits, unsigned bit) {
  if (bit / 8 < bits.bytes.size()) bits.bytes[bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
}

int TestBit(const SeenBits& bits, unsigned bit) {
  return bit / 8 < bits.bytes.size() && (bits.bytes[bit / 8] >> (bit % 8) & 1) != 0 ? 1 : 0;
}

unsigned CharacterBit(int templateNumber, int bookEntry) {
  if (templateNumber == SpecialSeenTemplateA) return SpecialSeenBitA;
  if (templateNumber == SpecialSeenTemplateB) return SpecialSeenBitB;
  // The cast turns an entry of -1 into 65535, which the size checks reject, instead of a negative
  // index.
  return static_cast<std::uint16_t>(bookEntry);
}

}  // namespace

void AllocCharacterSeenBits(SeenBits& bits, int n) {
  bits.entries = n;
  // For 400 entries this gives 51 bytes, bits 0 to 407, which leaves room for the special bits 401
  // and 402.
  bits.bytes.assign(static_cast<std::size_t>((n + 9) / 8), 0);
}

void AllocEventSeenBits(SeenBits& bits, int n) {
  bits.entries = n;
  bits.bytes.assign(static_cast<std::size_t>((n + 7) / 8), 0);
}


void FreeSeenBits(SeenBits& bits) {
  bits.bytes.clear();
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
