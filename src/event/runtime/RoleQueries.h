#pragma once
// The characters a running quest names in its lists (A: its status is the
// quest's, B: its items are, C: the character is held), and the finishers
// that give up every quest whose list holds a character.

#include "world/state/StoryQueries.h"

// 1 when an active quest has `chara` in list A.
int IsCharaInEventListA(int chara);
// Post "finish" to every active quest whose list C / A / B holds `chara`.
void FinishEventsHoldingChara(int chara);
void FinishEventsListingA(int chara);
void FinishEventsListingB(int chara);

// What the page that ran last says the quests want of the places and
// people (each over the active quests; a quest still on page 1 has no role):
// town t may not be entered / left; option o (a town, for prices) is awaited;
// facility f (0 inn, 1 general store, 2 magic house, 3 tavern, 4 temple,
// 5 audience hall) of the current town is closed; the character is held.
enum PageRoleKind : int {
  RoleNone = 0,
  RoleTownsClosed = 1,
  RoleOptionsWaiting = 2,
  RoleCharasHeld = 3,
  RoleTownExitClosed = 4,
  RoleFacilitiesClosed = 5,
  RoleListA = 7,
  RoleListB = 8,
};
int TownEntryClosed(int town);
int TownExitClosed(int town);
int IsCharaHeldByEvent(int chara);
int FacilityClosed(int facility);
// The same for a building kind of the town map (inn, store, tavern ... bits).
int FacilityClosedByEvent(int buildingKind);
