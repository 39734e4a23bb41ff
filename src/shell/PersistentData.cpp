/*
 * Carries the seen-bitsets and the system file between disk and memory, and runs the full reset as
 * one table of steps split into a stopping and a starting half. Marks survive a full reset only
 * through their files: the first half writes and frees the sets, the second allocates and reads
 * them again.
 */
#include "shell/PersistentData.h"

#include "world/records/GameHeader.h"
#include "shell/GameState.h"
#include "shell/SeenFiles.h"
#include "shell/save/ScenarioSlots.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

int StartPersistentData() {
  ResetGameHeader();
  // The read compares the file's size with the set's, so the set must have its size first.
  AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
  ReadCharacterSeenBits(CharacterSeenBits);
  AllocEventSeenBits(EventSeenBits, EventBookSize);
  ReadEventSeenBits(EventSeenBits);
  return ReadSystemFile();
}

int StopPersistentData() {
  ClearGameHeader();
  // Must precede the free, since an emptied set is not written.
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

// The order matters, and kStartSteps must follow if a step joins the first half. A missing entry
// would leave a null `run` for RunSteps to call.
const FullResetStep kFullReset[FullResetStepCount] = {
    {"ReleasePartyState", [] { ReleasePartyState(); }},
    {"FreeGameTables", [] { FreeGameTables(); }},
    {"StopPersistentData", [] { StopPersistentData(); }},
    {"StartPersistentData", [] { StartPersistentData(); }},
    {"LoadGameTables", [] { LoadGameTables(); }},
    // The party state set up afresh, with every other record of the game.
    {"ResetGameState", [] { ResetGameState(); }},
};
// The first step of the second half.
constexpr int kStartSteps = 3;

// Runs `first` up to but not including `end`.
void RunSteps(int first, int end) {
  for (int step = first; step < end; ++step) kFullReset[step].run();
}

}  // namespace

void FullReset() {
  StopGameRecords();
  StartGameRecords();
}

void StopGameRecords() { RunSteps(0, kStartSteps); }

void StartGameRecords() { RunSteps(kStartSteps, FullResetStepCount); }

const char* FullResetStepName(int step) {
  return step >= 0 && step < FullResetStepCount ? kFullReset[step].name : "";
}
