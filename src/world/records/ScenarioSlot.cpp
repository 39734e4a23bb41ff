/*
 * The summaries start zeroed; a slot counts as empty only with 255 in its code.
 */
#include "world/records/ScenarioSlot.h"

ScenarioSlot g_ScenarioSlots[ScenarioSlotCount];
