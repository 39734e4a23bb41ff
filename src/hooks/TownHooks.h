#pragma once
// What the town frame (town/frame) and the field use of the facilities that
// are not built yet. Each facility's task body is a stand-in that ends at
// once; the open-state questions answer from g_TownHookAnswers.

#include <cstdint>

#include "town/inn/InnTask.h"      // the inn (built)
#include "town/magichouse/MagicHouseTask.h"  // the magic house (built)
#include "town/store/StoreTask.h"  // the general store (built)
#include "town/temple/TempleTask.h"  // the temple (built)

// The special quest's answer to a letter sent to a companion away on it.
void QuestLetterHook(int id);

struct TownHookAnswers {
};
extern TownHookAnswers g_TownHookAnswers;
