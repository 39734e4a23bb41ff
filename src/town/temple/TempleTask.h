#pragma once
// The temple's task body (argument: the FacilityBlock): the menu, talk and
// information (the standard temple: the menu and talk).

#include <cstdint>

void TempleTask(std::uintptr_t block);
