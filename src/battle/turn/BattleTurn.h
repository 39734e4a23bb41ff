#pragma once
// The battle's run from its opening to its end: the turn loop, the unit's
// turn with its statuses, and the command handlers.

#include <cstdint>

struct BattleRequest;

// Statuses that stop each kind of action.
namespace blocks {
inline constexpr int Attack = 128 | 64 | 32 | 4;
inline constexpr int Defend = 128 | 64 | 4 | 16;
inline constexpr int Cast = 128 | 64 | 4 | 8 | 16 | 1;
inline constexpr int Move = 128 | 64 | 32;
inline constexpr int ActFreely = 128 | 64 | 32 | 4 | 8 | 16;
inline constexpr int UseItems = 128 | 64 | 4 | 8 | 16;
// Bound, asleep, in panic, drunk or charmed: no advice, no encouragement.
inline constexpr int Speaking = 128 | 64 | 16 | 8 | 4;
}  // namespace blocks

// Unit turns without progress (BattleState::lastProgressTurn) after which
// the battle counts as a stand-off.
inline constexpr int StandOffTurns = 300;
// Unit turns without progress after which nobody can win any more (the
// stand-off's holds have long ended; what harm is done regrows): the battle
// is broken off.
inline constexpr int DeadlockTurns = 10 * StandOffTurns;

// 1 when none of the statuses in `mask` is set on k's fighter.
int UnitCan(int k, int mask);

// --- the whole battle --------------------------------------------------------------------
void BattleMain(BattleRequest& request);
void RunBattleOpening(const BattleRequest& request);
// The first party slot that gives advice, 255 none (no draws after none).
int ChooseAdviser();
int ChooseEncourager();
// The companion of monster type 249 may use its opening item (deluxe edition).
void Type249Opening();
void LeaderPositionRemarks();

// --- the unit's turn -----------------------------------------------------------------------
// 1 when the battle ended (the outcome written).
int UnitTurn(std::uint8_t* outOutcome);
// As a battle's turns begin: not broken off, its quiet stretch counted from
// now and each unit's deepest wound from the hit points it enters with (the
// battles of one map scene share the battle state and its turns begun).
void StartProgressCount();
// No progress for StandOffTurns: the holds that could last for ever end
// (an ambush sleeper wakes, a withdrawal going nowhere stops, a unit with no
// way to the target it keeps turns to a foe it can reach). While the battle
// progresses none of them is touched.
int IsStandOff();
// No progress for DeadlockTurns: nobody can win the battle any more.
int IsDeadlock();
// Breaks the battle off: its line is posted, and it ends as a withdrawal
// that left by no side, the leader standing (BattleState::brokenOff): every
// member standing stays with the party, and the felled foes bring what they
// bring after any withdrawal (WriteBattleResults, SumBattleRewards).
void BreakOffBattle();
void TurnRelations(int a);
void TickSmoke();
void TickTimedEffects();
int StatusTurnStart(int k);
void StatusCommand(int k);
int RandomFreeCell(int k);
void TurnRegeneration(int k);
void PoisonTick(int k);
void FinishTurn(int k, int multiplier);

// --- command handlers ----------------------------------------------------------------------
void RunCommand(int k);
int TargetLost(int k);
int WillCastOnItsOwn(int k);
int TryOwnMagic(int k, int* out);
int OrderTargetsGone(int k, int useItem);
void StandByDecision(int k);
