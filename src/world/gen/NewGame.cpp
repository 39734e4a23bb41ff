/*
 * Builds a new scenario by running a fixed table of generation steps over one shared random
 * generator. StartNewGame clears the old scenario, then NewGameSequence sets the difficulty, runs
 * the table in order and notes how many draws each step made. Moving a step, or adding a draw to
 * one, can change what later steps produce. RollScenarioDice fills the header bytes that
 * SkipRandom turns into discarded draws, so it has to run first.
 */
#include "world/gen/NewGame.h"
#include "world/gen/NewGameSteps.h"

#include <cstring>

#include "world/gen/items/DistributeItems.h"
#include "world/gen/keys/PlaceKeys.h"
#include "world/items/ItemContainers.h"
#include "world/keys/KeyTable.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/ScenarioHeap.h"
#include "world/gen/ScenarioServices.h"
#include "shell/GameHeader.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"

namespace {

std::uint64_t g_stepDraws[NewGameStepCount];
int g_prologueStored = 1;

struct NewGameStep {
  const char* name;
  void (*run)(int difficulty);
};

void StepCalendar(int) { Calendar(); }
void StepHeroIntoParty(int) { PartyAdd(0, 0); }
// A prologue that cannot be composed fails the sequence, but every later step
// still runs. Nothing here touches the disk: the first save stores the game.
void StepPrologue(int difficulty) { g_prologueStored = ComposePrologueStep(difficulty); }
void StepResetItems(int) { ResetItems(); }
void StepResetKeyTable(int) { ResetKeyTable(); }
void StepPlaceKeys(int) { PlaceKeys(); }
void StepDistributeItems(int) { DistributeItems(); }

// NewGameSequence calls every one of the NewGameStepCount entries. A list shorter than that count
// would still compile and leave null run pointers at its end.
const NewGameStep kSteps[NewGameStepCount] = {
    {"GenerateWorlds", GenerateWorldsStep},
    {"Calendar", StepCalendar},
    {"GenerateDungeons", GenerateDungeonsStep},
    {"BuildTownMaps", BuildTownMapsStep},
    {"ResetKeyTable", StepResetKeyTable},
    {"ResetItems", StepResetItems},
    {"SetupRoster", SetupRosterStep},
    {"PlaceKeys", StepPlaceKeys},
    {"DistributeItems", StepDistributeItems},
    {"RevealHiddenPassages", RevealHiddenPassagesStep},
    {"ComposePrologue", StepPrologue},
    {"PartyAddHero", StepHeroIntoParty},
    {"ResetEventSlots", ResetEventSlotsStep},
    {"SetupSpecialQuests", SetupSpecialQuestsStep},
    {"ResetMapNotes", ResetMapNotesStep},
    {"SetupSummoningUnit", SetupSummoningUnitStep},
    {"ChooseReturnTown", ChooseReturnTownStep},
    {"ComputeWorldTiles", ComputeWorldTilesStep},
    {"ChooseDungeonWalls", ChooseDungeonWallsStep},
    {"CopyTownCells", CopyTownCellsStep},
    {"DeleteCheckpointSave", DeleteCheckpointSaveStep},
};

}  // namespace

// Reads the header as raw bytes 24 to 46, so the layout there must not move. With a second code
// number of 5 and a step byte of 7, 12 draws are discarded.
void SkipRandom(int step) {
  if (step < 0 || step > 22) return;
  const int n = g_GameHeader.scenarioCode[1] + reinterpret_cast<const std::uint8_t*>(&g_GameHeader)[24 + step];
  DiscardRandom(static_cast<std::uint64_t>(n));
}

// Puts each number from 1 to 18 in a random free place, 0xff marking the free ones. A taken place
// costs another draw, so the number of draws depends on the seed; the loop can end because places
// and numbers are equally many.
void RollScenarioDice() {
  GameHeader& h = g_GameHeader;
  SeedRandom(h.scenarioCode[3]);
  std::memset(h.skipPermutation, 0xff, sizeof h.skipPermutation);
  for (int i = 1; i <= 18; ++i) {
    int k;
    do {
      k = Random() % 18;
    } while (h.skipPermutation[k] != 0xff);
    h.skipPermutation[k] = static_cast<std::uint8_t>(i);
  }
  h.battlefieldSkip = static_cast<std::uint8_t>(Random() % 18);
}

void FreeScenario() {
  FreeScenarioHeap();
  FreeCharaTable();
  FreeScenarioBits();
}

void ClearScenarioRecords() {
  FreeScenario();
  ClearWorldAndScenarioHeaderHook();
  // The generator writes only some of the second-world block and the trip
  // the rest (departure date and party, return facing): none of an earlier
  // game's trip may stay in the new one.
  g_OtherWorldBlock = OtherWorldBlock{};
}

int StartNewGame(int difficulty) {
  ClearScenarioRecords();
  return NewGameSequence(difficulty) != 0 ? 1 : 0;
}

int NewGameSequence(int difficulty) {
  SetScenarioDifficulty(difficulty);
  g_prologueStored = 1;
  for (int i = 0; i < NewGameStepCount; ++i) {
    // Draws skipped with DiscardRandom are included, as it advances the same counter.
    const std::uint64_t before = RandomDrawCount();
    kSteps[i].run(difficulty);
    g_stepDraws[i] = RandomDrawCount() - before;
  }
  return g_prologueStored != 0 ? 1 : 0;
}

// A step outside the table gives an empty string, not null, so callers can print the result
// directly.
const char* NewGameStepName(int step) {
  return step >= 0 && step < NewGameStepCount ? kSteps[step].name : "";
}

std::uint64_t NewGameStepDraws(int step) {
  return step >= 0 && step < NewGameStepCount ? g_stepDraws[step] : 0;
}
