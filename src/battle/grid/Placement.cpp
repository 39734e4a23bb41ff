#include "battle/grid/Placement.h"

#include <algorithm>
#include <iterator>

#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"

namespace {
constexpr int FarthestStep = 15;
constexpr int FrontDepths = 4;
constexpr int FrontTriesPerDepth = 8;
constexpr int FrontLateralFirst = 2;
constexpr int FrontLateralSpan = 4;
constexpr int NoPlace = 0xffff;
constexpr int RearmostDepth = 7;

int g_Fallbacks = 0;

bool TouchesBigObstacle(int column, int row) {
  return IsNearTerrain(column, row, TerrainBigObstacleCorner) || IsNearTerrain(column, row, TerrainBigObstacle);
}

bool IsOpenGround(int cell) {
  return g_BattleGrid.terrain[cell] == TerrainFree || g_BattleGrid.terrain[cell] == TerrainWard;
}
bool IsCutOff(int cell) { return g_BattleGrid.terrain[cell] == TerrainUnreachable; }

// Visits the cells joined four ways to `from` through cells `enters` lets
// in (from first, nearest first), marking them in `seen`, until `visit`
// says it is done (true).
template <typename Enters, typename Visit>
void Spread(int from, bool (&seen)[GridCells], Enters enters, Visit visit) {
  int queue[GridCells];
  int head = 0, tail = 0;
  queue[tail++] = from;
  seen[from] = true;
  while (head < tail) {
    const int cell = queue[head++];
    if (visit(cell)) return;
    for (int dir = 0; dir < 4; ++dir) {
      const int c = CellColumn(cell) + DirColumnStep[dir], r = CellRow(cell) + DirRowStep[dir];
      if (!InsideGrid(c, r) || seen[CellOf(c, r)] || !enters(CellOf(c, r))) continue;
      seen[CellOf(c, r)] = true;
      queue[tail++] = CellOf(c, r);
    }
  }
}

// The open ground (free cells and the ward's) the battle is fought on: the
// largest stretch of it joined four ways (the first of the largest). A
// smaller stretch is walled off from it by obstacles (the field's fill
// reaches one through an obstacle on the north edge), so a unit on the
// ground set there could never meet the others.
class MainGround {
 public:
  MainGround() {
    std::uint8_t label[GridCells] = {};  // 0 none, else the stretch's number
    bool seen[GridCells] = {};
    const auto open = [](int cell) { return IsOpenGround(cell); };
    int stretches = 0, largest = 0;
    std::uint8_t main = 0;
    for (int first = 0; first < GridCells; ++first) {
      if (label[first] != 0 || !IsOpenGround(first)) continue;
      const auto number = static_cast<std::uint8_t>(++stretches);
      int size = 0;
      Spread(first, seen, open, [&](int cell) {
        label[cell] = number;
        ++size;
        return false;
      });
      if (size > largest) {
        largest = size;
        main = number;
      }
    }
    for (int cell = 0; cell < GridCells; ++cell) main_[cell] = main != 0 && label[cell] == main;
  }
  bool Holds(int cell) const { return main_[cell]; }
  // Whether a unit passing over obstacles gets from the cell to the main
  // ground: cut-off cells block it too, so one set among them could never
  // move, and no unit on the ground could come next to it.
  bool ReachedFrom(int from) const {
    if (IsCutOff(from)) return false;
    bool seen[GridCells] = {};
    bool reached = false;
    Spread(from, seen, [](int cell) { return !IsCutOff(cell); }, [&](int cell) {
      reached = Holds(cell);
      return reached;
    });
    return reached;
  }

 private:
  bool main_[GridCells] = {};  // the cells of the main stretch
};

// A ground unit takes open ground of the main stretch clear of the big
// obstacles; one passing over obstacles any cell from which it gets to the
// main ground.
bool CellUsable(const MainGround& ground, int passes, int column, int row) {
  if (!InsideGrid(column, row)) return false;
  if (OccupantAt(row, column) != CellUnoccupied) return false;
  const int cell = CellOf(column, row);
  if (passes) return ground.ReachedFrom(cell);
  return TerrainAt(row, column) == TerrainFree && ground.Holds(cell) && !TouchesBigObstacle(column, row);
}

bool FreeGround(int cell) {
  return g_BattleGrid.terrain[cell] == TerrainFree && g_BattleGrid.occupancy[cell] == CellUnoccupied;
}

// Draws cells with `draw` until IsCellFree holds for k; after the miss limit
// the last drawn cell stands (a full field has no free cell to find).
template <typename Draw>
int DrawFreeCell(int k, Draw draw) {
  int cell = 0;
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    cell = draw();
    if (IsCellFree(k, cell)) return cell;
  }
  ++g_Fallbacks;
  return cell;
}

bool PartySlotPlaceable(int k) { return !IsSlotEmpty(k) && IsPartySlotUsed(k); }

// The stored formation place, or -1 when the member has none.
bool StoredPlace(int k, int* depth, int* lateral) {
  const TacticsBlock* f = GetPartyMemberBlock(k);
  if (f == nullptr) return false;
  if (f->column < 0 || f->column >= FormationPlaces || f->row < 0 || f->row >= FormationPlaces) return false;
  *depth = f->column;
  *lateral = f->row;
  return true;
}

void SetDrawn(int k, int cell, int facing) { SetUnitCell(k, cell, facing); }
}  // namespace

int PlacementFallbacks() { return g_Fallbacks; }
void ResetPlacementFallbacks() { g_Fallbacks = 0; }

namespace {
// FindFreeCellNear on the main ground worked out once for all the units a
// caller places (the terrain does not change while they are set down).
int FreeCellNear(const MainGround& ground, int passes, int column, int row) {
  if (CellUsable(ground, passes, column, row)) return CellOf(column, row);
  for (int d = 1; d <= FarthestStep; ++d)
    for (int dir = 0; dir < 4; ++dir) {
      const int c = column + DirColumnStep[dir] * d;
      const int r = row + DirRowStep[dir] * d;
      if (CellUsable(ground, passes, c, r)) return CellOf(c, r);
    }
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int r = Random() % GridSide;
    const int c = Random() % GridSide;
    if (FreeGround(CellOf(c, r))) return CellOf(c, r);
  }
  ++g_Fallbacks;
  for (int cell = 0; cell < GridCells; ++cell)
    if (FreeGround(cell)) return cell;
  return -1;
}

// Moves k to the cell `find` (passes obstacles, column, row) gives near its
// own and writes it on the grid.
template <typename Find>
void PlaceNear(int k, Find find) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  const int from = IsGridCell(u->cell) ? u->cell : 0;
  const int cell = find(PassesObstacles(k), CellColumn(from), CellRow(from));
  if (cell < 0) return;
  u->cell = cell;
  SetOccupant(k, cell);
}

// Every present unit placed again from its own cell, in slot order.
void PlacePresentUnits() {
  const MainGround ground;
  const auto near = [&](int passes, int column, int row) { return FreeCellNear(ground, passes, column, row); };
  for (int k = 0; k < BattleSlotCount; ++k)
    if (!IsSlotEmpty(k)) PlaceNear(k, near);
}
}  // namespace

int FindFreeCellNear(int passes, int column, int row) { return FreeCellNear(MainGround(), passes, column, row); }

void PlaceUnitOnGrid(int k) { PlaceNear(k, FindFreeCellNear); }

int PlaceUnitAtEdge(int k, int side) {
  int facing = 0;
  int cell = 0;
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    cell = RandomEdgeCell(side, &facing);
    if (IsCellFree(k, cell)) {
      SetUnitCell(k, cell, facing);
      return 1;
    }
  }
  ++g_Fallbacks;
  // The side the last draw came from: its edge, scanned in order.
  const int edge = OppositeSide(facing);
  for (int i = 0; i < GridSide; ++i) {
    const int c = edge == DirWest ? 0 : edge == DirEast ? GridSide - 1 : i;
    const int r = edge == DirNorth ? 0 : edge == DirSouth ? GridSide - 1 : i;
    if (IsCellFree(k, CellOf(c, r))) {
      SetUnitCell(k, CellOf(c, r), facing);
      return 1;
    }
  }
  return 0;
}

int FindFrontCell(int k, int facing, int* outCell) {
  for (int depth = 0; depth < FrontDepths; ++depth)
    for (int n = 0; n < FrontTriesPerDepth; ++n) {
      const int cell = FormationCell(facing, depth, FrontLateralFirst + Random() % FrontLateralSpan);
      if (IsCellFree(k, cell)) {
        if (outCell != nullptr) *outCell = cell;
        return 1;
      }
    }
  return 0;
}

// --- start placement -------------------------------------------------------------------

void PlacePartyUnits() {
  const int kind = g_BattleRunFlags.battleKind;
  const int f = g_BattleState.mapFacing & 3;
  const bool centre = kind == BattleKindTouched || kind == BattleKindSurprised || kind == BattleKindAmbush;
  const int facing = kind == BattleKindFieldOnly ? DirNorth : f;
  for (int k = 0; k < FirstGroupSlot; ++k) {
    if (!PartySlotPlaceable(k)) continue;
    auto cellFor = [&](int depth, int lateral) {
      return centre ? CentreFormationCell(facing, depth, lateral) : FormationCell(facing, depth, lateral);
    };
    int depth = 0, lateral = 0;
    int cell;
    if (StoredPlace(k, &depth, &lateral)) {
      cell = cellFor(depth, lateral);
    } else {
      cell = DrawFreeCell(k, [&] { return centre ? RandomCentreCell(facing) : RandomFormationCell(facing); });
    }
    SetDrawn(k, cell, facing);
  }
}

void PlaceGroupUnits() {
  const int kind = g_BattleRunFlags.battleKind;
  const int f = g_BattleState.mapFacing & 3;
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
    if (IsSlotEmpty(k)) continue;
    int facing = 0;
    int cell;
    if (kind == BattleKindTouched) {
      const int g = g_BattleState.groupSide & 3;
      cell = DrawFreeCell(k, [&] { return RandomOpposingCell(OppositeSide(g), &facing); });
    } else if (kind == BattleKindSurprised || kind == BattleKindAmbush) {
      cell = DrawFreeCell(k, [&] { return RandomEdgeCell(AnySide, &facing); });
    } else if (kind == BattleKindFieldOnly) {
      cell = DrawFreeCell(k, [&] { return RandomOpposingCell(DirNorth, &facing); });
    } else {
      cell = DrawFreeCell(k, [&] { return RandomOpposingCell(f, &facing); });
    }
    SetDrawn(k, cell, facing);
  }
}

void PlaceAllyUnits() {
  const int kind = g_BattleRunFlags.battleKind;
  const int f = g_BattleState.mapFacing & 3;
  const bool centre = kind == BattleKindTouched || kind == BattleKindSurprised || kind == BattleKindAmbush;
  const int facing = kind == BattleKindFieldOnly ? DirNorth : f;
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k) {
    if (IsSlotEmpty(k)) continue;
    const int cell = DrawFreeCell(k, [&] {
      return centre ? RandomCentreCell(facing) : FormationCell(facing, RearmostDepth, Random() % FormationPlaces);
    });
    SetDrawn(k, cell, facing);
  }
}

namespace {
// Kinds whose units keep the cells they have.
bool KeepsCells(int kind) { return (kind >= 11 && kind <= 15) || kind >= 17; }
}  // namespace

void PlaceAllUnits() {
  ClearOccupancy();
  if (!KeepsCells(g_BattleRunFlags.battleKind)) {
    PlacePartyUnits();
    PlaceGroupUnits();
    PlaceAllyUnits();
  }
  PlacePresentUnits();
}

void ReplaceAllUnits() {
  ClearOccupancy();
  PlacePresentUnits();
}
