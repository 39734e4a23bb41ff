/*
 * Keeps the six room plans as text and turns them into walk layers of one byte a cell for path
 * finding. The conversion runs once, on the first RoomWalkLayer call, and later calls hand out
 * pointers into the same table. A change to a room is made in its plan alone, but the fixed cells
 * in the header have to stay on floor.
 */
#include "ui/room/RoomGrids.h"

namespace {

// '#' wall or furniture, '.' floor. Every room keeps the party's row
// (cells 216, 233-236), the door (58) and the ten guest cells on one
// connected floor.
using RoomPlan = std::array<const char*, RoomSize>;

// Column 3 is a passage behind the counter that joins row 2 to row 5. The guest cells lie in rows
// 5, 7, 8 and 10, right of the tables: 89 is row 5, column 9.
constexpr RoomPlan kTavern = {
    "################",
    "################",
    "###.........####",
    "###.##......####",  // the counter; the door at column 10
    "###.##..........",
    "###.............",
    "##..##..........",  // tables
    "##..##..........",
    "##..............",
    "##..##..........",
    "##..##..........",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "################",
};

// The pillars stand in column 3; column 2 stays open beside them, and row 7 leads through between
// the pairs.
constexpr RoomPlan kAudienceHall = {
    "################",
    "################",
    "#####......#####",  // the throne
    "####..........##",
    "####..........##",
    "##.#..........##",
    "##.#..........##",  // pillars
    "##............##",
    "##.#..........##",
    "##.#..........##",
    "##............##",
    "##............##",
    "##............##",
    "##............##",
    "##............##",
    "################",
};

// There is no wall on the right: column 15 is floor from row 2 to row 14.
constexpr RoomPlan kInn = {
    "################",
    "################",
    "##############..",
    "######..........",  // the desk
    "####............",
    "####............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "################",
};

// Both shelves cover columns 3-6, so a figure can pass them on the left through column 2 or on the
// right.
constexpr RoomPlan kStore = {
    "################",
    "################",
    "##..............",
    "##.####.........",  // shelves
    "##..............",
    "##..............",
    "##.####.........",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "##..............",
    "################",
};

// Nothing stands inside the walls, so the way from the door to the party's row is free.
constexpr RoomPlan kMagicHouse = {
    "################",
    "################",
    "####........####",
    "####........####",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "###..........###",
    "################",
};

// The pews fill columns 3 and 4 of rows 6 and 8, with column 2 open beside them.
constexpr RoomPlan kTemple = {
    "################",
    "################",
    "######....######",  // the altar
    "#####..........#",
    "#####..........#",
    "##.............#",
    "##.##..........#",  // pews
    "##.............#",
    "##.##..........#",
    "##.............#",
    "##.............#",
    "##.............#",
    "##.............#",
    "##.............#",
    "##.............#",
    "################",
};

// Indexed by the value of RoomKind, so the order must follow that enum; a swap would give two
// rooms each other's walls.
constexpr std::array<const RoomPlan*, RoomKindCount> kPlans = {&kTavern, &kAudienceHall, &kInn,
                                                             &kStore,  &kMagicHouse,    &kTemple};

struct Layers {
  std::array<std::array<std::uint8_t, RoomCells>, RoomKindCount> cells{};
  Layers() {
    // Row and column become row x 16 + column: the tavern's '#' at row 3, column 4 sets cell 52 to
    // RoomWall. Any other character counts as floor, and each plan row must hold 16 characters.
    for (int r = 0; r < RoomKindCount; ++r)
      for (int row = 0; row < RoomSize; ++row)
        for (int col = 0; col < RoomSize; ++col)
          cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(row * RoomSize + col)] =
              (*kPlans[static_cast<std::size_t>(r)])[static_cast<std::size_t>(row)][col] == '#' ? RoomWall
                                                                                              : RoomFloor;
  }
};

const Layers& AllLayers() {
  // Lives until the program ends, so the pointers handed out stay valid.
  static const Layers layers;
  return layers;
}

}  // namespace

int PartySlotCell(int slot) {
  if (slot == 0) return RoomLeaderCell;
  // Members 1-4 stand on 233-236, one row below the leader.
  return slot >= 1 && slot <= 4 ? RoomMemberRowBase + slot : -1;
}

const std::uint8_t* RoomWalkLayer(RoomKind room) {
  const int r = static_cast<int>(room);
  // A value outside the enum gets the tavern's layer, not null.
  return AllLayers().cells[static_cast<std::size_t>(r >= 0 && r < RoomKindCount ? r : 0)].data();
}
