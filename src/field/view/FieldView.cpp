/*
 * Runs the field display as one task looping on FieldViewState: a normal frame redraws the layer
 * of the current place, a scroll glides from the last recorded position to the new one, and a hide
 * takes the picture down and waits. Other code steers it through the small show, hide, scroll and
 * stop functions. The shared origins link movement to drawing, so CenterFieldView has to run
 * before a frame can follow the party. The rest turns map cells into pixels from those origins and
 * keeps the quest markers in step with the quests.
 */
#include "field/view/FieldView.h"

#include <algorithm>
#include <cstdlib>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldWait.h"
#include "field/music/FieldMusic.h"
#include "field/life/MapPlace.h"
#include "field/nav/Navigation.h"
#include "field/route/RouteMarkers.h"
#include "field/view/FieldLayers.h"
#include "event/story/SageQuestServices.h"
#include "event/story/TripScenes.h"
#include "field/minimap/MiniMap.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "world/records/WorldRecord.h"

std::int32_t FieldViewState = ViewStop;
std::int32_t ShownLayer = LayerNone;

namespace {
// A glide's remaining distance counts down from one cell to 0; the pixel offset is the direction
// (-1, 0 or 1) times what is left.
inline constexpr int kGlideDistance = ViewCellSize;

ViewOrigin g_origins[3]{};  // by layer
// What the last normal frame drew: the origin and the party cell of its
// layer; a step's glide runs from there to the new position.
struct Drawn {
  int layer = LayerNone;
  ViewOrigin origin{};
  int partyX = 0, partyY = 0;
};
Drawn g_drawn;
FieldGlide g_glide;

int LayerOfPlace() {
  switch (LocationKind) {
    case LocationTown: return LayerTown;
    case LocationDungeon: return LayerDungeon;
    default: return LayerWorld;
  }
}

// The glide speed: 4 pixels a frame for each step of the movement-speed
// option, read as its nearest valid value (1-4).
int GlideSpeed() { return 4 * OptionMovementSpeed(); }

void RecordDrawn() {
  g_drawn.layer = ShownLayer;
  // LayerNone is 255, far past the three origins, so the world's entry is read in its place.
  g_drawn.origin = g_origins[ShownLayer == LayerNone ? LayerWorld : ShownLayer];
  const MapCell party = PartyCell();
  g_drawn.partyX = party.x;
  g_drawn.partyY = party.y;
}

void NormalFrame() {
  FieldMusic();
  SwitchViewLayer();
  g_glide = FieldGlide{};
  RefreshFieldLayer(ShownLayer, g_glide);
  for (int list = 0; list < MarkerListCount; ++list) RefreshMarkers(list);
  RecordDrawn();
}

void HideFrame() {
  for (int list = 0; list < MarkerListCount; ++list) HideMarkers(list);
  HideFieldLayer(ShownLayer);
  HidePartyFigure();
  ResetRouteMarkers();
  // The next normal frame draws the layer again from the start.
  ShownLayer = LayerNone;
}

// One step's glide: the layer from where the last frame drew it to the new
// window, the party figure (in a town) from its old cell to the new one.
void ScrollFrames() {
  // Sets ShownLayer to 0, 1 or 2 first, since it indexes g_origins below and is LayerNone after a
  // hide.
  SwitchViewLayer();
  const int layer = ShownLayer;
  const auto [px, py] = PartyCell();
  const ViewOrigin o = g_origins[layer];
  g_glide = FieldGlide{};
  if (g_drawn.layer == layer) {
    // On the world map a step east from x 21 to 22 moves the origin from 10 to 11: layerX is 1 and
    // figureX is 21 - 22 + 1 = 0, so the map slides under a fixed figure. In an unscrolled town
    // the origin stays, and only the figure gets an offset.
    g_glide.layerX = o.x - g_drawn.origin.x;
    g_glide.layerY = o.y - g_drawn.origin.y;
    g_glide.figureX = g_drawn.partyX - px + g_glide.layerX;
    g_glide.figureY = g_drawn.partyY - py + g_glide.layerY;
  }
  const bool oneCell = std::abs(g_glide.layerX) + std::abs(g_glide.layerY) <= 1 &&
                       std::abs(g_glide.figureX) + std::abs(g_glide.figureY) <= 1;
  const bool still = g_glide.layerX == 0 && g_glide.layerY == 0 && g_glide.figureX == 0 && g_glide.figureY == 0;
  // A jump of more than a cell, or a step that moves nothing on screen,
  // is drawn at once.
  if (!oneCell) g_glide = FieldGlide{};
  // At option value 2 the speed is 8, so 48 pixels take six waits and seven draws, the last one at
  // offset 0.
  g_glide.left = oneCell && !still ? kGlideDistance : 0;
  const int speed = GlideSpeed();
  PrepareRouteGlides(speed);
  for (;;) {
    RefreshFieldLayer(layer, g_glide);
    for (int list = 0; list < MarkerListCount; ++list) RefreshMarkers(list);
    // Also leaves when the state changed during the wait, so a hide or stop cuts the glide short.
    if (g_glide.left == 0 || FieldViewState != ViewScroll) break;
    WaitFrames(1);
    g_glide.left = std::max(0, g_glide.left - speed);
    StepRouteGlides();
  }
  FinishRouteGlides();
  g_glide = FieldGlide{};
  RecordDrawn();
  // A hide or stop requested during the glide must survive, so only an unchanged scroll state
  // returns to running.
  if (FieldViewState == ViewScroll) FieldViewState = ViewRunning;
}

// Serves both as the task's own last step and as the function handed to StartTask with it.
void EndView(std::uintptr_t) {
  FreeFieldSprites();
  ShownLayer = LayerNone;
  g_glide = FieldGlide{};
  g_drawn = Drawn{};
}

// Row 5 gives origin 0, row 12 gives 7, and rows from 25 on stay at 20.
int ClampTownOrigin(int row) { return std::clamp(row - TownScrollFirstRow, 0, TownScrollLastOrigin); }
}  // namespace

void FieldViewTask(std::uintptr_t) {
  MakeFieldSprites();
  ShownLayer = LayerNone;
  g_drawn = Drawn{};
  while (FieldViewState != ViewStop) {
    switch (FieldViewState) {
      case ViewHidden:
        HideFrame();
        while (IsViewHidden()) WaitFrames(1);
        break;
      // Needs no wait of its own: the state has left ViewScroll by then, and a running view draws
      // and waits on the next pass.
      case ViewScroll:
        ScrollFrames();
        break;
      case ViewRunning:
        NormalFrame();
        WaitFrames(1);
        break;
      default:  // a state word nobody names: drawn as normal
        FieldViewState = ViewRunning;
        break;
    }
  }
  EndView(0);
}

void StartFieldViewTask() {
  // Set before the start because the task's loop ends at once on ViewStop; a failed start puts
  // ViewStop back, which makes show, hide and scroll requests do nothing.
  FieldViewState = ViewRunning;
  if (StartTask(FieldViewTask, 0, EndView, 0) == 0) FieldViewState = ViewStop;
}

void ShowFieldView() {
  if (FieldViewState != ViewStop) FieldViewState = ViewRunning;
}
void HideFieldView() {
  if (FieldViewState != ViewStop) FieldViewState = ViewHidden;
}
void ScrollFieldView() {
  if (FieldViewState != ViewStop) FieldViewState = ViewScroll;
}
void StopFieldView() { FieldViewState = ViewStop; }
int IsViewHidden() { return FieldViewState == ViewHidden ? 1 : 0; }
int IsViewScrolling() { return FieldViewState == ViewScroll ? 1 : 0; }

void CenterFieldView() {
  // Not clamped: a party at (3, 2) gives origin (-8, -4), so the window can reach past the map's
  // edge while the party keeps its column and row.
  g_origins[LayerWorld] = {g_SceneBlock.worldX - WidePartyColumn, g_SceneBlock.worldY - WidePartyRow};
  g_origins[LayerDungeon] = {g_SceneBlock.dungeonX - WidePartyColumn, g_SceneBlock.dungeonY - WidePartyRow};
  g_origins[LayerTown] = {0, ClampTownOrigin(g_SceneBlock.townY)};
}

void SwitchViewLayer() {
  const int wanted = LayerOfPlace();
  if (ShownLayer == wanted) return;
  for (int layer : {LayerWorld, LayerTown, LayerDungeon})
    if (layer != wanted) HideFieldLayer(layer);
  HidePartyFigure();
  ShownLayer = wanted;
}

void AfterStepViewUpdate() {
  // Must come before the glide, which measures the new origins against the last drawn ones.
  CenterFieldView();
  if (!g_FieldAction.moved) return;
  PlayStepSound();
  // A hidden or stopped view has nothing to glide.
  if (FieldViewState != ViewRunning) return;
  ScrollFieldView();
  // Ends on any state other than ViewScroll, so hiding or stopping the view also releases the
  // caller.
  WaitWhile([] { return IsViewScrolling() != 0; });
}

ViewOrigin FieldViewOrigin() { return g_origins[LayerOfPlace()]; }

bool IsWideView() { return LocationKind != LocationTown; }

int TownScroll(int partyRow) { return ViewCellSize * ClampTownOrigin(partyRow); }

void CellTopLeft(int cellX, int cellY, int& px, int& py) {
  const ViewOrigin o = FieldViewOrigin();
  if (IsWideView()) {
    // Window column 0 starts at -40, partly off screen; the party's column 11 starts at 528 - 40 =
    // 488.
    px = ViewCellSize * (cellX - o.x) - (ViewCellSize - ViewLeft);
    py = ViewTop + ViewCellSize * (cellY - o.y);
  } else {
    px = ViewLeft + ViewCellSize * cellX;
    py = ViewTop + ViewCellSize * (cellY - o.y);
  }
}

// Leaves sx, sy and below untouched when it returns 0. For class 1 on the party's cell in the wide
// window, (488, 320) less (17, 44) gives (471, 276), the fixed party figure position.
int CellToScreen(int pictureClass, int x, int y, int& sx, int& sy, int& below) {
  static constexpr int kLeft[3] = {0, 17, 41};
  static constexpr int kUp[3] = {14, 44, 88};
  const ViewOrigin o = FieldViewOrigin();
  const int column = x - o.x, row = y - o.y;
  const int columns = IsWideView() ? WideColumns : TownColumns;
  const int rows = IsWideView() ? WideRows : TownRows;
  if (column < 0 || column >= columns || row < 0 || row >= rows) return 0;
  // An unknown picture class is placed like class 0.
  const int k = pictureClass >= 0 && pictureClass <= 2 ? pictureClass : 0;
  int px = 0, py = 0;
  CellTopLeft(x, y, px, py);
  sx = px - kLeft[k];
  sy = py - kUp[k];
  const auto [partyX, partyY] = PartyCell();
  below = y > partyY ? 1 : 0;
  return 1;
}

void ViewGlideOffset(int& dx, int& dy) {
  // With layerX 1 and 40 pixels left, dx is 40 and shrinks to 0 as the glide ends.
  dx = g_glide.layerX * g_glide.left;
  dy = g_glide.layerY * g_glide.left;
}

void RefreshQuestMarkers() {
  RefreshReturnMarker();
  RefreshReturnPointMarker();
  RefreshQuestTownMarker();
}

namespace {
void RefreshQuestMarker(int list, int key, bool shown, int x, int y, const UnitRecord* figure) {
  if (shown)
    SetMarker(list, key, x, y, figure, FacingSouth, 1);
  else
    RemoveMarker(list, key);
}
}  // namespace

void RefreshReturnMarker() {
  int x = 0, y = 0;
  const UnitRecord* figure = nullptr;
  const bool shown = OtherWorldReturnDue(&x, &y, &figure) != 0;
  RefreshQuestMarker(MarkerListB, ReturnMarkerKey, shown, x, y, figure);
}

void RefreshReturnPointMarker() {
  int x = 0, y = 0;
  const UnitRecord* figure = nullptr;
  const bool shown = QuestReturnPointShown(&x, &y, &figure) != 0;
  RefreshQuestMarker(MarkerListB, ReturnPointMarkerKey, shown, x, y, figure);
}

void RefreshQuestTownMarker() {
  int x = 0, y = 0;
  const UnitRecord* figure = nullptr;
  // Outside a town the quest is not asked at all, and the marker is removed.
  const bool shown = LocationKind == LocationTown && SpecialQuestTownMarker(&x, &y, &figure) != 0;
  RefreshQuestMarker(MarkerListC, QuestTownMarkerKey, shown, x, y, figure);
}
