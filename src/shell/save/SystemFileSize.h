#pragma once
// The size of the system file: deluxe edition the version word 450 then the
// eight summaries (514 bytes), standard edition the summaries alone (512).

#include <cstddef>

#include "edition/Edition.h"
#include "shell/save/ScenarioSlots.h"

inline constexpr std::size_t SystemFileSize = (HasSystemFileVersion ? 2 : 0) + ScenarioSlotCount * sizeof(ScenarioSlot);
static_assert(SystemFileSize == (IsDeluxe ? 514 : 512));
