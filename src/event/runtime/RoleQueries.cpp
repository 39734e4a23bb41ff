#include "event/runtime/RoleQueries.h"

#include <cstdint>

#include "event/slots/EventSlot.h"

namespace {

enum class RoleList { A, B, C };

bool ListHolds(const EventSlot& s, RoleList which, int chara) {
  const std::int32_t* list = which == RoleList::A ? s.EventListA : which == RoleList::B ? s.EventListB : s.EventListC;
  const int size = which == RoleList::A ? EventListACount : which == RoleList::B ? EventListBCount : EventListCCount;
  for (int i = 0; i < size; ++i)
    if (list[i] == chara) return true;
  return false;
}

int AnyHolds(RoleList which, int chara) {
  if (chara < 0) return 0;
  for (int slot = 0; slot < EventSlotCount; ++slot)
    if (IsEventSlotActive(slot) && ListHolds(SlotAt(slot), which, chara)) return 1;
  return 0;
}

void FinishHolding(RoleList which, int chara) {
  if (chara < 0) return;
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    if (!IsEventSlotActive(slot)) continue;
    EventSlot& s = SlotAt(slot);
    if (!ListHolds(s, which, chara)) continue;
    s.EventCommand = EventCommandFinish;
    s.CommandHold = 0;
  }
}

}  // namespace

int IsCharaInEventListA(int chara) { return AnyHolds(RoleList::A, chara); }
int IsValueHeldByEvent(int chara) { return AnyHolds(RoleList::B, chara); }
void FinishEventsHoldingChara(int chara) { FinishHolding(RoleList::C, chara); }
void FinishEventsListingA(int chara) { FinishHolding(RoleList::A, chara); }
void FinishEventsListingB(int chara) { FinishHolding(RoleList::B, chara); }
