#pragma once
#include <cstdint>
// What other layers use of the field (field/) before it is built. Each
// stands in as a hook that shows nothing until the field takes the name
// over.


// Built: the level-up, the after-move sequence and the map units
// (field/life).
#include "field/life/MapUnitOps.h"
#include "field/life/StepChecks.h"
#include "field/life/Treasure.h"
// Built: the route markers and the mini-map.
#include "field/minimap/MiniMap.h"
#include "field/route/RouteMarkers.h"

// What the stand-ins answer until the field lands (tests set it).
struct FieldHookAnswers {
  int fieldEffects = 0;
  int lastFieldEffect = -1;
  int keyHints = 0;
  int stepsForward = 0;
};
extern FieldHookAnswers g_FieldHookAnswers;

// The field effects and story commands that a camp result leaves.
void RunFieldEffect(int code, int argument);
// The key-and-lock hint for the two camp result words.
void StartKeyLockHint(int argument, int entry);
// Moves the party one cell on in its facing.
void StepForward();
