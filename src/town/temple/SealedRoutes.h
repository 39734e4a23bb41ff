#pragma once
// The sealed route to the enemy's stronghold: which story
// variant the scenario has, the sealed item and its key item that the temple
// exchanges for the route's item, and whether the trip to the other world may
// be offered. The temple and the fortune teller ask these.

#include <cstdint>

struct SealedRoute {
  int flag;         // the scenario flag that selects the variant
  int sealedItem;   // item.dat rows
  int keyItem;
  int resultKind;   // instance kind of the item handed over (5 scroll, 6 item)
  int resultItem;
};

inline constexpr int SealedRouteCount = 9;
// In the order the flags are tested: 57, 58, 55, 54, 56, 50, 52, 53, 51.
extern const SealedRoute SealedRoutes[SealedRouteCount];
// Flag 56 hands over a new time scroll (item 279, kind 5) as well.
inline constexpr int ChaliceRouteFlag = 56;
inline constexpr int TimeScrollItem = 279;

// The index of the first route whose flag is set, -1 when none is.
int FirstSealedRouteIndex();
// The route of the scenario: the first set flag's, else that of flag 51.
const SealedRoute& ScenarioRoute();

// 1 when the belongings hold the variant's sealed item and its key item
// (instances of kind 5 or 6; a sealed scroll does not count).
int HasSealedPair();
// When both are held: takes one of each (searching the belongings from the
// end) and adds the route's item (the existing instance, a new one when
// none exists), with flag 56 also a new time scroll. 1 when exchanged.
int UnsealItem();
// 1 when the party holds the route's item (a member or the belongings).
int RouteItemHeld();

// 0 once the trip's goal was reached, or while a main-world town or dungeon
// below the trip level is still to be visited; else 1.
int TripAllowed();
