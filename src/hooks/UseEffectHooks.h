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
// Brings the party back from the trip to the other world in place of the
// game's end; 1 when the party is on the trip. The return is carried out by
// the field once the caller has wound down (event/story, TripScenes.h).
int ReturnFromOtherWorld();

struct UseEffectAnswers {
};
extern UseEffectAnswers g_UseEffectAnswers;
