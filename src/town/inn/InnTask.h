#pragma once
// The inn's task body (argument: the FacilityBlock): the menu, the night's
// stay with haggling, the storage, the letter desk and the leaving remark.

#include <cstdint>

void InnTask(std::uintptr_t block);
