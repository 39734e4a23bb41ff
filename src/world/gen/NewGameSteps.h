#pragma once
// The generation steps of a new game, in the order of the sequence. Each
// takes the difficulty (1-3). The steps that set up the events and the
// story's quests are defined in event/, the checkpoint's deletion in
// shell/save: the sequence calls up to them (tests/source/UpwardCalls.txt).

void GenerateWorldsStep(int difficulty);        // both worlds, world 0 current
void GenerateDungeonsStep(int difficulty);
void BuildTownMapsStep(int difficulty);
void SetupRosterStep(int difficulty);           // the 35 characters
void RevealHiddenPassagesStep(int difficulty);  // difficulty 1 only
int ComposePrologueStep(int difficulty);        // kept for the first save; 0 when none was composed
void ResetEventSlotsStep(int difficulty);       // the three slots and their draws
void SetupSpecialQuestsStep(int difficulty);
void ResetMapNotesStep(int difficulty);
void SetupSummoningUnitStep(int difficulty);
void ChooseReturnTownStep(int difficulty);      // other-world return town and spot
void ComputeWorldTilesStep(int difficulty);
void ChooseDungeonWallsStep(int difficulty);
void CopyTownCellsStep(int difficulty);
void DeleteCheckpointSaveStep(int difficulty);  // slot number + 50, gone at the first save
