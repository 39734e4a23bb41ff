#pragma once
#include <cstdint>
// What other layers use of the field (field/) before it is built. Each
// stands in as a hook that shows nothing until the field takes the name
// over.


// Raises the member of party slot n by one level after its experience
// reached the next level (the announcement and the new-spell messages come
// with the field; the stand-in only raises the level).
void StartLevelUp(int partySlot);

// What the stand-ins answer until the field lands (tests set it).
struct FieldHookAnswers {
  int afterMoves = 0;       // how many times AfterMove ran
  int ambushPending = 0;
  int ambushesFought = 0;
  int summonedWaiting = 0;
  int summonedMet = 0;
  int fieldEffects = 0;
  int lastFieldEffect = -1;
  int keyHints = 0;
  int nightUnitsRemoved = 0;
  int mapUnitClears = 0;
  int stepsForward = 0;
};
extern FieldHookAnswers g_FieldHookAnswers;

// What the step checks and the map units do after a move ("field life").
void AfterMove();
void ClearMapUnits();
// Removes every night-only map unit (kind 2).
void RemoveNightUnits();
int AmbushPending();
void FightAmbushGroup();
int SummonedUnitWaiting();
void MeetSummonedUnit();
// The field effects and story commands that a camp result leaves.
void RunFieldEffect(int code, int argument);
// The key-and-lock hint for the two camp result words.
void StartKeyLockHint(int argument, int entry);
// Moves the party one cell on in its facing.
void StepForward();
// Companion tasks of the field; each ends once its stop word is not 0.
void StartRouteMarkerTask(std::int32_t* busyAndStop);
void ResetRouteMarkers();
void StartMiniMapTask(std::int32_t* stop);
// The route of the route markers: whether one exists, and its next step
// (0-3, the direction of its first marker; -1 none).
int RouteExists();
int TakeRouteStep();
