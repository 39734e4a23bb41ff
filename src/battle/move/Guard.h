#pragma once
// The guard order: a guard stays near the unit it guards and strikes at the
// enemy nearest to it, or at the one attacking it.

// Decides this turn: *outAttack to strike at the engaged enemy, *outMove to
// walk one step toward the guarded unit.
void RunGuardOrder(int k, int* outAttack, int* outMove);
void FinishGuardTurn(int k, int attack, int move);
int FindThreatNearGuarded(int k, int guarded);
int FindAttackerOfGuarded(int k, int guarded);
