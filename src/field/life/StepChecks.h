#pragma once
// After every step that was not a field command: the checks of the cell the
// party stands on, the hooks of the main world, the map units, companions
// leaving and the look around.

void AfterMove();
int StepChecks(unsigned char* result);
int RerunStepChecks();
void WorldCellCheck();
int PitCheck();
int WarpCheck();
int TrapCheck();
int ChestAndTargetCheck();
int GuardianContactCheck();
int SecondWorldGuardianCheck();
void SeaPassageLook();
void LookAround();
// Detection of one cell by the party's insight sum (drawn per cell).
int DetectionSucceeds(int insightSum, int hasEffect2);

// Item rows and site flags the checks read.
inline constexpr int SiteFlagSeaPassage = 240;
inline constexpr int LookSeaPassage = 45;
inline constexpr int DetectionRange = 500;
inline constexpr int WanderingTownChance = 1;
inline constexpr int WanderingTownHeroLevel = 15;
