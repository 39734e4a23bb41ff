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
// Built: the field effects and the step forward (field/effects).
#include "field/effects/FieldEffects.h"

// What the stand-ins answer until the field lands (tests set it).

// Companion tasks of the field; each ends once its stop word is not 0.
void StartRouteMarkerTask(std::int32_t* busyAndStop);
void ResetRouteMarkers();
void StartMiniMapTask(std::int32_t* stop);
// The route of the route markers: whether one exists, and its next step
// (0-3, the direction of its first marker; -1 none).
int RouteExists();
int TakeRouteStep();
