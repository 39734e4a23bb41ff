#pragma once
// Puts the party into world n for a test. The deluxe edition switches between
// its two worlds; the standard edition has one world and nothing to set, so
// the code under test must behave there as in the main world.

#include "world/records/WorldRecord.h"

inline void SetCurrentWorld([[maybe_unused]] int n) {
#if defined(ORV_EDITION_DELUXE)
  CurrentWorldIndex = n;
#endif
}
