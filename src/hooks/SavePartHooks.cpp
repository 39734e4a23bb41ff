// Stand-ins for the parts of a saved game whose owners are not built.

#include "hooks/SavePartHooks.h"

#include <cstring>

#include "event/slots/EventSlot.h"

std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];

void ClearSavePartStandIns() {
  ClearEventSlotTable();
  std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
}
