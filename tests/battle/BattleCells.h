#pragma once
// The cells the battle field, its units and its effects name (deluxe ids).

#include <vector>

#include "battle/backdrop/Backdrop.h"
#include "battle/effects/BattleEffects.h"
#include "edition/Edition.h"
#include "ui/pictures/PictureIds.h"

namespace battle_cells {

inline void AddRun(std::vector<int>& cells, int first, int count) {
  for (int i = 0; i < count; ++i) cells.push_back(first + i);
}

inline std::vector<int> BattleCells() {
  std::vector<int> cells;
  // World backdrop sets: day and night, and the second world's (deluxe only).
  const int sets = HasSecondWorld ? 4 : 2;
  const int worldBases[4] = {2107, 2141, 2267, 2301};
  for (int set = 0; set < sets; ++set) AddRun(cells, worldBases[set], 34);
  AddRun(cells, 2175, 92);                                            // dungeon backdrops, classes 0-3
  // Town backdrops: 2 x 6 rows of 7 (the standard table has the first four variants).
  AddRun(cells, 2335, IsDeluxe ? 84 : 56);
  for (int set = 0; set < sets; ++set)
    for (int g = 0; g < 4; ++g) AddRun(cells, 2419 + 48 * (set / 2) + 6 * (set % 2) + 12 * g, 6);
  for (int c = 0; c < 4; ++c) AddRun(cells, 2515 + 10 * c, 7);
  AddRun(cells, DamageDigitCell, 20);
  AddRun(cells, RecoveryDigitCell, 20);
  for (int missile : {3156, 3196, 3220}) AddRun(cells, missile, 4);   // animated, four frames
  for (int missile : {3160, 3172, 3176, 3180, 3184, 3188, 3192}) AddRun(cells, missile, 4);  // by direction
  for (int boomerang : {3164, 3168}) AddRun(cells, boomerang, 4);
  cells.push_back(ShadeCell);
  AddRun(cells, 3280, 4);  // transformation flash
  AddRun(cells, 3332, 4);  // a unit falls
  for (int shower = 3336; shower <= 3376; shower += 8) AddRun(cells, shower, 8);
  for (int kind = 0; kind < 3; ++kind) {
    for (int d = 0; d < 4; ++d) AddRun(cells, 3384 + 6 * d + 30 * kind, 6);  // heads
    AddRun(cells, 3408 + 30 * kind, 6);                                     // bodies
  }
  AddRun(cells, WardCell, 3);
  for (int s : ShadowCells) AddRun(cells, s, 39);
  cells.push_back(2917);  // window title
  return cells;
}

}  // namespace battle_cells
