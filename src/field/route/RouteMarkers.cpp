/*
 * Lets the player lay walking routes with the mouse and shows them as marks over the field view.
 * RouteMarkerTask owns the state and polls the mouse; PlanRoute finds a path through the visible
 * window and appends it as a group of marks, and TakeRouteStep removes marks from the front one
 * step at a time. Marks remember map cells, so when the view scrolls PrepareRouteGlides,
 * StepRouteGlides and FinishRouteGlides bring the sprites to their new places. The other functions
 * reach the state through OpenRoute::Open and have nothing to work on while the task is not
 * running.
 */
#include "field/route/RouteMarkers.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/PathFinder.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "field/input/FieldInput.h"
#include "field/life/MapPlace.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "world/gen/town/TownMaps.h"
#include "world/records/FloorRecord.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"

namespace {

constexpr int kWindowCells = RouteWindowColumns * RouteWindowRows;
constexpr int kMarkDx = 18, kMarkDy = 42;
// Two cells each way make a 5 x 5 square in which clicks lay no route.
constexpr int kPartySquare = 2;  // cells each way around the party
constexpr int kOutsideWorld = TerrainSea;
constexpr std::uint8_t kWorldBlocking[4] = {30, 31, 30, 30};
// FillWindow copies exactly four values, so shorter sets are filled up by repeating one. Off-map
// cells in towns and dungeons are entered as 0, which both of those sets contain, so paths stay on
// the map.
constexpr std::uint8_t kTownBlocking[4] = {0, 2, 0, 0};
constexpr std::uint8_t kDungeonBlocking[4] = {0, 6, 7, 32};

void DestroyGroup(std::vector<RouteMark>& group);

// The route task's working state, made as it starts: the routes laid, their
// marks' sprites and the path finder over the window's bytes; all of it goes
// with the task, however it ends.
struct RouteState {
  // One group per planned route, in walking order: steps are taken from the front, and a new route
  // continues from the last mark at the back.
  std::vector<std::vector<RouteMark>> groups;
  int gliding = 0;
  int glidePending = 0;
  int glideDirection = 0;
  GridPath finder;
  // The finder is set up with the addresses of this array and of blocking before either is filled,
  // so both must stay in place as long as it is used.
  std::array<std::uint8_t, kWindowCells> window{};
  std::array<std::uint8_t, 4> blocking{};
  ~RouteState() {
    for (std::vector<RouteMark>& group : groups) DestroyGroup(group);
  }
};
using OpenRoute = WorkingState<RouteState>;

// The window's top-left map cell: the world map and dungeons leave out the
// view's first column.
void WindowOrigin(int& x, int& y) {
  const ViewOrigin o = FieldViewOrigin();
  x = IsWideView() ? o.x + 1 : o.x;
  y = o.y;
}

// The result is at least 1 in every case, because CellToWindow divides by it.
int MapWidth() {
  switch (LocationKind) {
    case LocationTown: {
      const TownRecord* t = CurrentTown();
      return t != nullptr && t->width > 0 ? t->width : TownMapWidth;
    }
    case LocationDungeon: {
      const FloorRecord* f = CurrentFloor();
      return f != nullptr && f->head.width > 0 ? f->head.width : 1;
    }
    default: return g_World.width > 0 ? g_World.width : 1;
  }
}

bool InWindow(int column, int row) {
  return column >= 0 && column < RouteWindowColumns && row >= 0 && row < RouteWindowRows;
}

// The window cell of a map cell number.
void CellToWindow(int cell, int& column, int& row) {
  const int w = MapWidth();
  int ox = 0, oy = 0;
  WindowOrigin(ox, oy);
  // On a map 100 wide, cell 523 is (23, 5); with the window's origin at (18, 2) that is column 5,
  // row 3. WindowToCell reverses this. The result may lie outside the window once the view has
  // moved on.
  column = cell % w - ox;
  row = cell / w - oy;
}

int WindowToCell(int column, int row) {
  int ox = 0, oy = 0;
  WindowOrigin(ox, oy);
  return (ox + column) + (oy + row) * MapWidth();
}

void MarkPlace(int cell, int& x, int& y) {
  int column = 0, row = 0;
  CellToWindow(cell, column, row);
  x = ViewCellSize * column + kMarkDx;
  y = ViewCellSize * row + kMarkDy;
}

// The window's bytes from the place the party is in.
void FillWindow(RouteState& route) {
  int ox = 0, oy = 0;
  WindowOrigin(ox, oy);
  for (int r = 0; r < RouteWindowRows; ++r)
    for (int c = 0; c < RouteWindowColumns; ++c) {
      const int x = ox + c, y = oy + r;
      int value = 0;
      switch (LocationKind) {
        case LocationTown: {
          const int t = TownTileAt(g_SceneBlock.worldPlaceIndex, x, y);
          // The window holds unsigned bytes, so a negative tile is turned into 0 rather than
          // wrapping to a large value.
          value = t < 0 ? 0 : t;
          break;
        }
        case LocationDungeon: {
          const FloorRecord* f = CurrentFloor();
          value = f != nullptr && x >= 0 && y >= 0 && x < f->head.width && y < f->head.height ? DungeonCellAt(x, y) : 0;
          break;
        }
        default:
          value = g_World.OnMap(x, y) ? g_World.At(x, y).shown : kOutsideWorld;
          break;
      }
      route.window[static_cast<std::size_t>(c + r * RouteWindowColumns)] = static_cast<std::uint8_t>(value);
    }
  const std::uint8_t* blocking = LocationKind == LocationTown      ? kTownBlocking
                                 : LocationKind == LocationDungeon ? kDungeonBlocking
                                                                   : kWorldBlocking;
  for (int i = 0; i < 4; ++i) route.blocking[static_cast<std::size_t>(i)] = blocking[i];
}

void DestroyGroup(std::vector<RouteMark>& group) {
  // The sprites are destroyed explicitly, since a mark holds just a handle and dropping it from
  // the vector would leave the sprite on screen.
  for (RouteMark& m : group) DestroySprite(&m.sprite);
  group.clear();
}

void ShowMark(RouteMark& m) {
  if (m.sprite == nullptr) CreateSprite(&m.sprite);
  const int cell = EditionCell(m.kind == RouteTargetMark ? RouteTargetMarkCell : RouteStepMarkCell);
  PlaceSprite(m.sprite, cell, m.x, m.y, RouteMarkPriority);
}


}  // namespace

bool RouteWindowCellAt(int mx, int my, int& column, int& row) {
  // Needed before the division, which rounds toward zero: a point one pixel left of the view would
  // otherwise land in column 0.
  if (mx < ViewLeft || my < ViewTop) return false;
  column = (mx - ViewLeft) / ViewCellSize;
  row = (my - ViewTop) / ViewCellSize;
  return InWindow(column, row);
}

void PartyRouteCell(int& column, int& row) {
  const auto [x, y] = PartyCell();
  int ox = 0, oy = 0;
  WindowOrigin(ox, oy);
  column = x - ox;
  row = y - oy;
}

void StartRouteMarkerTask(std::int32_t* busyAndStop) {
  StartTask(RouteMarkerTask, reinterpret_cast<std::uintptr_t>(busyAndStop));
}

void RouteMarkerTask(std::uintptr_t argument) {
  // The first word must be nonzero for input to be taken, and a nonzero second word ends the task.
  // The caller's two words have to outlive it.
  auto* words = reinterpret_cast<std::int32_t*>(argument);
  // Creates the state that the other functions find; when the task ends, its destructor removes
  // the sprites still laid.
  OpenRoute open;
  RouteState& route = *open;
  SetupGridPath(route.finder, RouteWindowColumns, RouteWindowRows, route.blocking.data(), 4, route.window.data(),
                nullptr);
  int lastMode = GetControlMode();
  while (words[1] == 0) {
    // A held field (a battle fought over it) takes no route clicks.
    if (words[0] != 0 && !FieldHeld) {
      const int mode = GetControlMode();
      if (mode == ControlKeyboard) {
        // Keys walk no route: one left from the mouse is dropped.
        if (lastMode != ControlKeyboard) ResetRouteMarkers();
      } else {
        RouteClick();
      }
      lastMode = mode;
    }
    WaitFrames(1);
  }
}

void RouteClick() {
  if (LocationKind == LocationWorldMap || LocationKind == LocationTown) {
    int column = 0, row = 0, partyColumn = 0, partyRow = 0;
    if (RouteWindowCellAt(GetMouseX(), GetMouseY(), column, row)) {
      PartyRouteCell(partyColumn, partyRow);
      // With the party at (5, 5), a click on (7, 6) is ignored and one on (8, 5) is accepted, as a
      // distance over 2 on either axis is enough.
      const bool beyond = std::abs(column - partyColumn) > kPartySquare || std::abs(row - partyRow) > kPartySquare;
      if (beyond && RouteGroupCount() < RouteMaxGroups) {
        SetCursorShape6();
        if (KeyTriggered(fieldkey::LeftButton)) PlanRoute(column, row);
      }
    }
  }
  // Stands outside the location test, so the right button drops the routes in a dungeon too.
  if (KeyTriggered(fieldkey::RightButton)) ResetRouteMarkers();
}

int PlanRoute(int column, int row) {
  RouteState* open = OpenRoute::Open();
  if (open == nullptr || RouteGroupCount() >= RouteMaxGroups) return 0;
  RouteState& route = *open;
  int startColumn = 0, startRow = 0;
  // A further route starts where the last one ends, so several clicks chain into one walk; the
  // first starts at the party.
  if (!route.groups.empty() && !route.groups.back().empty())
    CellToWindow(route.groups.back().back().cell, startColumn, startRow);
  else
    PartyRouteCell(startColumn, startRow);
  // The end of the last route may have scrolled out of the window, and the finder knows nothing
  // beyond it, so such a plan is refused.
  if (!InWindow(startColumn, startRow) || !InWindow(column, row)) return 0;
  if (startColumn == column && startRow == row) return 0;
  if (route.finder.columns != RouteWindowColumns)
    SetupGridPath(route.finder, RouteWindowColumns, RouteWindowRows, route.blocking.data(), 4, route.window.data(),
                  nullptr);
  // Refilled for each plan, because the view and the map may have changed since the last one.
  FillWindow(route);
  int reached = 0;
  const int n = FindGridPath(route.finder, startColumn, startRow, column, row, 0, &reached, 0);
  if (n < 2) return 0;
  std::vector<RouteMark> group;
  // Entry 0 is the starting cell and gets no mark. A path of 4 entries gives marks for 1, 2 and 3,
  // the last being the target mark.
  for (int i = 1; i < n; ++i) {
    RouteMark m;
    const int index = GetPathStepDirection(route.finder, i, &m.direction);
    if (index < 0) break;
    // The window index becomes a map cell number, which stays valid when the view scrolls.
    m.cell = WindowToCell(index % RouteWindowColumns, index / RouteWindowColumns);
    m.kind = i == n - 1 ? RouteTargetMark : RouteStepMark;
    MarkPlace(m.cell, m.x, m.y);
    ShowMark(m);
    group.push_back(m);
  }
  if (group.empty()) return 0;
  route.groups.push_back(std::move(group));
  return 1;
}

int TakeRouteStep() {
  RouteState* route = OpenRoute::Open();
  if (route == nullptr || route->groups.empty() || route->groups.front().empty()) return -1;
  std::vector<RouteMark>& group = route->groups.front();
  // A copy, because the direction is still needed after the mark has been erased.
  RouteMark first = group.front();
  DestroySprite(&first.sprite);
  group.erase(group.begin());
  // An emptied group is removed at once, so the front group has a mark for the next call and
  // RouteExists turns 0 after the last step.
  if (group.empty()) route->groups.erase(route->groups.begin());
  route->glidePending = 1;
  route->glideDirection = first.direction;
  return first.direction;
}

int ResetRouteMarkers() {
  RouteState* route = OpenRoute::Open();
  if (route == nullptr) return 1;
  for (std::vector<RouteMark>& group : route->groups) DestroyGroup(group);
  route->groups.clear();
  route->gliding = route->glidePending = route->glideDirection = 0;
  return 1;
}

int RouteExists() { return RouteGroupCount() != 0 ? 1 : 0; }

void PrepareRouteGlides(int speed) {
  RouteState* route = OpenRoute::Open();
  if (route == nullptr) return;
  // Every mark goes to its place in the new window, from where it stands.
  for (std::vector<RouteMark>& group : route->groups)
    for (RouteMark& m : group) {
      // Uses the current view origin, so the view has to be at its new position before this call.
      MarkPlace(m.cell, m.x, m.y);
      if (m.sprite != nullptr) StartSpriteGlide(m.sprite, m.x, m.y, speed);
    }
  route->glidePending = 0;
  route->gliding = 1;
}

void StepRouteGlides() {
  RouteState* route = OpenRoute::Open();
  if (route == nullptr || !route->gliding) return;
  for (std::vector<RouteMark>& group : route->groups)
    for (RouteMark& m : group)
      if (m.sprite != nullptr) StepSpriteGlide(m.sprite);
}

void FinishRouteGlides() {
  RouteState* route = OpenRoute::Open();
  if (route == nullptr) return;
  for (std::vector<RouteMark>& group : route->groups)
    for (RouteMark& m : group)
      if (m.sprite != nullptr) MoveSprite(m.sprite, m.x, m.y);
  route->gliding = 0;
}

int RouteGroupCount() {
  const RouteState* route = OpenRoute::Open();
  return route != nullptr ? static_cast<int>(route->groups.size()) : 0;
}

int RouteMarkCount(int group) {
  if (group < 0 || group >= RouteGroupCount()) return 0;
  // Open cannot be null here: without a state RouteGroupCount is 0, and the check above has
  // already returned.
  return static_cast<int>(OpenRoute::Open()->groups[static_cast<std::size_t>(group)].size());
}

// The pointer refers into the group's vector, so it holds only until the routes are next changed.
const RouteMark* RouteMarkAt(int group, int index) {
  if (index < 0 || index >= RouteMarkCount(group)) return nullptr;
  return &OpenRoute::Open()->groups[static_cast<std::size_t>(group)][static_cast<std::size_t>(index)];
}

int RouteGlidePending() {
  const RouteState* route = OpenRoute::Open();
  return route != nullptr ? route->glidePending : 0;
}
