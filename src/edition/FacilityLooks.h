#pragma once
// How the town facilities look in each edition.

#include "edition/Edition.h"

// The deluxe facilities have backgrounds of their own in a town of type 5;
// the standard ones show the same background in every town.
inline constexpr bool HasTownType5Backgrounds = IsDeluxe;
