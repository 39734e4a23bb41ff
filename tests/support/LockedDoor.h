#pragma once
// For the tests of the keys list and the camp: the party in a dungeon, facing
// a locked door. LockedDoorAhead builds a one-floor dungeon 0 whose locked
// door (the floor's lock `lock`) is north of the party and puts everything
// back when it goes; StandBeforeLockedDoor uses a scenario's own door.

#include <cstddef>

#include "world/state/SceneWords.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"

// world/keys/KeyTable.h, whose KeyHeld clashes with the input kit's.
int GetLockPosition(int lockId, int* dungeon, int* floor);

class LockedDoorAhead {
 public:
  explicit LockedDoorAhead(int lock) : header_(g_ScenarioHeader), scene_(g_SceneBlock) {
    g_ScenarioHeader = ScenarioHeader{};
    g_ScenarioHeader.dungeons.resize(1);
    g_ScenarioHeader.dungeonCount = 1;
    DungeonRecord& d = g_ScenarioHeader.dungeons[0];
    d.id = 1;
    d.floorCount = 1;
    d.floors.resize(1);
    FloorRecord& f = d.floors[0];
    f.head.width = f.head.height = 3;
    f.head.cellCount = 9;
    f.head.exitNumber = lock;
    f.cells.assign(9, DungeonCell{CellFloor, 0, 0, 0});
    f.cells[1].type = CellExitDoor;
    LocationKind = LocationDungeon;
    g_SceneBlock.dungeonIndex = 0;
    g_SceneBlock.dungeonFloor = 0;
    g_SceneBlock.dungeonX = 1;
    g_SceneBlock.dungeonY = 1;
    g_SceneBlock.dungeonFacing = 1;
  }
  ~LockedDoorAhead() {
    g_ScenarioHeader = header_;
    LocationKind = scene_.locationKind;
    g_SceneBlock.dungeonIndex = scene_.dungeonIndex;
    g_SceneBlock.dungeonFloor = scene_.dungeonFloor;
    g_SceneBlock.dungeonX = scene_.dungeonX;
    g_SceneBlock.dungeonY = scene_.dungeonY;
    g_SceneBlock.dungeonFacing = scene_.dungeonFacing;
  }
  LockedDoorAhead(const LockedDoorAhead&) = delete;
  LockedDoorAhead& operator=(const LockedDoorAhead&) = delete;

 private:
  ScenarioHeader header_;
  SceneBlock scene_;
};

// Puts the party beside the scenario's door of `lock`, facing it; 0 when the
// door or a cell beside it is not found.
inline int StandBeforeLockedDoor(int lock) {
  int dungeon = 0, floor = 0;
  if (!GetLockPosition(lock, &dungeon, &floor)) return 0;
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= g_ScenarioHeader.dungeons.size()) return 0;
  const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)];
  if (floor < 0 || static_cast<std::size_t>(floor) >= d.floors.size()) return 0;
  const FloorRecord& f = d.floors[static_cast<std::size_t>(floor)];
  const int w = f.head.width, h = f.head.height;
  static constexpr int kDx[4] = {-1, 0, 1, 0};
  static constexpr int kDy[4] = {0, -1, 0, 1};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (f.cells[static_cast<std::size_t>(x + y * w)].type != CellExitDoor) continue;
      for (int facing = 0; facing < 4; ++facing) {
        const int px = x - kDx[facing], py = y - kDy[facing];
        if (px < 0 || py < 0 || px >= w || py >= h) continue;
        const int t = f.cells[static_cast<std::size_t>(px + py * w)].type;
        if (t == CellRock || t == CellExitDoor) continue;
        LocationKind = LocationDungeon;
        g_SceneBlock.dungeonIndex = dungeon;
        g_SceneBlock.dungeonFloor = floor;
        g_SceneBlock.dungeonX = px;
        g_SceneBlock.dungeonY = py;
        g_SceneBlock.dungeonFacing = facing;
        return 1;
      }
    }
  return 0;
}
