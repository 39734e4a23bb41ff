#include "shell/PersistentData.h"

#include "world/records/GameHeader.h"
#include "shell/GameState.h"
#include "shell/SeenFiles.h"
#include "shell/save/ScenarioSlots.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

int StartPersistentData() {
  ResetGameHeader();
  AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
  ReadCharacterSeenBits(CharacterSeenBits);
  AllocEventSeenBits(EventSeenBits, EventBookSize);
  ReadEventSeenBits(EventSeenBits);
  return ReadSystemFile();
}

int StopPersistentData() {
  ClearGameHeader();
  WriteCharacterSeenBits(CharacterSeenBits);
  FreeSeenBits(CharacterSeenBits);
  WriteEventSeenBits(EventSeenBits);
  FreeSeenBits(EventSeenBits);
  return WriteSystemFile();
}

namespace {

struct FullResetStep {
  const char* name;
  void (*run)();
};

const FullResetStep kFullReset[FullResetStepCount] = {
    {"ReleasePartyState", [] { ReleasePartyState(); }},
    {"FreeGameTables", [] { FreeGameTables(); }},
    {"StopPersistentData", [] { StopPersistentData(); }},
    {"StartPersistentData", [] { StartPersistentData(); }},
    {"LoadGameTables", [] { LoadGameTables(); }},
    // The party state set up afresh, with every other record of the game.
    {"ResetGameState", [] { ResetGameState(); }},
};

}  // namespace

void FullReset() {
  for (const FullResetStep& step : kFullReset) step.run();
}

const char* FullResetStepName(int step) {
  return step >= 0 && step < FullResetStepCount ? kFullReset[step].name : "";
}
