/*
 * Turns a grid cell and a picture set into a sprite picture, storing pictures for columns 0 to 7
 * only and mirroring them for the columns from 8 on.
 */
#include "ui/GridCellPicture.h"

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/GridTables.h"

namespace {

constexpr int kSetBase[kGridPictureSets] = {1426, 1810, 1682, 1554, 1938};

}  // namespace

int GridCellPictureOf(int cell, int set) {
  if (cell < 0 || cell >= kGridCells || set < 0 || set >= kGridPictureSets) return -1;
  const int c = cell % kGridSize, r = cell / kGridSize;
  // Each row has eight pictures. In set 1, row 2, column 10 folds to 15 - 10 = 5, giving 1810 + 16
  // + 5 = 1831, the same as column 5.
  return EditionCell(kSetBase[set] + 8 * r + (c < 8 ? c : 15 - c));
}

void ShowGridCellPicture(SpriteHandle* sprite, int cell, int set) {
  const int picture = GridCellPictureOf(cell, set);
  // Bad input leaves the sprite untouched and keeps the position table from being indexed out of
  // range.
  if (picture < 0) return;
  SetSpriteCell(sprite, picture);
  MoveSprite(sprite, CellPicturePositions[static_cast<unsigned>(cell)].x,
             CellPicturePositions[static_cast<unsigned>(cell)].y);
  if (cell % kGridSize >= 8) MirrorSprite(sprite);
}

void ShowFacingSet0(SpriteHandle* sprite, int cell) { ShowGridCellPicture(sprite, cell, 0); }
void ShowFacingSet1(SpriteHandle* sprite, int cell) { ShowGridCellPicture(sprite, cell, 1); }
void ShowFacingSet2(SpriteHandle* sprite, int cell) { ShowGridCellPicture(sprite, cell, 2); }
void ShowFacingSet3(SpriteHandle* sprite, int cell) { ShowGridCellPicture(sprite, cell, 3); }
void ShowFacingSet4(SpriteHandle* sprite, int cell) { ShowGridCellPicture(sprite, cell, 4); }
