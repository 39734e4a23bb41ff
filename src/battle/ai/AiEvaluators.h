/*
 * Declares the scoring functions that the rule tables point to, together with counting terms over
 * the battle slots. Every evaluator has the AiEvaluator signature, so a table rule can hold any of
 * them and the collecting code calls them all alike. One call judges one spell or scroll for one
 * actor. The result is used first as a filter (0 or less drops the candidate), then as a rank
 * among candidates, and last as a percent chance. Letter variants of a name score the same effect
 * class in different tables.
 */
#pragma once
// The evaluators of the spell choice and the counting terms they use, over
// the present units of battle slots 0-9. Foes are the units of the other side
// than the given unit; its own side includes the unit itself; only active
// units count. HP% and MP% are the actor's unless a unit is named.

#include <cstdint>

struct ItemRecord;

namespace ai {
// --- counting terms --------------------------------------------------------------
int CountOwnSide(int k);
int CountFoeUndead(int k);
int RowElement(const ItemRecord* row);
int IsWeakTo(const ItemRecord* row, int k);
int IsResistantTo(const ItemRecord* row, int k);
int CountWeakFoes(const ItemRecord* row, int k);
int CountResistantFoes(const ItemRecord* row, int k);
int HasMagicPoints(int k);
int CountFoesWithMp(int k);
int NeedsCure(const ItemRecord* row, int k);
int CountUnsealedCasters(int k);
int CountFoesWithoutStatus(int k);
int CountFoesWithCommand(int k, int command);
int CountFoeCasters(int k);
int AllOwnHpAtLeast(int k, int percent);
int SomeAllyLacksEffect(int k, const ItemRecord* row);
// Stat: 0 strength, 1 agility, 2 dexterity. 255 when nobody qualifies.
int WeakestAlly(int k, int stat, const ItemRecord* row);
int LowestMoraleAlly(int k);
int CountFoesLackingEffect(int k, const ItemRecord* row);
int SmokeIsUp();
}  // namespace ai

// --- the evaluators (AiEvaluator) ------------------------------------------------------
int ScoreHealA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// Class 0x00 is scored by variant B in tables 2 and 3 and by C in tables 6 and 7. Variant A serves
// tables 0, 1, 4 and 5, the ones with disposition bit B set.
int ScoreHealB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreHealC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// Only disposition bit B separates the two variants of class 0x10: A when it is set, B when it is
// clear.
int ScoreMpRestoreA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreMpRestoreB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// The variants of class 0x20 are spread over the tables as those of class 0x00 are, so the two
// classes change variant together.
int ScoreCureA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreCureB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreCureC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// Variant B is shared by tables 2, 3, 6 and 7; A belongs to tables 0 and 1, C to tables 4 and 5. A
// change to B therefore reaches units with bit A set as well as clear.
int ScoreDrainHpA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreDrainHpB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreDrainHpC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreDrainMpA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreDrainMpB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreDrainMpC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// Here only disposition bit A matters: variant A in tables 0-3, variant B in tables 4-7.
// ScoreWeaken and ScoreSingleAttack are split the same way.
int ScoreStatusA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreStatusB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// The letters do not follow table order: A serves tables 0-1, B 2-3, D 4-5 and C 6-7. The
// ScoreResistBuff and ScoreSupport variants follow the same pattern.
int ScoreGuardBuffA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGuardBuffB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGuardBuffC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGuardBuffD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreResistBuffA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreResistBuffB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreResistBuffC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreResistBuffD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSupportA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSupportB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSupportC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSupportD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreWeakenA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreWeakenB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
// The one family in which bit C also changes the scorer: with bit A clear, tables 5 and 7 share C,
// while table 4 uses E and table 6 uses D. A serves tables 0-1 and B tables 2-3.
int ScoreGroupAttackA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGroupAttackB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGroupAttackC(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGroupAttackD(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreGroupAttackE(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSingleAttackA(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
int ScoreSingleAttackB(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond, int byNumber);
