#pragma once
// Shared helpers of the dungeon generator's files. Valid only while the
// scenario header holds the dungeons.

#include <cstddef>
#include <cstdlib>

#include "world/maps/DungeonCells.h"
#include "world/records/ScenarioHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/GenToolkit.h"

// Thrown by a search that could never end on the floor at hand; caught where
// the generator makes the dungeon (or the whole set) again. Never leaves the
// generator.
struct DungeonGiveUp {};
[[noreturn]] void GiveUpDungeon();

struct DungeonGiveUpNow {
  [[noreturn]] void operator()() const { GiveUpDungeon(); }
};
// A draw loop of the dungeon generator (see gen::SearchGuard).
using DungeonSearchGuard = gen::SearchGuard<DungeonGiveUpNow>;

// Counts the turns of a loop whose condition changes as it runs.
inline void CountDungeonTurn(long& turns, long bound) { gen::CountTurn(turns, bound, DungeonGiveUpNow{}); }
inline constexpr long DungeonWalkBound = 1L << 22;

using gen::Draw;
using gen::DirX;
using gen::DirY;

inline DungeonRecord& Dng(int n) { return g_ScenarioHeader.dungeons[static_cast<std::size_t>(n)]; }
inline FloorRecordImage& Fh(int n, int f) { return Dng(n).floors[static_cast<std::size_t>(f)].head; }
inline int FloorW(int n, int f) { return Fh(n, f).width; }
inline int FloorH(int n, int f) { return Fh(n, f).height; }
inline bool OnFloor(int n, int f, int x, int y) {
  const FloorRecordImage& h = Fh(n, f);
  return x >= 0 && y >= 0 && x < h.width && y < h.height;
}
inline DungeonCell& CellAt(int n, int f, int x, int y) {
  FloorRecord& fl = Dng(n).floors[static_cast<std::size_t>(f)];
  return fl.cells[static_cast<std::size_t>(x + y * fl.head.width)];
}
inline std::int32_t& Ty(int n, int f, int x, int y) { return CellAt(n, f, x, y).type; }
// The type, or -1 off the floor.
inline int TypeOr(int n, int f, int x, int y) { return OnFloor(n, f, x, y) ? Ty(n, f, x, y) : -1; }

inline int ShaftFloors(int n) { return Dng(n).shaftFloorCount; }

// Inline: the random walks ask these at every step.
// (x, y) moved d steps in direction dir stays at least m cells inside floor f.
inline int IsStepInside(int n, int f, int dir, int d, int x, int y, int m) {
  const int nx = x + DirX[dir] * d, ny = y + DirY[dir] * d;
  return nx >= m && nx < FloorW(n, f) - m && ny >= m && ny < FloorH(n, f) - m ? 1 : 0;
}
inline int IsAwayFromShaft(int n, int f, int x, int y) {
  if (f >= ShaftFloors(n)) return 1;
  const FloorRecordImage& h = Fh(n, f);
  return std::abs(x - h.shaftX) <= 1 && std::abs(y - h.shaftY) <= 1 ? 0 : 1;
}
inline int IsAwayFromShaftAhead(int n, int f, int dir, int x, int y) {
  return IsAwayFromShaft(n, f, x + DirX[dir], y + DirY[dir]);
}
inline int MazeFloor(int n) { return Dng(n).mazeFloor; }
inline int LastDungeon() { return g_ScenarioHeader.dungeonCount - 1; }
// Floors g - 1 and g of a dungeon with a maze.
inline bool AroundMaze(int n, int f) {
  const int g = MazeFloor(n);
  return g != 30 && (f == g - 1 || f == g);
}
// The pair index (0 level 4, 1 level 6, 2 level 8) of dungeons 3-8, or -1.
inline int PairOfDungeon(int n) { return n >= 3 && n <= 8 ? (n - 3) / 2 : -1; }
inline bool PairExists(int pair) { return pair >= 0 && g_ScenarioHeader.pairExists[pair] == 1; }

// A random inner cell of floor f (x drawn first).
inline void DrawInnerCell(int n, int f, int& x, int& y) {
  x = Draw() % (FloorW(n, f) - 2) + 1;
  y = Draw() % (FloorH(n, f) - 2) + 1;
}

// Features and links (the second half of the generator).
int BuildWarpMaze(int n, int f, int x, int y, int& nx, int& ny);
int PlaceMazeReturn(int n);
void PlaceTraps(int n);
void PlaceHiddenWarps(int n);
void MarkExitStartChests(int n);
void MarkOtherWorldChest(int n);
void PlaceDoors(int n);
void PlacePits(int n);
void BlockExitStarts(int n);
void OpenTownDungeonHall(int n);
int CheckPairLinkSpot(int n);
void LinkPairedDungeons();
void ClearPitsNearExits();
