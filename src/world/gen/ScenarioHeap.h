#pragma once
// The heap records of a scenario that FreeScenario gives back, part by part.

// Frees the keys, items and letters of the scenario; harmless when called
// twice.
void FreeScenarioHeapHook();
