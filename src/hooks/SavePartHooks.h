#pragma once
// The parts of a saved game whose records are not built yet. Each stands in
// until its owner takes the name over.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/Edition.h"
#include "world/records/SavePartImage.h"

// Empties the stand-in records and the event slots (the scenario is freed).
void ClearSavePartStandIns();
