/*
 * The block starts zeroed, so tripState begins as TripNotYet.
 */
#include "world/records/OtherWorldBlock.h"

OtherWorldBlock g_OtherWorldBlock{};
