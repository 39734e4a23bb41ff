// Every picture the battle field, its units and its effects name is a cell
// of the edition's table with a picture behind it.

#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleCells.h"
#include "edition/Edition.h"
#include "engine/display/CellTable.h"

namespace {

TEST(BattleCellsTest, EveryNamedCellHasAPicture) {
  for (int deluxe : battle_cells::BattleCells()) {
    const int cell = EditionCell(deluxe);
    ASSERT_GE(cell, 0) << deluxe;
    ASSERT_LT(cell, CellCount) << deluxe;
    const CellRecord& r = CellTable[cell];
    EXPECT_GT(r.right, r.left) << deluxe;
    EXPECT_GT(r.bottom, r.top) << deluxe;
  }
}

}  // namespace
