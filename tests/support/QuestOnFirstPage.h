#pragma once
// A quest under way in an event slot, on the first page of its record: the
// page's head and the slot both name the place kind and the scene kind it
// lies in, the slot its level too. What a test needs beyond that (page
// count, conditions, dungeons) it sets on what this returns.

#include <cstdint>

#include "event/slots/EventSlot.h"
#include "world/tables/EventTable.h"

// Slot `slot` runs event `eventIndex`, whose record is `record` (which must
// outlive the slot's use of it).
inline EventSlot& StartQuestOnFirstPage(int slot, EventRecord& record, int eventIndex, int placeKind, int scene,
                                        int level) {
  EventPageHead& head = record.Pages[0].Head;
  head.PlaceKind = static_cast<std::uint8_t>(placeKind);
  head.SceneKind = static_cast<std::uint8_t>(scene);
  EventSlot& s = SlotAt(slot);
  s.EventIndex = eventIndex;
  s.State = SlotUnderWay;
  s.Page = 1;
  s.PagePlaceKind = placeKind;
  s.PageScene = scene;
  s.PageLevel = level;
  g_EventSlotRecords[slot] = &record;
  return s;
}
