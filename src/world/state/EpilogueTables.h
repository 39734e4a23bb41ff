#pragma once
// Per-character bytes the ending keeps while it writes the epilogues:
// partners, the one each character loves, and the town the epilogue
// sentences chose for each (so partners end up in the same town).

#include <cstdint>

#include "edition/Edition.h"

inline constexpr std::uint8_t EpilogueNone = 0xff;

struct EpilogueTables {
  std::uint8_t partnerOf[CharaCount];   // mutual partner
  std::uint8_t belovedOf[CharaCount];   // the one this character loves
  std::uint8_t townOf[CharaCount];      // town chosen by the sentences
};

extern EpilogueTables g_Epilogue;

// Every entry none.
void ResetEpilogueTables();
