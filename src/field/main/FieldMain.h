#pragma once
// The field main task: one field step a frame on the world map, in a town
// or in a dungeon, until the scene changes.

#include <cstdint>

#include "field/main/FieldAction.h"

void StartFieldScene();
void FieldMainTask(std::uintptr_t);
// One step; returns GameOverPending when set, else the moved flag (cleared).
int FieldStep(FieldInputBlock* input, std::int32_t* busy);
int FieldLeaveTest();
void FieldTimeStep();
void DailyMoraleDrop();
void SetFieldUseContext();
void SetScreenPlaceContext();

void ActionDispatch(std::int32_t* busy);
void DoLocationChange();
void DoFieldSpecial();
void DoFieldCommand();
void PendingFieldCommand();
// The save command (the deluxe edition's quick save): SaveGame of the
// current slot, then its caption.
int SaveFromField();

// The save command's caption (its failure's is SaveFailedCaption).
inline constexpr const char* SavedCaption = "セーブしました。";

// Units of game time a move takes.
inline constexpr int WorldStepUnits = 10;
inline constexpr int LocalStepUnits = 2;
// The night mark within a day.
inline constexpr int NightfallUnit = 600;
// Camp result codes the field reads.
inline constexpr int CampResultNone = -1;
inline constexpr int CampResultKeyHint = 220;
inline constexpr int CampResultSummoned = 261;
inline constexpr int CommandSealedStone = 276;
inline constexpr int CommandFerry = 277;
inline constexpr int CommandEffect275 = 275;
inline constexpr int CommandEffect278 = 278;
// Event trigger kind posted on arriving somewhere.
inline constexpr int TriggerArrival = 102;
