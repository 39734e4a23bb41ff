// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"


void StartRouteMarkerTask(std::int32_t*) {}
void ResetRouteMarkers() {}
void StartMiniMapTask(std::int32_t*) {}
int RouteExists() { return 0; }
int TakeRouteStep() { return -1; }
