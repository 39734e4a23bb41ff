#pragma once
// Cell highlights of the perspective grid: one picture per cell of the left
// half; the right half shows the mirrored picture of the symmetric cell.

struct SpriteHandle;

// Sets: 0 a cell that cannot be chosen, 1 the cursor, 2 a chosen target,
// 3 a destination, 4 the fifth colour.
inline constexpr int kGridPictureSets = 5;

int GridCellPictureOf(int cell, int set);  // the sprite cell shown, -1 for bad input
void ShowGridCellPicture(SpriteHandle* sprite, int cell, int set);
void ShowFacingSet0(SpriteHandle* sprite, int cell);
void ShowFacingSet1(SpriteHandle* sprite, int cell);
void ShowFacingSet2(SpriteHandle* sprite, int cell);
void ShowFacingSet3(SpriteHandle* sprite, int cell);
void ShowFacingSet4(SpriteHandle* sprite, int cell);
