// Stand-ins for the field: nothing shown.

#include "hooks/FieldHooks.h"

#include "field/main/FieldEventHook.h"

#include "shell/GameHeader.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"


FieldHookAnswers g_FieldHookAnswers;

void StartLevelUp(int partySlot) {
  UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return;
  // The experience earned stays as it is; only the level and what follows
  // from it change.
  const std::int32_t experience = unit->experience;
  AddUnitLevels(1, unit, 1, 0);
  unit->experience = experience;
}

void AfterMove() {
  ++g_FieldHookAnswers.afterMoves;
  FieldEventStepHook();
}
void ClearMapUnits() { ++g_FieldHookAnswers.mapUnitClears; }
void RemoveNightUnits() { ++g_FieldHookAnswers.nightUnitsRemoved; }
int AmbushPending() { return g_FieldHookAnswers.ambushPending; }
void FightAmbushGroup() {
  ++g_FieldHookAnswers.ambushesFought;
  g_FieldHookAnswers.ambushPending = 0;
}
int SummonedUnitWaiting() { return g_FieldHookAnswers.summonedWaiting; }
void MeetSummonedUnit() { ++g_FieldHookAnswers.summonedMet; }
void RunFieldEffect(int code, int) {
  ++g_FieldHookAnswers.fieldEffects;
  g_FieldHookAnswers.lastFieldEffect = code;
}
void StartKeyLockHint(int, int) { ++g_FieldHookAnswers.keyHints; }
void StepForward() { ++g_FieldHookAnswers.stepsForward; }
void StartRouteMarkerTask(std::int32_t*) {}
void ResetRouteMarkers() {}
void StartMiniMapTask(std::int32_t*) {}
int RouteExists() { return 0; }
int TakeRouteStep() { return -1; }
