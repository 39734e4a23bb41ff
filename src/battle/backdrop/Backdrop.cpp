/*
 * Chooses the pictures of a battlefield from the place where the fight happens and manages the
 * sprites that show them. SelectBackdrop goes by field kind to the world, town or dungeon chooser,
 * which looks at the neighbouring map cells and fills a BackdropChoice with picture cells. The
 * create functions turn that choice into sprites kept in g_Backdrop, g_ObstacleSprites and
 * g_WardSprite. Redrawing and hiding work on those stored sprites without choosing again, so they
 * need the sprites to have been created first.
 */
#include "battle/backdrop/Backdrop.h"

#include <algorithm>

#include "battle/backdrop/ObstacleSprites.h"
#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/GridTables.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/maps/WorldTiles.h"
#include "world/tables/GameTables.h"

namespace {
// Screen position and drawing priority of one piece; the table below is indexed by Piece.
struct PiecePlace {
  int x, y;
  std::uint32_t priority;
};
constexpr PiecePlace PiecePlaces[BackdropPieces] = {
    {0, 128, 6030}, {154, 128, 6020}, {768, 128, 6030}, {0, 128, 6020}, {0, 224, 6010}, {870, 128, 6020}, {0, 561, 6020},
};
// These values index PiecePlaces, g_Backdrop and the cells of a choice, and the town's Order table
// follows them too, so renumbering one means changing all.
enum Piece { NorthWest = 0, North = 1, NorthEast = 2, West = 3, Ground = 4, East = 5, South = 6 };

// Day and night of the first world, then of the second. Each set takes 34 cells: 8 north-west
// corners, 8 north-east, 3 north, 4 west, 4 east, 3 south and 4 grounds, in that order.
constexpr int WorldSetBase[4] = {2107, 2141, 2267, 2301};
constexpr int WorldObstacleBase = 2419;
constexpr int TownBase = 2335;
constexpr int DungeonObstacleBase = 2515;
constexpr int TownCellType4 = 4;
constexpr int WardOffsetX = -8;
constexpr int AnimatedChance = 10;

// The cell is kept beside the sprite so that RedrawBattlefield can show the piece again after
// HideBattlefield cleared its image.
struct BackdropPiece {
  int cell = 0;
  SpriteHandle* sprite = nullptr;
};
BackdropPiece g_Backdrop[BackdropPieces];
SpriteHandle* g_WardSprite = nullptr;

// --- world map -------------------------------------------------------------------------
enum WorldClass { ClassOther, ClassA, ClassB };

// A place off the map, or past the end of the cell list, counts as ClassB, so the field's border
// there looks like that class.
WorldClass WorldClassAt(int x, int y) {
  if (!g_World.OnMap(x, y) || static_cast<std::size_t>(x + y * g_World.width) >= g_World.cells.size()) return ClassB;
  if (IsTileIn49To64(x, y)) return ClassA;
  if (IsTileIn65To111(x, y)) return ClassB;
  return ClassOther;
}

// Bands of 16 tiles give groups 1 to 3; every other tile, and any place off the map, is group 0.
// The group picks both the ground and the obstacle pictures.
int GroundGroup(int x, int y) {
  if (!g_World.OnMap(x, y) || static_cast<std::size_t>(x + y * g_World.width) >= g_World.cells.size()) return 0;
  if (IsTileIn1To16(x, y)) return 1;
  if (IsTileIn17To32(x, y)) return 2;
  if (IsTileIn33To48(x, y)) return 3;
  return 0;
}

int WorldStrip(WorldClass c) { return c == ClassA ? 2 : c == ClassB ? 1 : 0; }

// Offsets within the four side pictures: 0 for other tiles, 3 for ClassA. ClassB gives 2 when the
// tile north of it is ClassB too, otherwise 1.
int WorldSideStrip(int sx, int y) {
  const WorldClass c = WorldClassAt(sx, y);
  if (c == ClassA) return 3;
  if (c == ClassB) return WorldClassAt(sx, y - 1) == ClassB ? 2 : 1;
  return 0;
}

// Picks one of eight corner pictures from three tiles: the diagonal one (d), the one straight
// north (nB) and the one at the side (sB). With dx -1 it serves the north-west corner, with 1 the
// north-east. All three ClassB give 5, the same as a diagonal off the map.
int WorldCorner(int dx, int x, int y) {
  if (!g_World.OnMap(x + dx, y - 1)) return 5;
  const WorldClass d = WorldClassAt(x + dx, y - 1);
  const bool nB = WorldClassAt(x, y - 1) == ClassB;
  const bool sB = WorldClassAt(x + dx, y) == ClassB;
  if (d == ClassA) return nB ? 7 : 6;
  if (d == ClassOther) return nB ? 0 : 1;
  if (sB) return nB ? 5 : 3;
  return nB ? 4 : 2;
}

// --- dungeon -----------------------------------------------------------------------------
const FloorRecord* g_Floor = nullptr;

bool InsideFloor(int x, int y) {
  return g_Floor != nullptr && x >= 0 && y >= 0 && x < g_Floor->head.width && y < g_Floor->head.height &&
         static_cast<std::size_t>(x + y * g_Floor->head.width) < g_Floor->cells.size();
}

// Whatever lies outside the floor is wall, and so is everything when no floor record was found.
bool IsWall(int x, int y) {
  if (!InsideFloor(x, y)) return true;
  const int type = g_Floor->cells[static_cast<std::size_t>(x + y * g_Floor->head.width)].type;
  return type == EditionDungeonCellType(0) || type == EditionDungeonCellType(6) || type == EditionDungeonCellType(7);
}

// Values 0 to 2 are for an open diagonal cell, 3 to 6 for a wall there. With an open diagonal the
// north wall decides before the side wall, so both together give 2.
int DungeonCorner(int dx, int x, int y) {
  if (!InsideFloor(x + dx, y - 1)) return 6;
  const bool s = IsWall(x + dx, y);
  const bool n = IsWall(x, y - 1);
  if (!IsWall(x + dx, y - 1)) return n ? 2 : s ? 1 : 0;
  if (s && n) return 6;
  if (n) return 5;
  if (s) return 4;
  return 3;
}

// The corners are indexed by DungeonCorner, north and south by whether that neighbour is wall,
// west and east by the side value 0 to 2.
struct DungeonTable {
  int northWest[7], northEast[7], north[2], south[2], west[3], east[3], ground;
};
// One row per dungeon class. Classes 0 and 1 repeat the second side picture in the third place,
// while 2 and 3 have one of their own there.
constexpr DungeonTable DungeonTables[4] = {
    {{2175, 2176, 2177, 2178, 2179, 2180, 2181}, {2182, 2183, 2184, 2185, 2186, 2187, 2188}, {2189, 2190},
     {2195, 2196}, {2191, 2192, 2192}, {2193, 2194, 2194}, 2197},
    {{2198, 2199, 2200, 2201, 2202, 2203, 2204}, {2205, 2206, 2207, 2208, 2209, 2210, 2211}, {2212, 2213},
     {2218, 2219}, {2214, 2215, 2215}, {2216, 2217, 2217}, 2220},
    {{2221, 2221, 2222, 2223, 2224, 2225, 2226}, {2227, 2227, 2228, 2229, 2230, 2231, 2232}, {2233, 2234},
     {2241, 2242}, {2235, 2236, 2237}, {2238, 2239, 2240}, 2243},
    {{2244, 2244, 2245, 2246, 2247, 2248, 2249}, {2250, 2250, 2251, 2252, 2253, 2254, 2255}, {2256, 2257},
     {2264, 2265}, {2258, 2259, 2260}, {2261, 2262, 2263}, 2266},
};

// An index out of range gives nullptr, which the dungeon chooser then treats as walls all round.
const FloorRecord* DungeonFloorRecord(int dungeon, int floor) {
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= g_ScenarioHeader.dungeons.size()) return nullptr;
  const auto& floors = g_ScenarioHeader.dungeons[static_cast<std::size_t>(dungeon)].floors;
  return floor >= 0 && static_cast<std::size_t>(floor) < floors.size() ? &floors[static_cast<std::size_t>(floor)]
                                                                       : nullptr;
}

// --- town ----------------------------------------------------------------------------------
bool TownNorthIsType4(int x, int y) {
  // False for an unknown town or a cell outside it, so the top row, where ny is -1, has no type 4
  // to its north.
  const int i = g_BattleGrid.placeIndex;
  if (i < 0 || static_cast<std::size_t>(i) >= g_ScenarioHeader.towns.size()) return false;
  const TownRecord& t = g_ScenarioHeader.towns[static_cast<std::size_t>(i)];
  const int ny = y - 1;
  if (x < 0 || ny < 0 || x >= t.width || ny >= t.height) return false;
  const std::size_t c = static_cast<std::size_t>(x + ny * t.width);
  return c < t.cells.size() && t.cells[c].type == TownCellType4;
}

// --- sprites ---------------------------------------------------------------------------------
void ShowCell(SpriteHandle* sprite, int deluxeCell, int x, int y, std::uint32_t priority) {
  // The choosers work in deluxe cell numbers, translated only here and in ObstaclePoint. A
  // negative result means there is no picture to place, so the sprite's old image is cleared.
  const int cell = EditionCell(deluxeCell);
  if (cell < 0) ClearSpriteImage(sprite);
  else PlaceSprite(sprite, cell, x, y, priority);
}

void StartObstacleAnimation(ObstacleSprite& o) {
  AnimateSprite(o.sprite, 4, 8, 3, 0, static_cast<int>(FieldRandom(4, 0) & 3));
}

// A small obstacle's picture stands on its cell. A big one stands on its
// 2 x 2 block: the picture's bottom middle on the block's foot, so that
// nothing of it hangs below the block over the rows in front of it (or, on
// the last rows, over the field's front wall).
GridPoint ObstaclePoint(int cell, std::uint8_t terrain, int deluxeCell) {
  if (terrain != TerrainBigObstacleCorner) return GetEffectPointD(cell);
  const GridPoint foot = GetBigObstacleFoot(cell);
  const int id = EditionCell(deluxeCell);
  if (id < 0) return foot;
  const CellRecord& r = CellTable[id];
  // Left edge and top from the foot: a picture 100 wide and 120 high with its foot at (300, 400)
  // is placed at (250, 280).
  return {foot.x - (r.right - r.left) / 2, foot.y - (r.bottom - r.top)};
}

void ShowObstacle(ObstacleSprite& o, int gridCell) {
  const GridPoint p = ObstaclePoint(gridCell, g_BattleGrid.terrain[gridCell], o.cell);
  // Passes the sprite's current priority back in, so a redraw does not reset it to the base value.
  std::uint32_t priority = ObstacleBasePriority;
  GetSpritePriority(o.sprite, &priority);
  ShowCell(o.sprite, o.cell, p.x, p.y, priority);
}
}  // namespace

// 0 is day and 1 night in the first world, 2 and 3 the same in the second.
int WorldBackdropSet() {
  const int night = g_BattleGrid.night != 0 ? 1 : 0;
  return HasSecondWorld && WorkingWorldIndex() == 1 ? night + 2 : night;
}

// Adds each neighbour's offset to the set's base. In set 1 with ground group 2, the ground is 2141
// + 30 + 2 = 2173.
BackdropChoice SelectWorldBackdrop(int x, int y, int set) {
  set = std::clamp(set, 0, 3);
  const int base = WorldSetBase[set];
  BackdropChoice c;
  const int g = GroundGroup(x, y);
  c.cells[Ground] = base + 30 + g;
  c.cells[North] = base + 16 + WorldStrip(WorldClassAt(x, y - 1));
  c.cells[South] = base + 27 + WorldStrip(WorldClassAt(x, y + 1));
  c.cells[West] = base + 19 + WorldSideStrip(x - 1, y);
  c.cells[East] = base + 23 + WorldSideStrip(x + 1, y);
  c.cells[NorthWest] = base + WorldCorner(-1, x, y);
  c.cells[NorthEast] = base + 8 + WorldCorner(1, x, y);
  // 48 cells a world, split into 12 per ground group, 6 for day and 6 for night. Set 3, group 2, j
  // 0 gives 2419 + 48 + 6 + 24 = 2497. Slot 6 stays unfilled, since only dungeons use it.
  for (int j = 0; j < 6; ++j) c.obstacles[j] = WorldObstacleBase + 48 * (set / 2) + 6 * (set % 2) + 12 * g + j;
  return c;
}

BackdropChoice SelectTownBackdrop(int x, int y, int look, int night) {
  int variant;
  // A type 4 cell to the north matters for looks 0 to 2, giving variant 0 instead of 1, and for 9
  // to 11 outside the standard edition, giving 4 instead of 5. Looks 3 to 5 are variant 2, and 6
  // to 8 variant 3.
  const bool northType4 = TownNorthIsType4(x, y);
  if (look >= 9 && look <= 11) variant = IsStandard ? 4 : northType4 ? 4 : 5;
  else if (look >= 0 && look <= 2 && northType4) variant = 0;
  else variant = look / 3 + 1;
  // A look past the table's sets, and the standard edition's variant 4 for
  // the looks 9-11, would name rows its cell table does not hold: the last
  // set it has stands in.
  variant = std::clamp(variant, 0, TownBackdropVariants - 1);
  // 14 cells a variant, the first seven for day and the rest for night: variant 2 at night starts
  // at 2335 + 28 + 7 = 2370.
  const int r = TownBase + 14 * variant + 7 * (night != 0 ? 1 : 0);
  // The town cells are stored in another order than Piece; this gives each piece its place among
  // the seven, such as Ground at 6.
  static constexpr int Order[BackdropPieces] = {0, 2, 1, 3, 6, 4, 5};
  BackdropChoice c;
  for (int p = 0; p < BackdropPieces; ++p) c.cells[p] = r + Order[p];
  return c;
}

BackdropChoice SelectDungeonBackdrop(int dungeon, int floor, int x, int y, int dungeonClass) {
  // InsideFloor and IsWall read the floor through g_Floor, so it must be set before the first wall
  // test below.
  g_Floor = DungeonFloorRecord(dungeon, floor);
  const int cls = dungeonClass >= 0 && dungeonClass <= 3 ? dungeonClass : 0;
  const DungeonTable& t = DungeonTables[cls];
  BackdropChoice c;
  c.cells[Ground] = t.ground;
  c.cells[North] = t.north[IsWall(x, y - 1) ? 1 : 0];
  c.cells[South] = t.south[IsWall(x, y + 1) ? 1 : 0];
  // Classes 2 and 3 tell a side wall that continues northward (2) from one that does not (1); the
  // others use 1 for both.
  auto side = [&](int sx) {
    if (!IsWall(sx, y)) return 0;
    if (cls >= 2) return IsWall(sx, y - 1) ? 2 : 1;
    return 1;
  };
  c.cells[West] = t.west[side(x - 1)];
  c.cells[East] = t.east[side(x + 1)];
  c.cells[NorthWest] = t.northWest[DungeonCorner(-1, x, y)];
  c.cells[NorthEast] = t.northEast[DungeonCorner(1, x, y)];
  for (int j = 0; j < ObstaclePictureSlots; ++j) c.obstacles[j] = DungeonObstacleBase + 10 * cls + j;
  // The pointer leads into the scenario header's own list, so it is dropped as soon as the choice
  // is made.
  g_Floor = nullptr;
  return c;
}

BackdropChoice SelectBackdrop() {
  const BattleGrid& g = g_BattleGrid;
  switch (g.kind) {
    case FieldKindTown: return SelectTownBackdrop(g.mapX, g.mapY, g.look, g.night);
    case FieldKindDungeon: return SelectDungeonBackdrop(g.placeIndex, g.floor, g.mapX, g.mapY, g.look);
    default: return SelectWorldBackdrop(g.mapX, g.mapY, WorldBackdropSet());
  }
}

void CreateBackdropSprites(const BackdropChoice& choice) {
  for (int p = 0; p < BackdropPieces; ++p) {
    BackdropPiece& s = g_Backdrop[p];
    // Existing sprites are used again, so a second call only changes their pictures.
    if (s.sprite == nullptr) CreateSprite(&s.sprite);
    s.cell = choice.cells[p];
    ShowCell(s.sprite, s.cell, PiecePlaces[p].x, PiecePlaces[p].y, PiecePlaces[p].priority);
  }
}

void CreateObstacleSprites(const BackdropChoice& choice) {
  g_ObstacleSprites.clear();
  const std::uint8_t kind = g_BattleGrid.kind;
  // Town choices fill no obstacle cells, so there is nothing to show.
  if (kind == FieldKindTown) return;
  for (int cell = 0; cell < GridCells; ++cell) {
    const std::uint8_t t = g_BattleGrid.terrain[cell];
    if (t != TerrainSmallObstacle && t != TerrainBigObstacleCorner) continue;
    ObstacleSprite o;
    CreateSprite(&o.sprite);
    bool animate = false;
    if (t == TerrainBigObstacleCorner) {
      // A big obstacle gets one sprite for its 2 x 2 block, on the corner cell, with picture 4 or
      // 5. Small ones take 0 to 3, or in dungeons the animated 6 about once in ten.
      o.cell = choice.obstacles[4 + (FieldRandom(2, 0) & 1)];
    } else if (kind == FieldKindDungeon && FieldRandom(100, 0) % 100 < AnimatedChance) {
      FieldRandom(1, 0);
      o.cell = choice.obstacles[6];
      o.animated = 1;
      animate = true;
    } else {
      o.cell = choice.obstacles[FieldRandom(4, 0) & 3];
    }
    const GridPoint p = ObstaclePoint(cell, t, o.cell);
    ShowCell(o.sprite, o.cell, p.x, p.y, ObstacleBasePriority);
    if (animate) StartObstacleAnimation(o);
    // The list grows in order of grid cells, which RedrawBattlefield relies on to find each
    // sprite's cell.
    g_ObstacleSprites.push_back(o);
  }
}

void CreateWardSprite() {
  // The sprite is made even while no ward is active, because ShowWardSprite does nothing without
  // one.
  if (g_WardSprite == nullptr) CreateSprite(&g_WardSprite);
  ShowWardSprite();
}

void ShowWardSprite() {
  if (!g_BattleState.wardActive || g_WardSprite == nullptr) return;
  const int cell = g_BattleState.wardCell;
  if (cell < 0 || cell >= GridCells) return;
  const GridPoint p = GetEffectPointD(cell);
  ShowCell(g_WardSprite, WardCell, p.x + WardOffsetX, p.y, WardPriority);
  AnimateSprite(g_WardSprite, 3, 10, 2, 0, -1);
}

void CreateBattlefieldSprites() {
  const BackdropChoice choice = SelectBackdrop();
  CreateBackdropSprites(choice);
  CreateObstacleSprites(choice);
  CreateWardSprite();
}

void RedrawBattlefield() {
  for (int p = 0; p < BackdropPieces; ++p)
    ShowCell(g_Backdrop[p].sprite, g_Backdrop[p].cell, PiecePlaces[p].x, PiecePlaces[p].y, PiecePlaces[p].priority);
  // A sprite does not store its cell: the i-th sprite belongs to the i-th obstacle cell in the
  // terrain. Both loops must therefore pass over the same terrain kinds.
  int i = 0;
  for (int cell = 0; cell < GridCells && i < static_cast<int>(g_ObstacleSprites.size()); ++cell) {
    const std::uint8_t t = g_BattleGrid.terrain[cell];
    if (t != TerrainSmallObstacle && t != TerrainBigObstacleCorner) continue;
    ObstacleSprite& o = g_ObstacleSprites[static_cast<std::size_t>(i++)];
    ShowObstacle(o, cell);
    if (o.animated) StartObstacleAnimation(o);
  }
  ShowWardSprite();
}

// Only the images go; the sprites and their cells stay, so RedrawBattlefield can bring the field
// back.
void HideBattlefield() {
  if (g_BattleState.wardActive) ClearSpriteImage(g_WardSprite);
  for (ObstacleSprite& o : g_ObstacleSprites) ClearSpriteImage(o.sprite);
  for (BackdropPiece& s : g_Backdrop) ClearSpriteImage(s.sprite);
}

void DestroyBattlefieldSprites() {
  for (BackdropPiece& s : g_Backdrop) {
    DestroySprite(&s.sprite);
    // Resets the handle to null, which tells CreateBackdropSprites to make a new sprite for the
    // next battle.
    s = BackdropPiece{};
  }
  for (ObstacleSprite& o : g_ObstacleSprites) DestroySprite(&o.sprite);
  g_ObstacleSprites.clear();
  DestroySprite(&g_WardSprite);
  g_WardSprite = nullptr;
}

