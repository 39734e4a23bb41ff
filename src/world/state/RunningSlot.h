#pragma once
// The summary of the running scenario's slot (a checkpoint's is its slot's):
// the difficulty and the option bits the game rules read.

#include "world/records/GameHeader.h"
#include "world/records/ScenarioSlot.h"

inline const ScenarioSlot* RunningSlot() {
  int slot = g_GameHeader.slotNumber;
  if (!IsSummarySlot(slot)) slot -= CheckpointSlotOffset;
  return IsSummarySlot(slot) ? &g_ScenarioSlots[slot] : nullptr;
}
inline int RunningSlotOptions() { return RunningSlot() != nullptr ? RunningSlot()->optionBits : 0; }
inline int RunningSlotDifficulty() { return RunningSlot() != nullptr ? RunningSlot()->difficulty : 0; }
