/*
 * Runs the roster step of a new scenario, where the character table must exist before characters
 * are made, placed and related. The counters and odds row are shared state that outlives the run
 * for the accessors.
 */
#include "world/gen/roster/Roster.h"

#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGameSteps.h"
#include "world/gen/roster/RosterInternal.h"
#include "world/state/ScenarioFlags.h"

namespace roster {

RosterFallbacks g_fallbacks;
int g_castAttempts = 0;
std::uint8_t g_odds[9] = {};

// Spends one draw even when p is 0 (never true) or 100 (always true).
bool Chance(int p) { return Random() % 100 < p; }

}  // namespace roster

void SetupRoster(int difficulty) {
  roster::g_fallbacks = RosterFallbacks{};
  roster::g_castAttempts = 0;
  // No later step runs without the table, so the imported entries are released here.
  if (!AllocCharaTable()) {
    FreeImportedCompanions();
    return;
  }
  roster::MakeRosterCharacters();
  roster::PlaceRosterCharacters();
  for (int id = 0; id < CharaCount; ++id) InitRelationsToward(id);
  AllocEventBits();
  AllocMetBits(difficulty);
}

void SetupRosterStep(int difficulty) { SetupRoster(difficulty); }

const std::uint8_t* LastFamilyOdds() { return roster::g_odds; }
const RosterFallbacks& LastRosterFallbacks() { return roster::g_fallbacks; }
int LastCastAttempts() { return roster::g_castAttempts; }
