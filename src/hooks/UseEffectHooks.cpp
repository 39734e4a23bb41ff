/*
 * Defines the one shared answers object that the header declares.
 */
#include "hooks/UseEffectHooks.h"

UseEffectAnswers g_UseEffectAnswers;
