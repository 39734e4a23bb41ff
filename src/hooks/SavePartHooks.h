#pragma once
// The parts of a saved game whose records are not built yet. Each stands in
// until its owner takes the name over: the event-slot table and deck (01c)
// and the special-quest state (18c) as zero blocks of their sizes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "edition/Edition.h"
#include "world/records/SavePartImage.h"

struct UnitRecord;

// --- 01c, 18c --------------------------------------------------------------------
extern std::uint8_t g_EventSlotTableBlock[EventSlotTableSaveSize];
extern std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];
// Sets each active event slot's event record again from its event index.
void RebindEventSlotEvents();
// The unit the active quest (event number, page, entry) holds, or null.
UnitRecord* FindEventFollowerUnit(int eventNumber, int page, int entry);

// Empties the stand-in records (the scenario is freed).
void ClearSavePartStandIns();
