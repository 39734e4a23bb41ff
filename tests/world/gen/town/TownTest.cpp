/*
 * Tests town maps at two levels: the templates on their own with buildings stamped into their
 * slots, then whole towns made by StartNewGame. Both turn a map into a flat row-by-row Grid of
 * cell types, flood it from the entrance with Reached, and judge doors, gates and free ground
 * against the resulting mask. The scenario tests work through global records: a run rolls the
 * dice, starts the game and only then reads the towns from g_ScenarioHeader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/records/GameHeader.h"
#include "support/TempFolder.h"
#include "world/ScenarioFixture.h"
#include "world/maps/DungeonCells.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/records/ScenarioHeader.h"
#include "world/gen/town/TownMaps.h"

namespace {

using Grid = std::vector<int>;

int At(const Grid& g, int x, int y) {
  // Off-map probes get -1, so callers may look at neighbours of border cells. Without this check x
  // = -1, y = 1 would read the last cell of row 0.
  if (x < 0 || y < 0 || x >= TownMapWidth || y >= TownMapHeight) return -1;
  return g[static_cast<std::size_t>(x + y * TownMapWidth)];
}

// Templates come three to a building family, so this is false just for 3 to 8, families 1 and 2.
bool HallTemplate(int index) { return index <= 2 || index >= 9; }

// The template with every free slot stamped by the given building (or, with
// -1, by solid wall: the worst a building can do to the streets).
Grid Stamped(int index, int building) {
  Grid g(TownMapCells);
  for (int y = 0; y < TownMapHeight; ++y)
    for (int x = 0; x < TownMapWidth; ++x) g[static_cast<std::size_t>(x + y * TownMapWidth)] =
        TownTemplateCell(index, x, y);
  for (int slot = 0; slot < TownBuildingSlots; ++slot) {
    // Slot 1 of a hall template holds the hall door; stamping over it would erase the door the
    // tests count.
    if (slot == 1 && HallTemplate(index)) continue;
    // i counts the slot's cells row by row: the remainder is the building's column, the quotient
    // its row.
    for (int i = 0; i < TownBuildingRows * TownBuildingColumns; ++i)
      g[static_cast<std::size_t>(TownSlotCell(slot, i))] =
          building < 0 ? TownCellBlocked
                       : TownBuildingCell(building, i % TownBuildingColumns, i / TownBuildingColumns);
  }
  return g;
}

// Walkable cells (open ground and the hidden treasure chest the item
// distribution puts on it) reached from the entrance.
std::vector<bool> Reached(const Grid& g) {
  auto walk = [&](int x, int y) {
    const int t = At(g, x, y);
    return t == TownCellWalk || t == TownCellChestHidden;
  };
  std::vector<bool> seen(TownMapCells, false);
  // A blocked entrance yields an empty mask, so any later demand for a reached cell fails.
  if (!walk(TownEntranceX, TownEntranceY)) return seen;
  std::vector<std::pair<int, int>> stack{{TownEntranceX, TownEntranceY}};
  // Cells are marked when pushed, not when popped, so none enters the stack twice and the loop
  // ends.
  seen[TownEntranceX + TownEntranceY * TownMapWidth] = true;
  while (!stack.empty()) {
    // This copies the pair; a reference would dangle after pop_back.
    const auto [x, y] = stack.back();
    stack.pop_back();
    static constexpr int kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (const auto& s : kSteps) {
      const int nx = x + s[0], ny = y + s[1];
      // walk comes first because it rejects off-map positions, which must not be used to index
      // seen.
      if (walk(nx, ny) && !seen[static_cast<std::size_t>(nx + ny * TownMapWidth)]) {
        seen[static_cast<std::size_t>(nx + ny * TownMapWidth)] = true;
        stack.push_back({nx, ny});
      }
    }
  }
  return seen;
}

bool ReachedAt(const std::vector<bool>& r, int x, int y) {
  return x >= 0 && y >= 0 && x < TownMapWidth && y < TownMapHeight &&
         r[static_cast<std::size_t>(x + y * TownMapWidth)];
}

// Tries each possible centre of a 3 x 3 block, one cell in from the border. The mask admits two
// cell types, so the cell's own value is tested as well.
bool HasFreeBlock(const Grid& g, const std::vector<bool>& reached) {
  for (int y = 1; y < TownMapHeight - 1; ++y)
    for (int x = 1; x < TownMapWidth - 1; ++x) {
      bool free = true;
      for (int j = -1; j <= 1 && free; ++j)
        for (int i = -1; i <= 1 && free; ++i) free = ReachedAt(reached, x + i, y + j) && At(g, x + i, y + j) == 1;
      if (free) return true;
    }
  return false;
}

TEST(TownTemplates, KeepTheEntranceTheHallsAndRoomForABlock) {
  for (int index = 0; index < TownTemplateCount; ++index) {
    SCOPED_TRACE("template " + std::to_string(index));
    const Grid g = Stamped(index, -1);
    EXPECT_EQ(At(g, TownEntranceX, TownEntranceY), TownCellWalk);
    const std::vector<bool> reached = Reached(g);
    // Hidden chests, the dungeon entrance and the quest markers need a
    // walkable 3 x 3 block whatever the buildings are.
    EXPECT_TRUE(HasFreeBlock(g, reached));
    int gates = 0, hallDoors = 0;
    for (int t : g) {
      gates += t == TownCellGate;
      hallDoors += t == TownCellHallDoor;
    }
    // Here the gate's position is fixed too; for templates from 9 on it is only counted, and the
    // hall row is seven cells wide instead of five.
    if (index <= 2) {
      EXPECT_EQ(At(g, 15, 5), TownCellHallDoor);
      for (int x = 13; x <= 17; ++x) EXPECT_EQ(At(g, x, 6), TownCellHall);
      EXPECT_EQ(At(g, 15, 9), TownCellGate);
    } else if (index >= 9) {
      // The hall door stands where the castles' does, the hall row below it.
      EXPECT_EQ(At(g, 15, 5), TownCellHallDoor);
      for (int x = 11; x <= 17; ++x) EXPECT_EQ(At(g, x, 6), TownCellHall);
    }
    if (HallTemplate(index)) {
      EXPECT_EQ(gates, 1);
      EXPECT_EQ(hallDoors, 1);
      // The gate is met from the street; the party let in stands below the
      // hall door, which leads into slot 1.
      for (int i = 0; i < TownMapCells; ++i) {
        const int x = i % TownMapWidth, y = i / TownMapWidth;
        if (g[static_cast<std::size_t>(i)] == TownCellGate) {
          EXPECT_TRUE(ReachedAt(reached, x, y + 1));
        }
        if (g[static_cast<std::size_t>(i)] == TownCellHallDoor) {
          EXPECT_EQ(At(g, x, y + 1), TownCellHall);
          EXPECT_EQ(FindBuildingSlot(i), 1);
        }
      }
    } else {
      EXPECT_EQ(gates + hallDoors, 0);
    }
  }
  // The row the castle entrance is known by.
  for (int x = 0; x < TownMapWidth; ++x) {
    // Row 31 is open, row 30 is wall but for x = 10, and row 29 opens again from 1 to 19, so the
    // way in from the bottom row is that single gap.
    EXPECT_EQ(TownTemplateCell(0, x, 31), TownCellWalk);
    EXPECT_EQ(TownTemplateCell(0, x, 30), x == 10 ? TownCellWalk : TownCellBlocked);
    EXPECT_EQ(TownTemplateCell(0, x, 29), x >= 1 && x <= 19 ? TownCellWalk : TownCellBlocked);
  }
}

// Finds the door in the building's own grid first, then follows it onto the map in each free slot
// of its family's templates.
TEST(TownTemplates, EveryFacilityDoorFacesAStreetAndNamesItsSlot) {
  for (int building = 0; building < TownBuildingCount; ++building) {
    SCOPED_TRACE("building " + std::to_string(building));
    int doors = 0, doorColumn = -1, doorRow = -1;
    for (int row = 0; row < TownBuildingRows; ++row)
      for (int col = 0; col < TownBuildingColumns; ++col) {
        const int t = TownBuildingCell(building, col, row);
        EXPECT_TRUE(t == TownCellBlocked || t == TownCellWalk || t == TownCellDoor);
        // The position is that of the last door seen, which is exact as long as the count is one.
        if (t == TownCellDoor) ++doors, doorColumn = col, doorRow = row;
      }
    // Facilities (0-8 of each family of 13) have one door; houses none.
    EXPECT_EQ(doors, building % 13 <= 8 ? 1 : 0);
    // Without a door the position is still -1, -1 and would give a negative slot index.
    if (doors == 0) continue;
    const int family = building / 13;
    // Building 16, for example, is in family 1 and is tried in templates 3, 4 and 5.
    for (int index = family * 3; index < family * 3 + 3; ++index) {
      const Grid g = Stamped(index, building);
      const std::vector<bool> reached = Reached(g);
      for (int slot = 0; slot < TownBuildingSlots; ++slot) {
        if (slot == 1 && HallTemplate(index)) continue;
        const int cell = TownSlotCell(slot, doorColumn + doorRow * TownBuildingColumns);
        const int x = cell % TownMapWidth, y = cell / TownMapWidth;
        // FindBuildingSlot must undo TownSlotCell: the door's map cell leads back to the slot it
        // was stamped in.
        EXPECT_EQ(FindBuildingSlot(cell), slot) << "template " << index << " slot " << slot;
        bool front = false;
        static constexpr int kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
        // One reached side is enough; the door itself is not a cell the flood enters.
        for (const auto& s : kSteps) front = front || ReachedAt(reached, x + s[0], y + s[1]);
        EXPECT_TRUE(front) << "template " << index << " slot " << slot;
      }
    }
  }
}

using TownScenarios = ScenarioFixture;

TEST_F(TownScenarios, BuildingsPathsAndTheHiddenEntrance) {
  for (int code = 0; code < 12; ++code) {
    // The remainders keep the bytes below 100, the range the generator accepts: code 11 gives 77,
    // 3, 11, 9, 43.
    const std::uint8_t bytes[5] = {static_cast<std::uint8_t>(code * 7 % 100), 3, static_cast<std::uint8_t>(code), 9,
                                   static_cast<std::uint8_t>(code * 13 % 100)};
    // The code must be in place before the dice are rolled, as they are seeded from it.
    std::memcpy(g_GameHeader.scenarioCode, bytes, 5);
    RollScenarioDice();
    const int difficulty = code % 3 + 1;
    ASSERT_EQ(StartNewGame(difficulty), 1);
    const ScenarioHeader& s = g_ScenarioHeader;
    const DungeonRecord& last = s.dungeons[static_cast<std::size_t>(s.dungeonCount - 1)];
    int entrances = 0;
    for (int t = 0; t < s.townCount; ++t) {
      SCOPED_TRACE("code " + std::to_string(code) + " town " + std::to_string(t));
      const TownRecord& town = s.towns[static_cast<std::size_t>(t)];
      // Fatal on purpose, since the loops below index the cells by TownMapCells.
      ASSERT_EQ(town.cells.size(), static_cast<std::size_t>(TownMapCells));
      Grid g(TownMapCells);
      for (int i = 0; i < TownMapCells; ++i) {
        g[static_cast<std::size_t>(i)] = town.cells[static_cast<std::size_t>(i)].type;
        // In a new game the shown value and the tile both equal the cell's type.
        EXPECT_EQ(town.cells[static_cast<std::size_t>(i)].shown, g[static_cast<std::size_t>(i)]);
        EXPECT_EQ(town.cells[static_cast<std::size_t>(i)].tile, g[static_cast<std::size_t>(i)]);
      }
      // No walkable cell is left that the entrance does not reach.
      const std::vector<bool> reached = Reached(g);
      // The flood does not cross the hidden entrance, so ground beyond it needs another way round.
      for (int i = 0; i < TownMapCells; ++i)
        if (g[static_cast<std::size_t>(i)] == TownCellWalk) {
          EXPECT_TRUE(reached[static_cast<std::size_t>(i)]);
        }
      int used = 0, houses = 0;
      for (int slot = 0; slot < TownBuildingSlots; ++slot) {
        const int b = town.buildings[slot];
        // 255 marks an empty slot. It must be skipped before the remainder is taken: 255 % 13 is
        // 8, which would pass for a facility.
        if (b == 255) continue;
        ++used;
        houses += b % 13 >= 9;
      }
      if (town.type == TownTypeCastle) {
        EXPECT_EQ(town.buildings[1], 255);
        EXPECT_EQ(used, 5);
        EXPECT_EQ(houses, 0);
      }
      if (town.type == TownTypeTown && (town.level == 3 || town.level == 7)) {
        EXPECT_EQ(used - houses, 4);
        EXPECT_EQ(houses, 2);
      }
      for (int i = 0; i < TownMapCells; ++i)
        if (g[static_cast<std::size_t>(i)] == TownCellEntranceHidden) {
          ++entrances;
          EXPECT_EQ(last.town, t);
          EXPECT_EQ(i % TownMapWidth, last.x);
          EXPECT_EQ(i / TownMapWidth, last.y);
        }
    }
    // Counted across all towns of the scenario, so exactly one town holds the entrance.
    EXPECT_EQ(entrances, 1) << "code " << code;
    // HasFailure also sees the non-fatal checks, so the first bad code ends the test.
    if (HasFailure()) return;
  }
}

TEST_F(TownScenarios, CellQueriesOffTheMapAndHiddenChest) {
  RollScenarioDice();
  ASSERT_EQ(StartNewGame(2), 1);
  EXPECT_EQ(TownTileAt(0, -1, 0), -1);
  EXPECT_EQ(TownTileAt(0, 21, 0), -1);
  EXPECT_EQ(TownTileAt(99, 1, 1), -1);
  EXPECT_EQ(SetTownTile(1, 0, 0, 32), -1);
  // This query answers 0 off the map, not -1, which a caller would take for true.
  EXPECT_EQ(IsTownTile0(0, -1, -1), 0);
  // Both start off the map, so positions left unset would fail the checks below.
  int x = -1, y = -1;
  ASSERT_EQ(PlaceHiddenTownChest(1, x, y), 1);
  EXPECT_EQ(IsTownTile224(1, x, y), 1);
  EXPECT_EQ(SetTownTile225(1, x, y), TownCellChestHidden);
  EXPECT_EQ(SetTownTile226(1, x, y), TownCellChestFound);
  EXPECT_EQ(IsTownTile226(1, x, y), 1);
}

}  // namespace
