#pragma once
// What the player has seen in any scenario so far: the character book's and
// the event footprints' seen-bitsets. They belong to the installation: read
// at start-up and at every full reset, written back at exit and at every
// full reset, raw bytes in ".\Data\" in both editions.

#include <cstdint>
#include <vector>

inline constexpr int CharacterBookSize = 400;
inline constexpr int EventBookSize = 300;
inline constexpr int CharacterSeenBytes = (CharacterBookSize + 9) / 8;
inline constexpr int EventSeenBytes = (EventBookSize + 7) / 8;
static_assert(CharacterSeenBytes == 51 && EventSeenBytes == 38);
inline constexpr const char* CharacterSeenFile = "ZukanDsb.dat";
inline constexpr const char* EventSeenFile = "EvFtMkDsb.dat";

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
// 1 when the file holds exactly the set's bytes; a missing file leaves the
// set empty, one of the wrong size is set aside and read as empty.
int ReadCharacterSeenBits(SeenBits& bits);
int ReadEventSeenBits(SeenBits& bits);
// Replaces the file as a whole; 0 when it cannot be written.
int WriteCharacterSeenBits(const SeenBits& bits);
int WriteEventSeenBits(const SeenBits& bits);
void FreeSeenBits(SeenBits& bits);

// Bits past the set are ignored when marked and read as unseen.
void MarkCharacterSeen(int templateNumber, int bookEntry);
int IsCharacterSeen(int templateNumber, int bookEntry);
void MarkEventSeen(int eventNumber);
int IsEventSeen(int eventNumber);
