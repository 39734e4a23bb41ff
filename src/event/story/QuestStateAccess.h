#pragma once
// The special quests' sources read and write their state as Q().

#include "event/story/SageQuestState.h"

inline SpecialQuestState& Q() { return g_SpecialQuestState; }
