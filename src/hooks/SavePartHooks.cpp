// Stand-ins for the parts of a saved game whose owners are not built.

#include "hooks/SavePartHooks.h"

#include <cstring>

std::uint8_t g_EventSlotTableBlock[EventSlotTableSaveSize];
std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];

void RebindEventSlotEvents() {}
UnitRecord* FindEventFollowerUnit(int, int, int) { return nullptr; }

void ClearSavePartStandIns() {
  std::memset(g_EventSlotTableBlock, 0, sizeof g_EventSlotTableBlock);
  std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
}
