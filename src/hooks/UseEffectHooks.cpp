#include "hooks/UseEffectHooks.h"

UseEffectAnswers g_UseEffectAnswers;

int PostTrigger106(int itemNumber, int userSlot) {
  ++g_UseEffectAnswers.trigger106Calls;
  g_UseEffectAnswers.lastTrigger106Item = itemNumber;
  g_UseEffectAnswers.lastTrigger106Slot = userSlot;
  return g_UseEffectAnswers.trigger106Taken;
}
