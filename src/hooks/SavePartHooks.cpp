// Stand-ins for the parts of a saved game whose owners are not built.

#include "hooks/SavePartHooks.h"

#include <cstring>

#include "event/slots/EventSlot.h"
#include "event/story/SageQuestState.h"

void ClearSavePartStandIns() {
  ClearEventSlotTable();
  std::memset(&g_SpecialQuestState, 0, sizeof g_SpecialQuestState);
}
