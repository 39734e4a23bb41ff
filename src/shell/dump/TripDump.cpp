/*
 * Prints the trip section of a state dump, built from the trip functions, the second world's
 * block, the slot number and the scenario's dungeon table. The body is compiled in the deluxe
 * edition; otherwise the heading is followed by one fixed line.
 */
#include "shell/dump/TripDump.h"

#include <cstdio>

#include "edition/Edition.h"
#include "event/story/OtherWorldTrip.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"

void PrintTrip() {
  std::printf("[trip]\n");
#if defined(ORV_EDITION_DELUXE)
  const OtherWorldBlock& b = g_OtherWorldBlock;
  int town = -1, x = -1, y = -1, facing = -1;
  ReturnPlace(&town, &x, &y, &facing);
  std::printf("summoning pending %d\n", SummoningPending());
  std::printf("trip state %d, return town %d at %d,%d facing %d, sage here %d, party at sage %d\n", TripState(), town,
              x, y, facing, SageIsHere(), PartyAtSage());
  std::printf("departure party");
  for (int s = 0; s < TripPartySize; ++s) std::printf(" %d", b.departureParty[s]);
  std::printf("\n");
  const int slot = g_GameHeader.slotNumber;
  // A slot that is not a summary slot has no checkpoint: -1 is printed, and SlotExists is not
  // asked about it.
  const int checkpoint = IsSummarySlot(slot) ? slot + CheckpointSlotOffset : -1;
  std::printf("checkpoint slot %d present %d\n", checkpoint, checkpoint >= 0 ? SlotExists(checkpoint) : 0);
  // The goal: the chest at the start of the far dungeon floor's exit corridor.
  const int d = b.farDungeon, f = b.farDungeonFloor;
  const auto& dungeons = g_ScenarioHeader.dungeons;
  // Floor 0 means no goal. Both saved indices are checked before use: with five floor entries,
  // floors 1 to 4 pass and 5 prints "goal none".
  if (f != 0 && d >= 0 && static_cast<std::size_t>(d) < dungeons.size() && f > 0 &&
      static_cast<std::size_t>(f) < dungeons[static_cast<std::size_t>(d)].floors.size()) {
    const auto& head = dungeons[static_cast<std::size_t>(d)].floors[static_cast<std::size_t>(f)].head;
    std::printf("goal dungeon %d floor %d at %d,%d\n", d, f, head.exitStartX, head.exitStartY);
  } else {
    std::printf("goal none\n");
  }
#else
  std::printf("no summoning, no trip\n");
#endif
}
