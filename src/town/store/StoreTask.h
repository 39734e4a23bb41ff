#pragma once
// The general store's task bodies (argument: the FacilityBlock): the open
// store with its menu, buying, rare goods and selling, and the closed door.

#include <cstdint>

#include "town/store/StoreRules.h"  // StoreOpenState
void GeneralStoreTask(std::uintptr_t block);
void ClosedStoreTask(std::uintptr_t block);
