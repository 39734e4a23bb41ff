#pragma once
// Effects on one unit: a flash at the unit (PlayBattleEffect), a still
// picture, and the two-phase effect that waits for a go signal between its
// phases. Each runs as a task; the caller polls the request's done flag.

#include "battle/effects/EffectRequest.h"
#include "ui/common/GridTables.h"

// Points on a unit by its size class.
GridPoint EffectPoint(int k);
GridPoint UnitEffectPoint(int k);
GridPoint DamageNumberPoint(int k);
GridPoint BreathOriginPoint(int k);

// Each returns 1 when its task started (else the request is done at once).
int PlayBattleEffect(EffectRequest* request);
int StartTwoPhaseEffect(EffectRequest* request);

// PlayBattleEffect of the cell on the unit, waited for; in the main context
// (no frames pass there) nothing is shown.
void PlayBattleEffectAndWait(int cell, int target);
