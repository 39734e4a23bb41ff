#pragma once
// A slot's part files are replaced as one set: every part goes to a
// temporary file first; only when all of them are on disk does a small
// commit record name the set, then the renames follow and the record goes.
// Before a slot is read, listed or deleted, RecoverSlotSet finishes a set
// whose commit record exists and removes temporaries that have none. A kill
// at any instant leaves the slot exactly its previous save or its new one.

#include <cstdint>
#include <string>
#include <vector>

struct SlotPartImage {
  const char* suffix;
  std::vector<std::uint8_t> bytes;
};

inline constexpr const char* SlotTempSuffix = ".new";
inline constexpr const char* SlotCommitSuffix = ".set";

// Writes the parts as one set; 1 when every part is in place.
int WriteSlotSet(int slot, const std::vector<SlotPartImage>& parts);
// Finishes a committed set and removes uncommitted temporaries; 0 when a
// committed set cannot be finished.
int RecoverSlotSet(int slot);
