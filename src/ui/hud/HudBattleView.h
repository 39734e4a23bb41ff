#pragma once
// What the HUD's panels show while a battle runs. The battle (battle/state)
// defines these; the HUD calls them only in the battle's scene.

#include "ui/hud/HudDraw.h"

// Panel n of `layout` (the top row: the foes) as the battle's present slots
// fill it: the unit, and its command while the battle has not ended.
HudPanelSource BattleHudSource(int layout, int n);
// 1 while the running battle is a story scene's battle.
int IsSceneBattleRunning();
