// The event layer's step of the new-game sequence.

#include "event/slots/EventDraw.h"
#include "world/gen/NewGameSteps.h"

void ResetEventSlotsStep(int) { ResetEventSlots(); }
