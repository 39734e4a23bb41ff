// Stand-ins for the camp and party screens: nothing shown.

#include "hooks/CampHooks.h"

void ClearFormationCellCursor() {}
