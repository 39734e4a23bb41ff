#pragma once
// The audience hall: the ruler (or the court after the disaster, or nobody)
// receives the party by the story's stage; in a town of type 5 the court of
// that town speaks.

#include <cstdint>

void AudienceHallTask(std::uintptr_t block);
