#pragma once
// What the world generator answers about the scenario it made, for the
// records and rules that only need a name or a count.

// Clears the working world record and the scenario header.
void ClearWorldAndScenarioHeaderHook();
// The main world's name (its first six bytes name the era); "" when none.
const char* MainWorldName();
// The number of towns of the scenario (0 while there are none).
int ScenarioTownCount();
