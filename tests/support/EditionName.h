#pragma once
// The edition's name, as the golden frames' files begin.

#include <string>

#include "edition/Edition.h"

namespace testedition {

inline std::string EditionName() { return IsDeluxe ? "deluxe" : "standard"; }

}  // namespace testedition
