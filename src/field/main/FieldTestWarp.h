#pragma once
// The field step's hook for a test warp (a test instrument that puts the
// party somewhere else at the field's next step). Null in the programs, which
// carry no test warp; orv-run's program with the test instruments
// (orv-run-test-<edition>) sets it before RunProgram(). Called by the field
// step before it reads the player's input: true when it carried out a queued
// warp as this step's location change.
extern bool (*TestWarpTaker)();
