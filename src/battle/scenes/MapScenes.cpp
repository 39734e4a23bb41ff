/*
 * Runs scripted scenes on the battle field as a task that serves one SceneRequest after another.
 * SceneTaskMain builds the field and calls RunSceneState until the stop word is set; sceneState
 * selects the handler, which sets the request's Status and goes back to idle, where SceneIdle
 * waits for Status to turn pending again. Show and hide requests are flags that are served only
 * while idle. A second, simpler task keeps a still picture of the field, with or without a bird
 * walking across it, and talks to its caller through a single running word.
 */
#include "battle/effects/BattleEffects.h"
#include "battle/scenes/MapScenes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/field/BattleGrid.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/grid/BattlePath.h"
#include "world/groups/EncounterGroups.h"
#include "battle/grid/GridGeometry.h"
#include "battle/grid/Placement.h"
#include "battle/move/Walk.h"
#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "field/life/MapUnitOps.h"
#include "field/main/FieldMain.h"
#include "battle/move/Poses.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "event/story/TripScenes.h"
#include "event/story/Occurrences.h"
#include "ui/hud/FieldHud.h"
#include "ui/MouseCursor.h"
#include "ui/common/GridTables.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "engine/common/WorkingState.h"

SceneWords g_SceneWords;

// Show is served before hide, so when both are asked for in the same frame the field ends up
// hidden.
void ServeFieldShowHideRequests() {
  if (g_SceneWords.showField) {
    g_SceneWords.showField = 0;
    RedrawBattlefield();
    ShowAllUnitSprites();
    RestoreEffectSprites();
  }
  if (g_BattleState.hideFieldRequest) {
    g_BattleState.hideFieldRequest = 0;
    HideAllUnitSprites();
    HideBattlefield();
    HideEffectSprites();
  }
}

namespace {
constexpr int RestoredType = 245;
constexpr int BirdSlot = FirstGroupSlot;
constexpr int BirdStartCell = 8;
constexpr int BirdEndCell = 136;
constexpr int BirdFacing = DirSouth;
constexpr std::uint8_t ExitSideOfFacing[4] = {1, 0, 2, 3};  // west, north, east, south
// The animation request: a figure glides down column 8 from row 0 to row 8
// of the figure layout, drawn 20 pixels lower, over the field's units.
constexpr int AnimationCell = 16399;
constexpr int AnimationFrom = 8;
constexpr int AnimationTo = 136;
constexpr int AnimationDrop = 20;
constexpr std::uint32_t AnimationPriority = 5000;
constexpr int AnimationSpeed = 2;  // pixels a frame on each axis

SceneRequest* SceneRequestOf(std::uintptr_t argument) { return reinterpret_cast<SceneRequest*>(argument); }

// The cells are written back before Status turns done, so whoever waits on the status finds them
// up to date. The one frame wait then lets the other tasks run.
void FinishScene(SceneRequest& request, bool writeBack) {
  if (writeBack) WriteBackActorCells(request);
  request.Status = SceneStatusDone;
  g_BattleState.sceneState = SceneStateIdle;
  WaitFrames(1);
}

// SceneBattle leaves Reserved at 1, and the next request served through the same object rebuilds
// the field here. battleKind is set first because BuildSceneField hands it to the unit set-up.
void RebuildIfAsked(SceneRequest& request) {
  if (request.Reserved != 1) return;
  request.Reserved = 0;
  g_BattleRunFlags.battleKind = BattleKindScene;
  BuildSceneField();
}

// The rebuild has to come before the actors, as it places the units anew and would undo their
// cells and sides.
void CommonStart(SceneRequest& request) {
  RebuildIfAsked(request);
  ApplySceneActors(request);
  ShowAllUnitSprites();
}

bool UnitOnEdge(int k, int side) {
  const int cell = Unit(k)->cell;
  switch (side) {
    case DirWest: return CellColumn(cell) == 0;
    case DirNorth: return CellRow(cell) == 0;
    case DirEast: return CellColumn(cell) == GridSide - 1;
    default: return CellRow(cell) == GridSide - 1;
  }
}

void SceneShowActors(SceneRequest& request) {
  CommonStart(request);
  WaitFrames(1);
  FinishScene(request, true);
}

// Fights on the field that already stands and waits in FightBattle until it is over. It ends
// without FinishScene, so the actor cells of the request are not written back after a battle.
void SceneBattle(SceneRequest& request) {
  CommonStart(request);
  BattleRequest battle{};
  battle.kind = BattleKindScene;
  battle.fieldBuilt = 1;
  FightBattle(battle);
  std::vector<int> leaving;
  for (int i = 0; i < PartySlotCount; ++i) {
    if (battle.memberResults[i] == 0) continue;
    UnitRecord* f = GetPartySlotUnit(i);
    if (f == nullptr) continue;
    if (FighterType(*f) == RestoredType) RestoreFullStats(f);
    else if (battle.memberResults[i] == OutcomeLost) leaving.push_back(PartyMember(i));
  }
  // The ids are gathered first so that the slot loop above runs over a party that LeaveMemberHere
  // has not yet changed.
  for (int id : leaving) LeaveMemberHere(id);
  // Added to, not set, so several battles in one request object sum up.
  request.Sums[SceneSumExp] += battle.expSum;
  request.Sums[SceneSumGold] += battle.goldSum;
  request.Sums[SceneSumLeaderTurns] += battle.leaderTurns;
  if (battle.outcome == OutcomeFled) {
    request.Status = SceneStatusFled;
  } else if (battle.outcome == OutcomeLost) {
    request.Status = SceneStatusLost;
    if (OtherWorldTripState() == OnOtherWorldTrip) ReturnFromOtherWorld();
    else GameOverPending = 1;
  } else {
    request.Status = SceneStatusWon;
  }
  // Makes RebuildIfAsked build a fresh field for the next request.
  request.Reserved = 1;
  g_BattleState.sceneState = SceneStateIdle;
  WaitFrames(1);
}

// The unit turns round and heads for the edge it then faces. It goes off once it stands on that
// edge, or where it stands after WalkOffStuckFrames frames without a change of cell, so a blocked
// way cannot hold the scene for ever.
void SceneWalkOff(SceneRequest& request) {
  CommonStart(request);
  const int b = request.UnitIndex;
  if (!IsValidSlot(b) || IsSlotEmpty(b)) {
    FinishScene(request, true);
    return;
  }
  BattleUnit* u = Unit(b);
  u->facing = static_cast<std::uint8_t>(OppositeSide(u->facing & 3));
  const int side = u->facing;
  // The exit side numbers west and north the other way round from the facing: facing 0 gives 1 and
  // facing 1 gives 0.
  u->leftBySide = ExitSideOfFacing[side];
  int stuck = 0;
  while (!HasLeftField(b)) {
    if (UnitOnEdge(b, side) || stuck >= WalkOffStuckFrames) {
      // A unit that cannot step on leaves where it stands.
      HideUnitSprite(b);
      // The presence is cleared only after the unit has been taken off the field.
      UnitLeavesField(b);
      ClearUnitPresence(b);
    } else {
      const int before = u->cell;
      int cell = 0, length = 0;
      // With no way to the edge the unit's own cell becomes the goal, so it stays put and the
      // stuck count rises.
      if (!FindEdgeExit(b, side, &cell, &length, 0)) cell = before;
      ClearDestinations(b);
      PushDestination(b, cell);
      WalkUnitAlongPath(b, 0, 0);
      stuck = u->cell == before ? stuck + 1 : 0;
    }
    WaitFrames(1);
  }
  ReplaceAllUnits();
  SortSpriteDepth();
  FinishScene(request, true);
}

// Moves a unit to the other half of the slots and walks it over there. The transfer goes ahead of
// ApplySceneActors, and everything after it uses the new slot in moved, not the request's
// UnitIndex.
void SceneTransferUnit(SceneRequest& request) {
  RebuildIfAsked(request);
  int moved = NoSlot;
  if (!TransferUnitSlot(request.UnitIndex, &moved, 1)) {
    // The other half is full: the request ends as done.
    FinishScene(request, false);
    return;
  }
  ApplySceneActors(request);
  ShowAllUnitSprites();
  const int side = OppositeSide(Unit(moved)->facing & 3);
  int cell = 0;
  if (FindFrontCell(moved, side, &cell)) {
    ClearDestinations(moved);
    PushDestination(moved, cell);
  }
  // The slot is off the present list only while it walks; it goes back before FinishScene, which
  // looks up the actors by present slot.
  RemoveFromPresentSlotList(moved);
  WalkUnitAlongPath(moved, 1, 0);
  Unit(moved)->facing = static_cast<std::uint8_t>(side);
  ShowFacingPose(moved, side);
  AddToPresentSlotList(moved);
  FinishScene(request, true);
}

// Brings a unit in from the edge opposite to side s, walks it toward the front cell and leaves it
// facing s. For a group unit s is the map facing, for the others the side of the group.
void ScenePlaceUnit(SceneRequest& request) {
  CommonStart(request);
  const int b = request.UnitIndex;

  if (!IsValidSlot(b) || IsSlotEmpty(b)) {
    FinishScene(request, true);
    return;
  }
  const bool group = b >= FirstGroupSlot && b < FirstAllySlot;
  const int s = (group ? g_BattleState.mapFacing : g_BattleState.groupSide) & 3;
  BattleUnit* u = Unit(b);
  // The old cell is freed only if the grid names this unit there, so another unit's entry is not
  // wiped.
  if (IsGridCell(u->cell) && g_BattleGrid.occupancy[u->cell] == b) SetOccupant(CellUnoccupied, u->cell);
  PlaceUnitAtEdge(b, OppositeSide(s));
  SetOccupant(b, u->cell);
  RefreshUnitSprite(b);
  int cell = 0;
  if (FindFrontCell(b, s, &cell)) {
    ClearDestinations(b);
    PushDestination(b, cell);
    WalkUnitAlongPath(b, 1, 0);
  }
  u->facing = static_cast<std::uint8_t>(s);
  u->attackDirection = static_cast<std::uint8_t>(s);
  ShowFacingPose(b, s);
  FinishScene(request, true);
}

// The frames a glide at the animation's speed takes between two points: it
// steps each axis by the speed, so the longer axis decides.
int AnimationFrames(GridPoint from, GridPoint to) {
  const int longer = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
  // Rounds up: points 30 and 45 pixels apart on the two axes take 23 frames at speed 2.
  return (longer + AnimationSpeed - 1) / AnimationSpeed;
}

void ScenePlayAnimation(SceneRequest& request) {
  RebuildIfAsked(request);
  const GridPoint from = GetLayoutPointB(AnimationFrom);
  const GridPoint to = GetLayoutPointB(AnimationTo);
  SpriteHandle* sprite = nullptr;
  // Takes the sprite away however the scope is left; the explicit call at the end does so before
  // the request is reported done.
  const ScopeExit drop{[&] { DestroySprite(&sprite); }};
  const int cell = EditionCell(AnimationCell);
  // A negative cell means there is no picture, and then no sprite is created; the frame count
  // below runs all the same.
  if (cell >= 0 && CreateSprite(&sprite)) {
    PlaceSprite(sprite, cell, from.x, from.y + AnimationDrop, AnimationPriority);
    StartSpriteGlide(sprite, to.x, to.y + AnimationDrop, AnimationSpeed);
  }
  ApplySceneActors(request);
  ShowAllUnitSprites();
  // The request is done once the glide has ended (the same time when no
  // picture could be shown).
  for (int frame = AnimationFrames(from, to); frame > 0; --frame) {
    WaitFrames(1);
    if (sprite != nullptr) StepSpriteGlide(sprite);
  }
  DestroySprite(&sprite);
  FinishScene(request, false);
}

void SceneIdle(SceneRequest& request) {
  if (g_BattleState.sceneState != SceneStateIdle) return;
  ServeFieldShowHideRequests();
  WaitFrames(1);
  // Code must already hold the new request's value when Status turns pending, as it is read in
  // this same step.
  if (request.Status == SceneStatusPending) g_BattleState.sceneState = SceneStateOf(request.Code);
}

bool g_sceneTaskRunning = false;

void SceneTaskEnd(std::uintptr_t) {
  // Cleared before the field is released, and the only place where the running flag goes back to
  // false.
  g_sceneTaskRunning = false;
  ReleaseBattleField();
}

struct StillScene {
  std::int32_t* running;
  bool bird;
};
// The still task gets no argument and reads its settings from here, so there can be only one such
// scene at a time.
StillScene g_StillScene{};

// With the bird, running becomes 1 when the walk is over and the picture stays until the caller
// clears it. Without the bird the word is not set here, so the scene lasts only while the caller's
// own value is not zero.
void StillSceneTask(std::uintptr_t) {
  ResetKeys();
  SetCursorShape0();
  g_BattleRunFlags.battleKind = BattleKindFieldOnly;
  BuildSceneField();
  const bool bird = g_StillScene.bird;
  if (!IsSlotEmpty(BirdSlot)) {
    BattleUnit* u = Unit(BirdSlot);
    u->facing = BirdFacing;
    if (bird) {
      // The start cell is taken over on the grid as well, so that occupancy and the unit's cell
      // agree before it walks.
      if (g_BattleGrid.occupancy[u->cell] == BirdSlot) SetOccupant(CellUnoccupied, u->cell);
      u->cell = BirdStartCell;
      SetOccupant(BirdSlot, BirdStartCell);
      ClearDestinations(BirdSlot);
      PushDestination(BirdSlot, BirdEndCell);
    }
  }
  ShowAllUnitSprites();
  SortSpriteDepth();
  if (bird) {
    if (!IsSlotEmpty(BirdSlot)) WalkUnitAlongPath(BirdSlot, 1, 1);
    *g_StillScene.running = 1;
  }
  WaitUntilClear(*g_StillScene.running);
}

// The word goes to 1 only after the field is released, which tells a caller who cleared it that
// the scene is really gone.
void StillSceneEnd(std::uintptr_t) {
  ReleaseBattleField();
  *g_StillScene.running = 1;
}

int StartStill(std::int32_t* running, bool bird) {
  g_StillScene = {running, bird};
  return StartTask(StillSceneTask, 0, StillSceneEnd, 0);
}
}  // namespace

// Known codes are used directly as states; a negative or larger code becomes SceneStateOther.
int SceneStateOf(int code) { return code >= 0 && code <= SceneCodeAnimation ? code : SceneStateOther; }

int StartSceneTask(SceneRequest* request) {
  const auto argument = reinterpret_cast<std::uintptr_t>(request);
  // Cleared before the start so that a stop left from an earlier scene does not end the new one.
  g_SceneWords.stop = 0;
  if (StartTask(SceneTaskMain, argument, SceneTaskEnd, argument) == 0) return 0;
  g_sceneTaskRunning = true;
  return 1;
}

// Only raises a flag: the task looks at it between two states, so a scene in progress plays to its
// end first. SceneTaskRunning tells when the task has ended.
void StopSceneTask() { g_SceneWords.stop = 1; }
int SceneTaskRunning() { return g_sceneTaskRunning ? 1 : 0; }
void RequestShowField() { g_SceneWords.showField = 1; }
void RequestHideField() { g_BattleState.hideFieldRequest = 1; }

void RefreshPartyAfterScene() {
  SetFieldUseContext();
  for (int s = 0; s < PartySlotCount; ++s)
    if (UnitRecord* f = GetPartySlotUnit(s)) RecomputeUnit(f);
  ResetFieldDisplay();
  PollSceneOccurrences();
}

// Empties the group's slots and fills them again from the current encounter group. Each old unit
// loses its sprite and its cell before its presence is cleared, and the present lists are rebuilt
// before anything is shown.
void ReplaceSceneGroupUnits() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
    if (IsSlotEmpty(k)) continue;
    HideUnitSprite(k);
    const BattleUnit* u = Unit(k);
    if (IsGridCell(u->cell) && g_BattleGrid.occupancy[u->cell] == k) SetOccupant(CellUnoccupied, u->cell);
    ClearUnitPresence(k);
  }
  EncounterGroup* group = nullptr;
  if (GetEncounterGroup(g_EncounterGroups.current, &group))
    for (int m = 0; m < group->memberCount && m < GroupMemberMax; ++m) AddGroupMemberUnit(m);
  BuildPresentSlotLists();
  HideAllUnitSprites();
  ShowAllUnitSprites();
  SortSpriteDepth();
}

void AddSceneMemberUnit(int member) {
  EncounterGroup* group = nullptr;

  // The group pointer is filled in by the first test, so the member count may only be read after
  // it.
  if (!GetEncounterGroup(g_EncounterGroups.current, &group) || member < 0 || member >= group->memberCount) return;
  AddGroupMemberUnit(member);
  RefreshUnitSprite(FirstGroupSlot + member);
}

// Each step feeds the next: the kind selects the battlefield, units must exist before they are
// listed and placed, and any earlier path finder is freed before a new one is set up. The state is
// left at SceneStateBuilt, so the caller has to set the state that follows.
void BuildSceneField() {
  SelectBattlefieldKind(LocationKind);
  g_BattleState.obstacleCount = BuildBattlefield(g_BattleGrid.kind);
  SetUpBattleUnits(g_BattleRunFlags.battleKind);
  BuildPresentSlotLists();
  PlaceAllUnits();
  FreeBattlePathFinder();
  SetUpBattlePathAndSprites();
  g_BattleState.sceneState = SceneStateBuilt;
  g_SceneWords = SceneWords{};
  g_BattleState.hideFieldRequest = 0;
}

void ApplySceneActors(SceneRequest& request) {
  for (const SceneActor& a : request.Actors) {
    if (a.Member < 0 || a.Member >= SceneActorCount) continue;
    // An actor's Member counts from the start of the group's part of the present slots, so it is
    // not itself a unit slot.
    const int b = g_BattleState.presentSlots[FirstGroupSlot + a.Member];
    if (!IsValidSlot(b)) continue;
    BattleUnit* u = Unit(b);
    // Modes 1 to 4 make the unit an active opponent, 5 up to ActorModeStill an inactive unit on
    // the party's side; any other mode leaves side and activity alone.
    if (a.Mode >= 1 && a.Mode <= 4) {
      u->side = SideOpposing;
      u->active = 1;
    } else if (a.Mode >= 5 && a.Mode <= ActorModeStill) {
      u->side = SideParty;
      u->active = 0;
    }
    u->eventMode = static_cast<std::uint8_t>(a.Mode);
    if (a.Cell >= 0 && a.Cell < GridCells && a.Cell != u->cell) {
      // The grid follows the move, so that the cell left is free again and
      // nobody else is put on the cell taken.
      if (IsGridCell(u->cell) && g_BattleGrid.occupancy[u->cell] == b) SetOccupant(CellUnoccupied, u->cell);
      u->cell = a.Cell;
      // A cell that is already taken keeps its occupant on the grid, though this unit's own cell
      // still changes.
      if (g_BattleGrid.occupancy[a.Cell] == CellUnoccupied) SetOccupant(b, a.Cell);
    }
    if (a.Mode == ActorModeStill) {
      RemarkDefend(b);
      // A still actor defends, which doubles its defence in both hit tests; the other modes stand
      // by.
      u->command = u->commandInForce = CommandDefend;
    } else {
      u->command = u->commandInForce = CommandStandBy;
    }
  }
  SortSpriteDepth();
}

// Uses the same mapping from Member to slot as ApplySceneActors. An actor whose unit is gone keeps
// the cell it had in the request.
void WriteBackActorCells(SceneRequest& request) {
  for (SceneActor& a : request.Actors) {
    if (a.Member < 0 || a.Member >= SceneActorCount) continue;
    const int b = g_BattleState.presentSlots[FirstGroupSlot + a.Member];
    if (IsValidSlot(b) && !IsSlotEmpty(b)) a.Cell = Unit(b)->cell;
  }
}

// Every handler except SceneIdle returns with the state back at idle, so a request is served once.
// States without a case of their own just show the actors.
void RunSceneState(SceneRequest& request) {
  switch (g_BattleState.sceneState) {
    case SceneCodeBattle: SceneBattle(request); break;
    case SceneCodeWalkOff: SceneWalkOff(request); break;
    case SceneCodeTransfer: SceneTransferUnit(request); break;
    case SceneCodePlace: ScenePlaceUnit(request); break;
    case SceneCodeAnimation: ScenePlayAnimation(request); break;
    case SceneStateIdle: SceneIdle(request); break;
    default: SceneShowActors(request); break;
  }
}

void SceneTaskMain(std::uintptr_t argument) {
  SceneRequest& request = *SceneRequestOf(argument);
  ResetKeys();
  SetCursorShape0();
  g_BattleRunFlags.battleKind = BattleKindScene;
  BuildSceneField();
  // The first request is taken by its Code alone, without looking at Status; later ones come
  // through SceneIdle.
  g_BattleState.sceneState = SceneStateOf(request.Code);
  while (!g_SceneWords.stop) RunSceneState(request);
}

int StartLetterBirdScene(std::int32_t* running) { return StartStill(running, true); }
int StartStillScene(std::int32_t* running) { return StartStill(running, false); }
