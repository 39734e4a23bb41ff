#pragma once
// The file images of a town and a dungeon as the edition writes them: the
// deluxe ones hold the second-world flag.

#include <type_traits>

#include "edition/Edition.h"
#include "world/records/DungeonRecord.h"
#include "world/records/TownRecord.h"

using DungeonRecordImage = std::conditional_t<IsDeluxe, DungeonRecordImageDeluxe, DungeonRecordImageStandard>;
static_assert(sizeof(DungeonRecordImage) == DungeonRecordSize);
using TownRecordImage = std::conditional_t<IsDeluxe, TownRecordImageDeluxe, TownRecordImageStandard>;
static_assert(sizeof(TownRecordImage) == TownRecordSize);
