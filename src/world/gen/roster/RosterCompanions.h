#pragma once
// Whether the edition's roster reaches the fixed companion and the species
// companions (the deluxe edition's characters 32-34).

#include "edition/Edition.h"
#include "world/gen/roster/Roster.h"

inline constexpr bool RosterHasCompanions = CharaCount > RosterFixedCompanion;
