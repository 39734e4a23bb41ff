// The second world's passes: the arrival point and the dungeons placed
// around it.

#include <cstdlib>

#include "world/records/OtherWorldBlock.h"
#include "world/gen/world/WorldGenInternal.h"

namespace {

// Any terrain except sea and mountains passes. Terrain does no range check, so callers must keep
// (x, y) on the world.
bool IsFreeGround(int x, int y) {
  const int t = Terrain(x, y);
  return (t != TerrainSea && t != TerrainMountains) || t == TerrainOpenMark || t == TerrainOpenMark2;
}


}  // namespace

// The centre a lies in 5..W - 6 and the offset reaches at most 4 either way, so x stays within
// 1..W - 2 and needs no range check.
void PickArrivalPoint() {
  const int W = Wd();
  const int a = Draw() % (W - 10) + 5;
  const int b = Draw() % (W - 10) + 5;
  int x, y;
  EndlessSearchGuard guard("PickArrivalPoint");
  for (;;) {
    // Size and sign are drawn apart, so offset 0 comes up twice as often as any other. The order
    // of the draws decides the world a scenario code yields.
    int s = Draw() % 5, t = Draw() % 5;
    if (Draw() % 2 == 1) s = -s;
    x = a + s;
    if (Draw() % 2 == 1) t = -t;
    y = b + t;
    if (IsFreeGround(x, y)) break;
    // Scans exactly the 9 x 9 cells the offsets can reach, without drawing, to tell the guard
    // whether a hit is still possible.
    guard.Miss([&] {
      for (int j = b - 4; j <= b + 4; ++j)
        for (int i = a - 4; i <= a + 4; ++i)
          if (IsFreeGround(i, j)) return true;
      return false;
    });
  }
  g_OtherWorldBlock.arrivalX = x;
  g_OtherWorldBlock.arrivalY = y;
  g_OtherWorldBlock.arrivalFacing = Draw() % 4;
}

// Needs the arrival point already set, since every site keeps its distance from it.
void PlaceOtherWorldSites() {
  const int W = Wd(), H = Ht();
  const int ax = g_OtherWorldBlock.arrivalX, ay = g_OtherWorldBlock.arrivalY;
  auto fits = [&](int x, int y) {
    // Bars a whole cross through the middle, not just its centre: with W / 2 at 50, columns 46 to
    // 54 are refused in every row.
    if (std::abs(W / 2 - x) < 5 || std::abs(H / 2 - y) < 5) return false;
    // Distance is dx + dy, so 6 across and 3 down is too near. Records still to be placed count
    // too, at the coordinates they hold now.
    for (const DungeonRecord& d : g_ScenarioHeader.dungeons)
      if (d.secondWorld == 1 && std::abs(d.x - x) + std::abs(d.y - y) < 10) return false;
    if (std::abs(ax - x) + std::abs(ay - y) < 10) return false;
    return IsFreeGround(x, y);
  };
  for (int n = 0; n < g_ScenarioHeader.dungeonCount; ++n) {
    DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(n)];
    if (d.secondWorld != 1) continue;
    int x, y;
    EndlessSearchGuard guard("PlaceOtherWorldSites");
    for (;;) {
      x = Draw() % W;
      y = Draw() % H;
      if (fits(x, y)) break;
      guard.Miss([&] {
        for (int j = 0; j < H; ++j)
          for (int i = 0; i < W; ++i)
            if (fits(i, j)) return true;
        return false;
      });
    }
    const int t = RollNearFeature(x, y);
    const int cell = t == 1 ? TerrainRuins : TerrainDungeon;
    d.id = n + 1;
    d.linkKind = DungeonLinkNone;
    d.linkedIndex = 255;
    d.type = t;
    d.dungeonClass = DungeonClassOf(t, cell);
    d.town = 255;
    d.x = x;
    d.y = y;
    d.lookFlag = 0;
    d.look = cell;
    d.secondWorld = 1;
    Terrain(x, y) = cell;
  }
}

// The danger goes to all blocks of the working world, so the second world must be the one in
// g_World.
void SetOtherWorldLevels() {
  g_OtherWorldBlock.tripLevel = 5;
  for (DungeonRecord& d : g_ScenarioHeader.dungeons)
    if (d.secondWorld == 1) d.level = 5;
  for (RegionBlock& b : g_World.blocks) b.danger = 10;
}

void PickFarDungeon() {
  const int ax = g_OtherWorldBlock.arrivalX, ay = g_OtherWorldBlock.arrivalY;
  int keptDx = 0, keptDy = 0, kept = -1;
  for (int n = 0; n < g_ScenarioHeader.dungeonCount; ++n) {
    const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(n)];
    if (d.secondWorld != 1) continue;
    const int dx = std::abs(d.x - ax), dy = std::abs(d.y - ay);
    // Both distances must grow: after (6, 8) a dungeon at (30, 8) is passed over while (7, 9) is
    // taken. One in the arrival point's row or column never qualifies.
    if (dx > keptDx && dy > keptDy) {
      keptDx = dx;
      keptDy = dy;
      kept = n;
    }
  }
  // With none found the index is 0, which is also a real dungeon; floor 0 instead of 5 tells the
  // two apart.
  g_OtherWorldBlock.farDungeon = kept < 0 ? 0 : kept;
  g_OtherWorldBlock.farDungeonFloor = kept < 0 ? 0 : 5;
}
