#pragma once
// Dungeon floor cells: the cell types (in the edition's own numbering), the
// cell access and tile rules the field uses, and the floor questions that the
// generator, the item and key placement and the map screens ask.

// Cell types. The names carry the deluxe numbers; the values are the
// edition's (the standard edition renumbers a few of them: those are in
// DungeonCellTypes.h).
inline constexpr int CellRock = 0;
inline constexpr int CellFloor = 1;
inline constexpr int CellStairsBack = 2;
inline constexpr int CellStairsOnward = 3;
inline constexpr int CellTrapHidden = 16;  // 16-20 by grade
inline constexpr int CellTrapFound = 21;   // 21-25
inline constexpr int CellExitDoor = 32;
inline constexpr int CellExitOpen = 33;
inline constexpr int CellPitHidden = 48;
inline constexpr int CellPitFound = 49;
inline constexpr int CellChestDoor = 64;
inline constexpr int CellChestExit = 80;
inline constexpr int CellChest96 = 96;
inline constexpr int CellMark = 129;       // working marks of the generator
inline constexpr int CellMark2 = 130;

inline constexpr int NoCoord = 65535;

// --- Floor operations --------------------------------------------------------
int CountFloorCells(int n, int f, int type);
void FloodFillFloor(int n, int f, int x, int y, int oldType, int newType);
void ReplaceFloorCells(int n, int f, int oldType, int newType);
// (x, y) on floor f moved onto floor f2 by half the size differences; 0 when
// the result is not strictly inside f2.
int MapPositionToFloor(int n, int f, int x, int y, int f2, int& x2, int& y2);

// --- Floor tests -------------------------------------------------------------
int IsExitStart(int n, int f, int x, int y);
int IsPassageCell(int n, int f, int x, int y);
int IsSafeSpot(int n, int f, int x, int y);
// mode 0 up (surface exit), 1 down (hidden passage); -1 when that exit is not
// placed, 0 when (x, y) is a floor cell that its corridor does not reach, 1
// otherwise. The corridor reaches every cell joined to its start, whatever
// the start holds, by cells other than rock, a locked door or a closed
// passage: the part of the floor behind the exit.
inline constexpr int ExitUp = 0;
inline constexpr int ExitDown = 1;
int ReachableFromStairs(int mode, int n, int f, int x, int y);

// --- Cell access -------------------------------------------------------------
// Off the floor (or no such dungeon or floor) answers -1.
int CellTypeAt(int n, int f, int x, int y);
int SwapCellType(int type, int n, int f, int x, int y);
void SetDungeonCell(int n, int f, int x, int y, int type);
void SetCell7(int n, int f, int x, int y);
void SetCell8(int n, int f, int x, int y);
void SetCell96(int n, int f, int x, int y);

int IsDungeonCell0(int n, int f, int x, int y);
int IsDungeonCell1(int n, int f, int x, int y);
int IsDungeonCell2Or4(int n, int f, int x, int y);
int IsDungeonCell3Or4(int n, int f, int x, int y);
int IsDungeonCell5(int n, int f, int x, int y);
int IsDungeonCell6(int n, int f, int x, int y);
int IsDungeonCell7(int n, int f, int x, int y);
int IsDungeonCell9(int n, int f, int x, int y);
int IsDungeonCell10(int n, int f, int x, int y);
int IsDungeonCell11(int n, int f, int x, int y);
int IsDungeonCell16(int n, int f, int x, int y);
int IsDungeonCell17(int n, int f, int x, int y);
int IsDungeonCell18(int n, int f, int x, int y);
int IsDungeonCell19(int n, int f, int x, int y);
int IsDungeonCell20(int n, int f, int x, int y);
int IsDungeonCell21(int n, int f, int x, int y);
int IsDungeonCell22(int n, int f, int x, int y);
int IsDungeonCell23(int n, int f, int x, int y);
int IsDungeonCell24(int n, int f, int x, int y);
int IsDungeonCell25(int n, int f, int x, int y);
int IsDungeonCell32(int n, int f, int x, int y);
int IsDungeonCell48(int n, int f, int x, int y);
int IsDungeonCell49(int n, int f, int x, int y);
int IsDungeonCell64(int n, int f, int x, int y);
int IsDungeonCell80(int n, int f, int x, int y);
int IsDungeonCell96(int n, int f, int x, int y);

// The walkable cell beside the surface exit (mode up) or the hidden passage
// (mode down) on the far side of its corridor; 0 and -1 when none.
int StairsPosition(int mode, int n, int f, int& x, int& y);
// The region name of the dungeon's world position (Shift-JIS, in g_World).
const char* DungeonRegionName(int n);
// The name of a world position: a special area beside it (left, above,
// right, below) names it, else the region of its block.
const char* SiteRegionName(int x, int y);
// Another main-world dungeon of the same level, or 0.
int FindTwinDungeon(int n);

// --- Tiles -------------------------------------------------------------------
// Pattern and feature tile of a cell from its 3 x 3 neighbourhood.
void PickWallTile(int n, int f, int x, int y, int& pattern, int& feature);
// The wall pattern of a 3 x 3 open mask (bit i for cell i row-major, 1 open).
int WallPatternTileOfMask(unsigned openMask);
void ComputeDungeonTiles();
