#include "hooks/BattleHooks.h"

void ResetFieldDisplay() {}
