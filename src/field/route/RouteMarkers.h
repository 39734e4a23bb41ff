#pragma once
// Route markers: with the mouse the player lays a route of up to two legs
// to a cell beyond the party's 5 x 5 square; the path finder plans it inside
// the visible window, a row of step marks ending in a target mark shows it,
// and the field walks it one cell a step, eating the marks.

#include <cstdint>

// The path window: 21 x 12 cells; window cell (c, r) shows its mark at
// (48 c + 18, 48 r + 42).
inline constexpr int RouteWindowColumns = 21;
inline constexpr int RouteWindowRows = 12;
inline constexpr int RouteMaxGroups = 2;
inline constexpr std::uint32_t RouteMarkPriority = 6000;
// The sample pictures of the marks (28 x 28).
inline constexpr int RouteStepMarkCell = 2910;
inline constexpr int RouteTargetMarkCell = 2912;
inline constexpr int RouteStepMark = 0;
inline constexpr int RouteTargetMark = 1;

struct SpriteHandle;

struct RouteMark {
  int cell = 0;       // x + y * map width in the location's map
  int direction = 0;  // of this step: 0 west, 1 north, 2 east, 3 south
  int kind = RouteStepMark;
  int x = 0, y = 0;   // screen place
  SpriteHandle* sprite = nullptr;
};

// The field's companion task; busyAndStop = {busy, stop}. Ends once stop is
// set. The routes and their marks are the task's: they go with it however it
// ends, and while it does not run there is no route (nothing is laid, taken
// or glided).
void StartRouteMarkerTask(std::int32_t* busyAndStop);
void RouteMarkerTask(std::uintptr_t busyAndStop);

// One frame of the mouse: the route cursor and a left click beyond the
// party's square on the world map or in a town; a right click anywhere
// clears the routes.
void RouteClick();
// Plans a leg from the party (or the end of the last leg) to the window cell
// (column, row); 1 when a leg was laid.
int PlanRoute(int column, int row);
// The next step of the route: the direction of the first mark (0-3), which
// is eaten; -1 when there is no route.
int TakeRouteStep();
int ResetRouteMarkers();
int RouteExists();

// The view's step glide: every mark slides from where it stands to its place
// in the new window, at the view's speed; then stepped once a frame.
void PrepareRouteGlides(int speed);
void StepRouteGlides();
// The glide's end: every mark stands at its place.
void FinishRouteGlides();

// The groups and their marks.
int RouteGroupCount();
int RouteMarkCount(int group);
const RouteMark* RouteMarkAt(int group, int index);
// Whether a step was taken whose glide has not been set up yet.
int RouteGlidePending();

// The window cell of a mouse position on the field (false outside the map
// area) and the party's window cell, in the current place.
bool RouteWindowCellAt(int mx, int my, int& column, int& row);
void PartyRouteCell(int& column, int& row);
