/*
 * Prints the event slots with their drawn pages, then the deck. The state of a slot comes from
 * g_EventSlots, while the number of pages comes from the event record at the same index in
 * g_EventSlotRecords, so the two arrays must stay in step.
 */
#include "shell/dump/EventDump.h"

#include <cstdio>

#include "shell/dump/DumpText.h"
#include "event/slots/EventSlot.h"
#include "world/tables/EventTable.h"

void PrintEvents() {
  std::printf("[events]\n");
  for (int slot = 0; slot < EventSlotCount; ++slot) {
    const EventSlot& s = g_EventSlots.Slots[slot];
    std::printf("slot %d event %d state %d page %d pending draws %d hints %d moving town %d block %d\n", slot,
                s.EventIndex, s.State, s.Page, s.PendingDraws, s.HintCount, s.MovingTownEvent, s.MovingTownBlock);
    const EventRecord* record = g_EventSlotRecords[slot];
    // Without a record there is no page count, so such a slot gets its state line and no pages.
    if (record == nullptr) continue;
    // The record's count is capped at EventPageCount because the page arrays of the slot are
    // indexed with it.
    const int pages = record->Head.PageCount < EventPageCount ? record->Head.PageCount : EventPageCount;
    for (int p = 0; p < pages; ++p) {
      const EventPageMarker& m = s.PageMarker[p];
      std::printf("  page %d drawn level %d dungeon %d block %d marker %d at %d %d,%d floor %d names", p + 1,
                  s.PageLevelDrawn[p], s.PageDungeon[p], s.PageRegionBlock[p], m.Id, m.LocationKind, m.X, m.Y,
                  m.Floor);
      for (int e = 0; e < EventEntryCount; ++e)
        if (s.EntryNames[p][e][0] != '\0') std::printf(" \"%s\"", DumpText(s.EntryNames[p][e], EntryNameSize).c_str());
      std::printf("\n");
    }
  }
  std::printf("deck level %d:", g_EventSlots.Deck.Level);
  for (std::int32_t d : g_EventSlots.Deck.Drawn) std::printf(" %d", d);
  std::printf("\n");
}
