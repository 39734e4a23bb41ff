// Stand-ins for what the town facilities use of the special quests.

#include "hooks/TownHooks.h"

TownHookAnswers g_TownHookAnswers;

