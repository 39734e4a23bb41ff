#pragma once
// The parts of a saved game whose records are not built yet. Each stands in
// until its owner takes the name over: the special-quest state (18c) as a
// zero block of its size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/Edition.h"
#include "world/records/SavePartImage.h"

// --- 18c --------------------------------------------------------------------
extern std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];

// Empties the stand-in records and the event slots (the scenario is freed).
void ClearSavePartStandIns();
