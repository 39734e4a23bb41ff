#pragma once
// The finished scenarios of the earlier game the wizard offers to take the
// companions from: up to seven, read when a destination slot was chosen.

#include <cstdint>

struct LegacyCandidate {
  char title[21];
  char heroName[21];
  std::uint8_t code[5];
  std::int32_t level;
  std::int32_t usable;  // 1 when its companions can be taken over
};

inline constexpr int LegacyCandidateCount = 7;
extern LegacyCandidate g_LegacyCandidates[LegacyCandidateCount];

// Clears the candidates and reads the earlier game's scenarios into them.
void PrepareLegacyCandidates();
int AnyLegacyUsable();
