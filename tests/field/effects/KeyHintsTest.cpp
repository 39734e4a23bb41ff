// The key-and-lock hints of the field effects, in their word order, and the
// lock ahead of the party.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/state/SceneWords.h"
#include "field/effects/FieldEffects.h"
#include "world/records/GameHeader.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"

namespace {

// One dungeon of three open 7 x 7 floors; two towns.
class KeyHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_SceneBlock;
    // With two towns, dungeon index 0 is not the last one (townCount - 1), so its floors read as
    // basements until the test lowers the count.
    g_ScenarioHeader.townCount = 2;
    g_ScenarioHeader.towns.resize(2);
    g_ScenarioHeader.dungeonCount = 1;
    g_ScenarioHeader.dungeons.resize(1);
    DungeonRecord& d = g_ScenarioHeader.dungeons[0];
    d.id = 1;
    d.floorCount = 3;
    d.floors.resize(3);
    for (FloorRecord& f : d.floors) {
      f.head.width = f.head.height = 7;
      f.head.exitNumber = NoLock;
      // 49 cells make the 7 x 7 floor, stored row by row: cell (x, y) sits at x + y * 7.
      f.cells.assign(49, DungeonCell{CellFloor, 0, 0, 0});
    }
  }
  void TearDown() override {
    g_SceneBlock = saved_;
  }
  static void InDungeon(int x, int y) {
    LocationKind = LocationDungeon;
    g_SceneBlock.dungeonIndex = 0;
    g_SceneBlock.dungeonFloor = 0;
    g_SceneBlock.dungeonX = x;
    g_SceneBlock.dungeonY = y;
  }

 private:
  SceneBlock saved_{};
};

TEST_F(KeyHintsTest, KeyAndLockHintsInTheirOrder) {
  AllocKeys(3);
  AllocLocks(3);
  g_KeyTable.lockCount = 3;
  // Lock 7 takes key 1, locks 8 and 9 share key 2, and key 3 is left without a lock.
  const struct {
    int id, dungeon, floor;
  } locks[] = {{7, 0, 0}, {8, 0, 1}, {9, 0, 2}};
  for (int i = 0; i < 3; ++i) {
    LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
    l.lockId = static_cast<std::uint16_t>(locks[i].id);
    l.keyId = static_cast<std::uint16_t>(i == 0 ? 1 : 2);
    l.inUse = 1;
    l.dungeon = static_cast<std::uint16_t>(locks[i].dungeon);
    l.floor = static_cast<std::uint16_t>(locks[i].floor);
  }
  for (int k = 0; k < 3; ++k) {
    KeyRecord& key = g_KeyTable.keys[static_cast<std::size_t>(k)];
    key.id = static_cast<std::uint16_t>(k + 1);
    key.dungeon = 0;
    // Keys lie in the reverse order of the locks: key 1 on floor 2, key 2 on floor 1, key 3 on
    // floor 0. A hint that mixed up the two places would show the wrong floor.
    key.floor = static_cast<std::uint16_t>(2 - k);
  }
  std::strcpy(g_ScenarioHeader.dungeons[0].name, "霧の迷宮");
  InDungeon(3, 3);
  EXPECT_EQ(KeyLockHint(1), "この鍵で開く錠は、この迷宮のこの階にあるみたい④。");
  // Floor indices count from 0 and the text from 1, so floors 1 and 2 read as 2 and 3. Both locks
  // of key 2 are named in one sentence.
  EXPECT_EQ(KeyLockHint(2), "この鍵で開く錠は、この迷宮の地下 2階と地下 3階にあるみたい④。");
  LocationKind = LocationWorldMap;
  // Away from the dungeon, its name and the floor number replace "this dungeon" and "this floor".
  EXPECT_EQ(KeyLockHint(1), "この鍵で開く錠は、霧の迷宮の地下 1階にあるみたい④。");
  EXPECT_EQ(LockKeyHint(8), "この錠を開く鍵は、霧の迷宮の地下 2階にあるみたい④。");
  TakeKey(2);
  // A key already held takes precedence over the place where it was lying.
  EXPECT_EQ(LockKeyHint(8), "いま持っている鍵で開く②！");
  EXPECT_EQ(KeyLockHint(3), NoTargetText);
  // A lock in the stronghold is counted up from its top floor.
  g_ScenarioHeader.townCount = 1;
  // Dungeon 0 now equals townCount - 1, so floor index 0 of three reads as 3 above ground.
  EXPECT_EQ(KeyLockHint(1), "この鍵で開く錠は、霧の迷宮の地上 3階にあるみたい④。");
  // The lock ahead of the party.
  InDungeon(3, 3);
  // Facing 1 looks north, so from (3, 3) the cell ahead is (3, 2), index 17. It is still plain
  // floor, hence no lock.
  g_SceneBlock.dungeonFacing = 1;
  int lock = -1;
  EXPECT_EQ(LockAheadNumber(&lock), 0);
  g_ScenarioHeader.dungeons[0].floors[0].cells[3 + 2 * 7].type = CellExitDoor;
  // The lock's number comes from the floor's head, while the cell type only marks the door.
  g_ScenarioHeader.dungeons[0].floors[0].head.exitNumber = 7;
  EXPECT_EQ(LockAheadNumber(&lock), 1);
  EXPECT_EQ(lock, 7);
}

}  // namespace
