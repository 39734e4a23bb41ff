#pragma once
// What the player has seen in any scenario so far: the character book's and
// the event footprints' seen-bitsets. They belong to the installation: the
// shell reads them at start-up and at every full reset and writes them back
// at exit and at every full reset (shell/SeenFiles.h).

#include <cstdint>
#include <vector>

inline constexpr int CharacterBookSize = 400;
inline constexpr int EventBookSize = 300;
inline constexpr int CharacterSeenBytes = (CharacterBookSize + 9) / 8;
inline constexpr int EventSeenBytes = (EventBookSize + 7) / 8;
static_assert(CharacterSeenBytes == 51 && EventSeenBytes == 38);

// Two characters of special templates have bits of their own.
inline constexpr int SpecialSeenTemplateA = 120;
inline constexpr int SpecialSeenTemplateB = 202;
inline constexpr int SpecialSeenBitA = 401;
inline constexpr int SpecialSeenBitB = 402;

// One set: its bytes (empty while not allocated) and its entry count.
struct SeenBits {
  std::vector<std::uint8_t> bytes;
  int entries = 0;
};
extern SeenBits CharacterSeenBits;
extern SeenBits EventSeenBits;

void AllocCharacterSeenBits(SeenBits& bits, int n);
void AllocEventSeenBits(SeenBits& bits, int n);
void FreeSeenBits(SeenBits& bits);

// Bits past the set are ignored when marked and read as unseen.
void MarkCharacterSeen(int templateNumber, int bookEntry);
int IsCharacterSeen(int templateNumber, int bookEntry);
void MarkEventSeen(int eventNumber);
int IsEventSeen(int eventNumber);
