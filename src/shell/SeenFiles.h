#pragma once
// The seen-bitsets' files: raw bytes in ".\Data\" in both editions, read at
// start-up and at every full reset, written back at exit and at every full
// reset.

#include "world/state/SeenBits.h"

inline constexpr const char* CharacterSeenFile = "ZukanDsb.dat";
inline constexpr const char* EventSeenFile = "EvFtMkDsb.dat";

// 1 when the file holds exactly the set's bytes; a missing file leaves the
// set empty, one of the wrong size is set aside and read as empty.
int ReadCharacterSeenBits(SeenBits& bits);
int ReadEventSeenBits(SeenBits& bits);
// Replaces the file as a whole; 0 when it cannot be written.
int WriteCharacterSeenBits(const SeenBits& bits);
int WriteEventSeenBits(const SeenBits& bits);
