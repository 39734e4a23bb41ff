// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"

FieldHookAnswers g_FieldHookAnswers;

// A second effect raises the count but overwrites the code, so only the latest code is kept.
void RunFieldEffect(int code, int) {
  ++g_FieldHookAnswers.fieldEffects;
  g_FieldHookAnswers.lastFieldEffect = code;
}
void StartKeyLockHint(int, int) { ++g_FieldHookAnswers.keyHints; }
void StepForward() { ++g_FieldHookAnswers.stepsForward; }
