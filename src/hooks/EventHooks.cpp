// Stand-ins for the quests and the story: nothing runs, nobody is kept.

#include "hooks/EventHooks.h"
#include "world/gen/NewGameSteps.h"

EventHookAnswers g_EventHookAnswers;

