#pragma once
// The heap data of a running scenario beyond the character table and the
// bitsets: dungeons and towns, keys and locks, item instances and their
// containers, letters.

// Frees all of it; harmless when called twice.
void FreeScenarioHeap();
