#pragma once
// The tavern's task bodies (argument: the FacilityBlock): the open tavern
// with its menu, drinks, recruiting, information and dismissal, and the
// closed door by part of the day.

#include <cstdint>

void TavernTask(std::uintptr_t block);
void ClosedTavernTask(std::uintptr_t block);
