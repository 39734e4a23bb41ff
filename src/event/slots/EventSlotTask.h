#pragma once
// The life of a quest slot: the task that serves it, the page change, the
// end of a quest and the field's per-step work for the quests.

#include <cstdint>

// The three slot tasks (2, 1, 0), started once at program start.
void StartEventSlotTasks();
void EventSlotTask(std::uintptr_t slot);

// Makes page n (1-16) current: the page words, its level and place.
void SetCurrentPage(int slot, int page);
// Begins a quest whose begin was requested: page 1 current, under way.
void BeginEvent(int slot);
// Runs the slot's posted command; 1 when it ended the quest (*lost set when
// it ended by a lost battle).
int RunEventCommand(int slot, int* lost);
// Ends the quest of `slot`: followers out, the companion who left given back,
// the slot reset; unless lost, the next draw and an autosave.
void EndEvent(int slot, bool lost);
// Releases every held command; 1 when no slot has a command pending.
int EventCommandsIdle();
// After a field step in the main world: moving towns, refills, start chances.
// 1 when a quest began (the caller waits a frame).
int RunEventStepHook();
