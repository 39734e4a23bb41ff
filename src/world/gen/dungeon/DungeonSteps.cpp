// The new-game steps that belong to the dungeons.

#include "world/gen/NewGameSteps.h"
#include "world/maps/DungeonCells.h"
#include "world/gen/dungeon/DungeonGen.h"

void GenerateDungeonsStep(int difficulty) { GenerateDungeons(difficulty); }
void RevealHiddenPassagesStep(int difficulty) { RevealHiddenExits(difficulty); }
void ChooseDungeonWallsStep(int) { ComputeDungeonTiles(); }
