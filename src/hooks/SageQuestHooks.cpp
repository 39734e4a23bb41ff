// What the special quests' hooks answer lives with the quests (event/story);
// the answers block stays for the tests that count through it.

#include "hooks/SageQuestHooks.h"

SpecialQuestHookAnswers g_SpecialQuestHookAnswers;
