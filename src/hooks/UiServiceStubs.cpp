// Services the menu toolkit reaches into that other screens provide. Until
// they land, each stands in with "nothing shown".

#include "hooks/UiHooks.h"

void ShowPickMarker(int, int) {}
void HidePickMarker() {}
void ClearFormationCellCursor() {}
