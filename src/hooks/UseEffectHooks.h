#pragma once
// What a use of magic or an item outside battle asks of the events and the
// story that are not built yet: the return from the other world. The
// stand-in answers "no effect" unless a test sets its answer.

#include <cstdint>
#include <string>

// Built: the field effects of magic and items (field/effects).
#include "field/effects/FieldEffects.h"

// An item used is offered to the quests: PostItemTrigger
// (event/runtime/EventTriggers.h).
// A summoned group appears beside the party: SummonMapUnit
// (field/life/MapUnitOps.h).
// Brings the party back from the trip to the other world; 1 when it did
// (the stand-in answers otherWorldReturnWorks).
int ReturnFromOtherWorld();

struct UseEffectAnswers {
  int otherWorldReturnWorks = 0;
  // Counts and last arguments of the calls.
  int otherWorldReturns = 0;
};
extern UseEffectAnswers g_UseEffectAnswers;
