#pragma once
// What the world model uses of its own parts that are not built yet (the
// roster, items, keys and letters). Each stands in as a hook that does
// nothing (and draws nothing) until its part lands and takes the name over;
// the new-game steps of those parts stand in WorldHooks.cpp.

#include <cstdint>

// The letters answer IsLetterInTransitFrom (world/letters/Letters.h).
#include "world/letters/Letters.h"

// The special-item carrier test of a defeated foe of the given type (type 44
// carries one and remembers it for the reward step): 1 when it noted one.
// Built with the field's treasure rules (field/life/Treasure.cpp).
int CaptureItemOnKill(int foeType);
