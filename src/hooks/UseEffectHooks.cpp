#include "hooks/UseEffectHooks.h"

UseEffectAnswers g_UseEffectAnswers;

int ReturnFromOtherWorld() {
  ++g_UseEffectAnswers.otherWorldReturns;
  return g_UseEffectAnswers.otherWorldReturnWorks;
}
