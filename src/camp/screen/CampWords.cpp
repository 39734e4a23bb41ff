/*
 * Gives the shared words of the camp and its sub-screens their starting values, with no field
 * effect pending.
 */
#include "camp/screen/CampWords.h"

std::int32_t SubScreenState = 0;
std::int32_t SubScreenInnerState = 0;
PendingFieldEffectWords PendingFieldEffect = {FieldEffectNone, -1};
std::int32_t CampEventPending = 0;
std::int32_t CampLeaveRequest = 0;

void ClearPendingFieldEffect() { PendingFieldEffect = {FieldEffectNone, -1}; }
