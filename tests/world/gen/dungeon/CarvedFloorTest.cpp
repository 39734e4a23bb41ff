// The carving walks' copy of a floor: its fills and replacements leave the
// cells the scenario's own floor operations leave, its shaft and bounds
// answer as the scenario's, and what was carved is back in the scenario
// however the copy ends, a search giving up included.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "world/common/GameRandom.h"
#include "world/gen/dungeon/CarvedFloor.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"

namespace {

std::vector<std::int32_t> TypesOf(int f) {
  std::vector<std::int32_t> types;
  for (const DungeonCell& c : Dng(0).floors[static_cast<std::size_t>(f)].cells) types.push_back(c.type);
  return types;
}

class CarvedFloorTest : public ::testing::Test {
 protected:
  // Dungeon 0 with two floors of unequal sizes, floor 0 with a shaft; cells
  // a random mix of rock, floor and marks (half of them floor).
  void SetUp() override {
    g_ScenarioHeader.dungeonCount = 1;
    g_ScenarioHeader.dungeons.assign(1, DungeonRecord{});
    DungeonRecord& d = Dng(0);
    d.floorCount = 2;
    d.shaftFloorCount = 1;
    d.floors.assign(2, FloorRecord{});
    const int sizes[2][2] = {{23, 21}, {20, 26}};
    SeedRandom(12345);
    for (int f = 0; f < 2; ++f) {
      FloorRecord& fl = d.floors[static_cast<std::size_t>(f)];
      fl.head.width = sizes[f][0];
      fl.head.height = sizes[f][1];
      fl.head.cellCount = fl.head.width * fl.head.height;
      fl.head.shaftX = 5;
      fl.head.shaftY = 7;
      fl.cells.assign(static_cast<std::size_t>(fl.head.cellCount), DungeonCell{});
      for (DungeonCell& c : fl.cells) {
        const int r = Random() % 8;
        c.type = r < 4 ? CellFloor : r < 7 ? CellRock : CellMark;
        c.patternTile = 7;
      }
    }
  }
  void TearDown() override { ClearScenarioHeader(); }
};

TEST_F(CarvedFloorTest, FillsAndReplacementsMatchTheScenariosOwn) {
  for (int f = 0; f < 2; ++f) {
    const FloorRecordImage& h = Fh(0, f);
    // Each start of the floor, and some off it: the fill from there, then a
    // replacement, done on a copy and on the scenario from the same cells.
    for (int y = -1; y <= h.height; y += 3)
      for (int x = -1; x <= h.width; x += 2) {
        const std::vector<std::int32_t> before = TypesOf(f);
        {
          CarvedFloor c(0, f);
          c.Fill(x, y, CellFloor, CellMark2);
          c.Replace(CellMark, CellRock);
        }
        const std::vector<std::int32_t> carved = TypesOf(f);
        std::vector<DungeonCell>& cells = Dng(0).floors[static_cast<std::size_t>(f)].cells;
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k].type = before[k];
        FloodFillFloor(0, f, x, y, CellFloor, CellMark2);
        ReplaceFloorCells(0, f, CellMark, CellRock);
        ASSERT_EQ(carved, TypesOf(f)) << "floor " << f << " from " << x << "," << y;
        // Back as it was (marks included) for the next start.
        for (std::size_t k = 0; k < cells.size(); ++k) cells[k].type = before[k];
      }
  }
}

TEST_F(CarvedFloorTest, AnswersBoundsAndShaftAsTheScenarioDoes) {
  for (int f = 0; f < 2; ++f) {
    const CarvedFloor c(0, f);
    EXPECT_EQ(c.CellCount(), Fh(0, f).cellCount);
    for (int y = -2; y <= FloorH(0, f) + 1; ++y)
      for (int x = -2; x <= FloorW(0, f) + 1; ++x) {
        ASSERT_EQ(c.TypeOr(x, y), TypeOr(0, f, x, y)) << f << " " << x << "," << y;
        ASSERT_EQ(c.AwayFromShaft(x, y), IsAwayFromShaft(0, f, x, y) == 1) << f << " " << x << "," << y;
        for (int dir = 0; dir < 4; ++dir)
          for (int m = 0; m <= 1; ++m)
            ASSERT_EQ(c.StepInside(dir, 2, x, y, m), IsStepInside(0, f, dir, 2, x, y, m) == 1);
      }
  }
}

TEST_F(CarvedFloorTest, CarvedCellsReachTheScenarioWhenASearchGivesUp) {
  const std::vector<std::int32_t> before = TypesOf(1);
  try {
    CarvedFloor c(0, 0);
    c.At(3, 4) = CellExitDoor;
    c.Replace(CellMark, CellFloor);
    GiveUpDungeon();
  } catch (const DungeonGiveUp&) {
  }
  const std::vector<std::int32_t> carved = TypesOf(0);
  EXPECT_EQ(carved[3 + 4 * 23], CellExitDoor);
  for (std::int32_t t : carved) EXPECT_NE(t, CellMark);
  EXPECT_EQ(TypesOf(1), before);  // the other floor untouched
  // The tiles and other words of each cell are not the copy's to change.
  for (const DungeonCell& c : Dng(0).floors[0].cells) ASSERT_EQ(c.patternTile, 7);
}

}  // namespace
