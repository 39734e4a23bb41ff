#pragma once
// What a use of magic or an item outside battle asks of the events and the
// story that are not built yet: the item trigger and the return from the
// other world. Each stand-in answers "not taken" or "no effect" unless a
// test sets its answer.

#include <cstdint>
#include <string>

// Built: the field effects of magic and items (field/effects).
#include "field/effects/FieldEffects.h"

// Offers trigger 106 (an item was used: item number, user's party slot); 1
// when an event took it.
int PostTrigger106(int itemNumber, int userSlot);
// A summoned group appears beside the party: SummonMapUnit
// (field/life/MapUnitOps.h).
// Brings the party back from the trip to the other world; 1 when it did
// (built in event/story, TripScenes.cpp).
int ReturnFromOtherWorld();

struct UseEffectAnswers {
  int trigger106Taken = 0;
  // Counts and last arguments of the calls.
  int trigger106Calls = 0;
  int lastTrigger106Item = -1;
  int lastTrigger106Slot = -1;
};
extern UseEffectAnswers g_UseEffectAnswers;
