#pragma once
// What other layers use of the field (field/). Every service is built now;
// this header gathers the field's headers that the other layers include
// through it.

// The level-up, the after-move sequence and the map units (field/life).
#include "field/life/MapUnitOps.h"
#include "field/life/StepChecks.h"
#include "field/life/Treasure.h"
// The field effects and the step forward (field/effects).
#include "field/effects/FieldEffects.h"
// The route markers and the mini-map.
#include "field/minimap/MiniMap.h"
#include "field/route/RouteMarkers.h"
