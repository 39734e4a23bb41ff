#pragma once
// Shared helpers of the roster's files.

#include "world/gen/GenToolkit.h"
#include "world/gen/roster/Roster.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"

namespace roster {

extern RosterFallbacks g_fallbacks;
extern int g_castAttempts;
extern std::uint8_t g_odds[9];

// r() < p: a fresh draw of rand() % 100 against p.
bool Chance(int p);

inline CharaRecord& Rec(int id) { return *GetCharaRecord(id); }
inline void SetFate(int id, int state, int subState) {
  Rec(id).state = static_cast<std::uint8_t>(state);
  Rec(id).subState = static_cast<std::uint8_t>(subState);
}
inline bool FateIs(int id, int state, int subState) { return Rec(id).state == state && Rec(id).subState == subState; }

// The odds o1-o9, by number.
inline int O(int n) { return g_odds[n - 1]; }

void SetFamilyOdds(int adversaryTemplate);
void DrawFamilyFates(int adversaryTemplate);
void SetFamilyFateFlags();
void SetFamilyAges();

void MakeRosterCharacters();
void PlaceRosterCharacters();

// Search bounds shared by the placement loops: after SearchCheckAfter misses
// one exact check whether a candidate exists; a hard stop far beyond.
using gen::SearchCheckAfter;
using gen::SearchHardBound;
// The cast pass makes thirteen characters a try.
inline constexpr long kCastHardBound = 1L << 16;

}  // namespace roster
