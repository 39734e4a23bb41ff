#pragma once
// The magic house's task body (argument: the FacilityBlock): the menu, its
// goods and the three treatments.

#include <cstdint>

void MagicHouseTask(std::uintptr_t block);
