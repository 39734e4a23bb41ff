#pragma once
// What the world model uses of parts of the game that are not built yet: the
// generation steps of the new game that belong to other parts of the world
// model and its neighbours, and the services its records reach into. Each
// stands in as a hook that does nothing (and draws nothing) until its part
// lands and takes the name over.

#include <cstdint>

struct UnitRecord;

// --- New-game steps (in the order of the sequence) --------------------------
void GenerateWorldsStep(int difficulty);        // both worlds, world 0 current
void GenerateDungeonsStep(int difficulty);
void BuildTownMapsStep(int difficulty);
void ResetKeyTableStep(int difficulty);
void ResetItemRegistryStep(int difficulty);     // registry and containers
void SetupRosterStep(int difficulty);           // the 35 characters
void PlaceKeysStep(int difficulty);
void DistributeItemsStep(int difficulty);
void RevealHiddenPassagesStep(int difficulty);  // difficulty 1 only
void ComposePrologueStep(int difficulty);
void ResetEventSlotsStep(int difficulty);       // the three slots and their draws
void SetupSpecialQuestsStep(int difficulty);
void ResetMapNotesStep(int difficulty);
void SetupSummoningUnitStep(int difficulty);
void ChooseReturnTownStep(int difficulty);      // other-world return town and spot
void ComputeWorldTilesStep(int difficulty);
void ChooseDungeonWallsStep(int difficulty);
void CopyTownCellsStep(int difficulty);
void DeleteCheckpointSaveStep(int difficulty);  // slot number + 50

// --- Scenario data of other parts ----------------------------------------------
// Frees worlds, dungeons, towns, keys, items and letters of the scenario.
void FreeScenarioHeapHook();
// Clears the working world record and the scenario header.
void ClearWorldAndScenarioHeaderHook();
// The main world's name (its first six bytes name the era); "" when none.
const char* MainWorldName();
// The number of towns of the scenario (0 while there are none).
int ScenarioTownCount();
void ClearMapNotes();

// --- Item instances -------------------------------------------------------------
// Kind and table number of the instance with that serial; 0 when none.
int FindItemInstance(std::int32_t serial, std::uint8_t* kind, std::uint16_t* tableNumber);
// 1 when an instance of that kind and table number exists.
int ItemInstanceExists(int kind, int tableNumber);
// Returns an item taken from a character to the stock of a town.
void ReturnItemToTownStock(std::int32_t serial);

// --- Special quests, records and letters -------------------------------------
// The character the running special quest keeps for itself, or 0xffff.
int SpecialQuestReservedChara();
// Lets the special quest take a quest item back from a character sent away.
void SpecialQuestTakeBackItem(int id);
// Lets the special quest check its quest weapon after weapons were swapped.
void SpecialQuestCheckWeapon(UnitRecord* unit);
void MarkCharacterSeen(int templateNumber, int bookEntry);
// The letter hooks of the clock (arrivals and deliveries), each with n.
void LetterArrivalsHook(std::uint32_t n);
void LetterDeliveriesHook(std::uint32_t n);
