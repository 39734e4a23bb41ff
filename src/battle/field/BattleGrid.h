#pragma once
// The battle field block: the battlefield generator with its own random
// sequence (seeded from the place, so one spot always gives one field), the
// 16 x 16 terrain and occupancy maps and the exit flags.

#include <cstdint>

inline constexpr int GridSide = 16;
inline constexpr int GridCells = GridSide * GridSide;
// A loop that draws cells until one fits gives up after this many misses.
inline constexpr int DrawMissLimit = 4096;

// Terrain codes.
inline constexpr std::uint8_t TerrainFree = 240;
inline constexpr std::uint8_t TerrainSmallObstacle = 241;
inline constexpr std::uint8_t TerrainBigObstacleCorner = 242;  // north-west cell
inline constexpr std::uint8_t TerrainBigObstacle = 243;        // the other three cells
inline constexpr std::uint8_t TerrainWard = 244;
inline constexpr std::uint8_t TerrainUnreachable = 255;
inline constexpr std::uint8_t CellUnoccupied = 240;

// Battlefield kinds.
inline constexpr std::uint8_t FieldKindWorld = 0;
inline constexpr std::uint8_t FieldKindTown = 1;
inline constexpr std::uint8_t FieldKindDungeon = 2;

enum ExitSide { ExitNorth = 0, ExitWest = 1, ExitEast = 2, ExitSouth = 3, ExitSideCount = 4 };

struct BattleGrid {
  std::uint32_t randomState;
  std::uint8_t kind;         // FieldKind*
  std::int32_t level;        // level of the place
  std::int32_t placeIndex;   // town or dungeon index; 0 on the world map
  std::int32_t floor;        // dungeon floor; 0 elsewhere
  std::int32_t look;         // town look, dungeon class; 0 on the world map
  std::int32_t night;        // 0 by day, 1 by night
  std::uint8_t terrain[GridCells];
  std::uint8_t occupancy[GridCells];
  std::int32_t exits[ExitSideCount];  // north, west, east, south
  // The party's map cell the field is built for.
  std::int32_t mapX;
  std::int32_t mapY;
};
extern BattleGrid g_BattleGrid;

// Zeroes the whole block.
void ClearBattleGrid();

// --- the generator's own random sequence ---------------------------------------------
// A number between the smaller and the larger of a and b, both included;
// always advances the sequence.
std::uint32_t FieldRandom(std::uint32_t a, std::uint32_t b);
// Seeds the sequence and discards as many draws as the game header's skip byte says.
void WarmUpFieldRandom(std::uint32_t seed);
// The seed of a place: index, floor, y and x shifted in whole (not masked).
std::uint32_t BattlefieldSeed(std::int32_t placeIndex, std::int32_t floor, std::int32_t y, std::int32_t x);

// --- building ------------------------------------------------------------------------
// Builds the terrain and the exit flags for the kind at the grid's place and
// map cell; returns the number of obstacles placed.
int BuildBattlefield(int kind);
int WorldObstacleBudget();
int DungeonObstacleBudget();
// Fills the terrain map; returns the obstacle count (blocks plus small ones).
int PlaceObstacles(int budget);
// 1 when the north edge reaches the west, east and south edges.
int CheckFieldConnectivity();
// Replaces `from` by `to` from the start cell through its four-way neighbours.
void FloodFillTerrain(int column, int row, std::uint8_t from, std::uint8_t to);
// Exit flags from the cells around the party on each map kind.
void SetWorldExits(int x, int y);
void SetTownExits(int x, int y);
void SetDungeonExits(int dungeon, int floor, int x, int y);

// Retries of the last build before a crossable field came (for benches and tests).
int LastBattlefieldRetries();

// --- terrain queries -----------------------------------------------------------------
// Outside the grid the terrain is unreachable.
std::uint8_t TerrainAt(int row, int column);
std::uint8_t TerrainAtIndex(int cell);
int IsNearTerrain(int column, int row, std::uint8_t code);
// 1 with the obstacle's sprite index (row-major order of 241 and 242 cells).
int ObstacleIndexAt(int cell, int* outIndex);
int ObstacleIndexAtCell(int column, int row, int* outIndex);
void SetWardCell(int cell);
