#pragma once
// A new scenario: the seeding from its code, the reset of the scenario data
// and the fixed order of the generation steps.

#include <cstdint>

inline constexpr int NewGameStepCount = 21;

// Discards draws before a generation step: the second code number plus the
// step's byte (steps 0-17 the skip permutation, 18-22 the code numbers).
void SkipRandom(int step);

// Seeds the generator from the fourth code number and fills the header's
// skip permutation and battlefield skip count.
void RollScenarioDice();

// Frees the heap data of the current scenario; harmless when called twice.
void FreeScenario();
// Frees the current scenario and clears the records a new game is built
// into (the working world, the scenario header, the second-world block), so
// that a new game made after another is the game made at start-up.
void ClearScenarioRecords();
// Rebuilds the whole game record for the difficulty (1-3); 1 on success.
int StartNewGame(int difficulty);
// 1 when every step succeeded; 0 when the prologue could not be composed (all
// steps still ran).
int NewGameSequence(int difficulty);

// The names of the steps, in order, and the draws each made in the last run
// of NewGameSequence (for the scenario dump tool and the tests).
const char* NewGameStepName(int step);
std::uint64_t NewGameStepDraws(int step);
