/*
 * Picks the sealed route of the scenario from its flags and carries out the exchange that opens
 * it. Everything goes through ScenarioRoute, so the check for the pair, the exchange and the test
 * for the route's item agree on the same table row. The belongings are searched by serial, and an
 * instance counts only if its row, kind and state fit. TripAllowed stands apart and reads only the
 * other-world block and the visited marks of towns and dungeons.
 */
#include "town/temple/SealedRoutes.h"

#include <cstddef>
#include <vector>

#include "event/script/ScriptValues.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/ScenarioFlags.h"

// The order of the rows is a priority: with flags 55 and 50 both set, 55 wins because it comes
// first. The last row doubles as the default, so flag 51 has to stay at the end.
const SealedRoute SealedRoutes[SealedRouteCount] = {
    {57, 387, 397, ItemKindScroll, 279}, {58, 388, 398, ItemKindItem, 293},   {55, 385, 395, ItemKindItem, 277},
    {54, 384, 394, ItemKindItem, 275},   {56, 386, 396, ItemKindItem, 276},   {50, 380, 390, ItemKindScroll, 273},
    {52, 382, 392, ItemKindScroll, 271}, {53, 383, 393, ItemKindScroll, 272}, {51, 381, 391, ItemKindScroll, 274},
};

namespace {

constexpr int kDefaultRoute = SealedRouteCount - 1;  // flag 51 or none

// The belongings' serials of an item.dat row that count for the pair.
bool CountsForPair(std::int32_t serial, int item) {
  ItemInstance r{};
  if (FindItemInstance(serial, &r) == 0) return false;
  if (r.tableNumber != item) return false;
  if (r.kind == ItemKindScroll) return r.state != ItemStateSealed;
  return r.kind == ItemKindItem;
}

// The last serial of the belongings that counts, -1 none.
std::int32_t LastHeld(int item) {
  const std::vector<std::int32_t>& items = g_ItemContainers.partyItems.serials;
  // The index is tested before it is lowered, so the unsigned counter ends cleanly at 0 and an
  // empty list is never read.
  for (std::size_t i = items.size(); i-- > 0;)
    if (CountsForPair(items[i], item)) return items[i];
  return NoItem;
}

}  // namespace

int FirstSealedRouteIndex() {
  for (int i = 0; i < SealedRouteCount; ++i)
    if (TestScenarioFlag(SealedRoutes[i].flag) == 1) return i;
  return -1;
}

const SealedRoute& ScenarioRoute() {
  const int i = FirstSealedRouteIndex();
  return SealedRoutes[i >= 0 ? i : kDefaultRoute];
}

int HasSealedPair() {
  const SealedRoute& r = ScenarioRoute();
  return LastHeld(r.sealedItem) != NoItem && LastHeld(r.keyItem) != NoItem ? 1 : 0;
}

int UnsealItem() {
  const SealedRoute& r = ScenarioRoute();
  const std::int32_t sealed = LastHeld(r.sealedItem);
  const std::int32_t key = LastHeld(r.keyItem);
  if (sealed == NoItem || key == NoItem) return 0;
  // Both serials are known by now, so a party with only half of the pair loses nothing.
  RemovePartyItem(sealed);
  RemovePartyItem(key);
  // The route's item is a single instance made with the scenario; one is
  // made now when it is missing, so the pair is never taken for nothing.
  std::int32_t result = FindItemByKind(r.resultKind, r.resultItem);
  const int state = r.resultKind == ItemKindScroll ? ItemStateReady : ItemStateItem;
  if (result == NoItem) result = CreateItemInstance(r.resultKind, r.resultItem, state, 0);
  AddPartyItem(result);
  if (r.flag == ChaliceRouteFlag) AddPartyItem(CreateItemInstance(ItemKindScroll, TimeScrollItem, ItemStateReady, 0));
  return 1;
}

int RouteItemHeld() { return PartyHoldsTableItem(false, ScenarioRoute().resultItem) ? 1 : 0; }

int TripAllowed() {
  if (g_OtherWorldBlock.tripState == TripGoalDone) return 0;
  const int level = g_OtherWorldBlock.tripLevel;
  // The comparison is strict: at trip level 5 an unvisited dungeon of level 4 blocks the trip, one
  // of level 5 does not.
  for (const DungeonRecord& d : g_ScenarioHeader.dungeons)
    if (d.secondWorld != 1 && d.level < level && d.visited == 0) return 0;
  for (const TownRecord& t : g_ScenarioHeader.towns)
    if (t.secondWorld != 1 && t.level < level && t.visited == 0) return 0;
  return 1;
}
