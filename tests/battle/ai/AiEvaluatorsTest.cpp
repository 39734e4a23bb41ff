// The evaluators of the spell choice, a row per branch: the actor (slot 5)
// with its HP% and MP%, its allies (slots 6-9), the foes (party slots from
// 0, the first of them its target) and what they are -> score and targets.

#include <gtest/gtest.h>

#include "AiFixture.h"
#include "battle/ai/AiEvaluators.h"
#include "battle/ai/AiRuleTables.h"
#include "world/state/Party.h"

namespace {

// Runs the spell choice's scoring functions against small staged battles and checks the score and
// the chosen targets. Each row of a table describes one battle: the actor's HP%, MP% and status,
// and what its foes and allies are like. Build turns such a row into global battle state and rule
// rows, which the evaluators then read, so it has to run before each scoring and starts by wiping
// the previous battle. EveryBranch walks the table, while the later tests stage what a row cannot
// express: trait bits, relations between party members, battle-wide flags and invalid arguments.
struct EvaluatorCase {
  const char* what;
  // The evaluator under test. Only EveryBranch calls through this pointer; Build ignores it, so a
  // test may build a case once and score it with other evaluators.
  AiEvaluator e;
  // These have no defaults worth using, so each row gives all three. The target kind matters as
  // much as the kind: in ScoreWeakenA, kind 34 on target kind 5 with three foes scores 50, and on
  // target kind 4 with one foe 30.
  int row, kind, targetKind;
  // The defaults put the actor on the healthy side of the HP and MP limits, so a row names one of
  // these only when it tests the limit itself.
  int hp = 100, mp = 100, status = 0;  // the actor
  int foes = 1;                        // party slots 0.. (target 0)
  // Both are counts of foes, not element codes. Weak foes are taken from slot 0 up and resistant
  // ones follow them, so no foe is both.
  int weak = 0, resist = 0;            // the first foes weak to fire, then resistant
  // The middle ground between counts and values is easy to mix up here: undead, foesMp, casters
  // and attacking count foes from slot 0 up, while foeStatus and foeGroup are values given to each
  // foe alike. The default foesMp of 5 covers the largest foe side used, so foes have MP unless a
  // row takes it away.
  int undead = 0, foesMp = 5, casters = 0, attacking = 0, foeStatus = 0, foeGroup = 0;
  // Only the first is a count. The HP%, MP% and status apply to every ally alike, so a row cannot
  // make one ally worse off than another.
  int allies = 0, allyHp = 100, allyMp = 100, allyStatus = 0;
  // Zero means the evaluator turns the spell down, which is also what a row expects when it leaves
  // the score out.
  int score = 0;
  // The NoSlot defaults are expectations too: a scoring evaluator with a single target has to
  // write NoSlot as its second one.
  int target = NoSlot, second = NoSlot;  // checked when the score is above 0
};

// The three slots have to stay apart. Foes fill the slots from 0 up, so five foes end at slot 4,
// just below the actor; a sixth would be put into slot 5 and replace it. Allies start just above,
// at slot 6.
constexpr int A = 5;    // the actor
constexpr int T0 = 0;   // its target
constexpr int Al = 6;   // its first ally

// Rows often sit on both sides of a limit, so that a changed comparison shows up. ScoreHealA gives
// 80 at 29% HP, 30 at 59% and 0 at 60%; ScoreGuardBuffA gives 10 at 50% MP and 0 at 49%. A new row
// needs only the fields that differ from the defaults, but its designators must follow the order
// of the members in EvaluatorCase, or it does not compile.
const EvaluatorCase kCases[] = {
    // Heal
    {.what = "heal self below 30", .e = ScoreHealA, .row = airow::Heal, .kind = 45, .targetKind = 2, .hp = 29, .score = 80, .target = A},
    {.what = "heal self to 59", .e = ScoreHealA, .row = airow::Heal, .kind = 45, .targetKind = 2, .hp = 59, .score = 30, .target = A},
    {.what = "heal alone at 60", .e = ScoreHealA, .row = airow::Heal, .kind = 45, .targetKind = 2, .hp = 60, .score = 0},
    {.what = "a monster never heals an ally", .e = ScoreHealA, .row = airow::Heal, .kind = 45, .targetKind = 2, .hp = 60, .allies = 1, .allyHp = 10, .score = 0},
    {.what = "heal B needs MP", .e = ScoreHealB, .row = airow::Heal, .kind = 45, .targetKind = 2, .mp = 49, .allies = 1, .allyHp = 20, .score = 0},
    {.what = "heal B ally below 30", .e = ScoreHealB, .row = airow::Heal, .kind = 45, .targetKind = 2, .mp = 50, .allies = 1, .allyHp = 29, .score = 60, .target = Al},
    {.what = "heal B ally at 59", .e = ScoreHealB, .row = airow::Heal, .kind = 45, .targetKind = 2, .allies = 1, .allyHp = 59, .score = 30, .target = Al},
    {.what = "heal B ally at 60", .e = ScoreHealB, .row = airow::Heal, .kind = 45, .targetKind = 2, .allies = 1, .allyHp = 60, .score = 0},
    {.what = "heal C low MP", .e = ScoreHealC, .row = airow::Heal, .kind = 45, .targetKind = 2, .mp = 10, .allies = 1, .allyHp = 20, .score = 80, .target = Al},
    {.what = "heal C ally at 30", .e = ScoreHealC, .row = airow::Heal, .kind = 45, .targetKind = 2, .allies = 1, .allyHp = 30, .score = 30, .target = Al},
    // MP restore
    {.what = "mp self", .e = ScoreMpRestoreA, .row = airow::MpRestore, .kind = 46, .targetKind = 2, .hp = 50, .mp = 29, .score = 10, .target = A},
    {.what = "mp self hurt", .e = ScoreMpRestoreA, .row = airow::MpRestore, .kind = 46, .targetKind = 2, .hp = 49, .mp = 20, .score = 0},
    {.what = "mp self at 30", .e = ScoreMpRestoreA, .row = airow::MpRestore, .kind = 46, .targetKind = 2, .hp = 90, .mp = 30, .score = 0},
    {.what = "mp ally", .e = ScoreMpRestoreB, .row = airow::MpRestore, .kind = 46, .targetKind = 2, .hp = 50, .allies = 1, .allyMp = 29, .score = 10, .target = Al},
    {.what = "mp ally, actor hurt", .e = ScoreMpRestoreB, .row = airow::MpRestore, .kind = 46, .targetKind = 2, .hp = 49, .allies = 1, .allyMp = 29, .score = 0},
    // Cures
    {.what = "cure poison", .e = ScoreCureA, .row = airow::CurePoison, .kind = 47, .targetKind = 2, .status = 2, .score = 100, .target = A},
    {.what = "wrong cure", .e = ScoreCureA, .row = airow::CureMind, .kind = 49, .targetKind = 2, .status = 2, .score = 0},
    {.what = "sealed: only kind 50", .e = ScoreCureA, .row = airow::CurePoison, .kind = 47, .targetKind = 2, .status = 1, .score = 0},
    {.what = "sealed: kind 50", .e = ScoreCureA, .row = airow::CureAll, .kind = 50, .targetKind = 2, .status = 1, .score = 100, .target = A},
    {.what = "asleep", .e = ScoreCureA, .row = airow::CureMind, .kind = 49, .targetKind = 2, .status = 64, .score = 100, .target = A},
    {.what = "bound", .e = ScoreCureA, .row = airow::CureBinding, .kind = 48, .targetKind = 2, .status = 128, .score = 100, .target = A},
    {.what = "no status", .e = ScoreCureA, .row = airow::CureAll, .kind = 50, .targetKind = 2, .score = 0},
    {.what = "cure B ally low MP", .e = ScoreCureB, .row = airow::CureMind, .kind = 49, .targetKind = 2, .allies = 1, .allyMp = 49, .allyStatus = 64, .score = 30, .target = Al},
    {.what = "cure B ally", .e = ScoreCureB, .row = airow::CureMind, .kind = 49, .targetKind = 2, .allies = 1, .allyMp = 50, .allyStatus = 64, .score = 60, .target = Al},
    {.what = "cure B critical", .e = ScoreCureB, .row = airow::CureMind, .kind = 49, .targetKind = 2, .allies = 1, .allyStatus = 64 | 256, .score = 0},
    {.what = "cure C", .e = ScoreCureC, .row = airow::CurePoison, .kind = 47, .targetKind = 2, .allies = 1, .allyStatus = 2, .score = 80, .target = Al},
    // Drains
    {.what = "drain HP self", .e = ScoreDrainHpA, .row = airow::DrainHp, .kind = 9, .targetKind = 1, .hp = 29, .score = 70, .target = A, .second = T0},
    {.what = "drain HP, monster ally", .e = ScoreDrainHpA, .row = airow::DrainHp, .kind = 9, .targetKind = 1, .hp = 30, .allies = 1, .allyHp = 10, .score = 0},
    {.what = "drain HP B", .e = ScoreDrainHpB, .row = airow::DrainHp, .kind = 9, .targetKind = 1, .allies = 1, .allyHp = 29, .score = 70, .target = Al, .second = T0},
    {.what = "drain HP B alone", .e = ScoreDrainHpB, .row = airow::DrainHp, .kind = 9, .targetKind = 1, .hp = 10, .score = 0},
    {.what = "drain HP C", .e = ScoreDrainHpC, .row = airow::DrainHp, .kind = 9, .targetKind = 1, .hp = 20, .score = 50, .target = A, .second = T0},
    {.what = "drain MP low", .e = ScoreDrainMpA, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 29, .score = 40, .target = A, .second = T0},
    {.what = "drain MP mid", .e = ScoreDrainMpA, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 59, .score = 20, .target = A, .second = T0},
    {.what = "drain MP full", .e = ScoreDrainMpA, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 60, .score = 0},
    {.what = "drain MP hurt", .e = ScoreDrainMpA, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 49, .mp = 29, .score = 5, .target = A, .second = T0},
    {.what = "drain MP, target dry", .e = ScoreDrainMpA, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 29, .foesMp = 0, .score = 0},
    {.what = "drain MP B", .e = ScoreDrainMpB, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .allies = 1, .allyMp = 29, .score = 40, .target = Al, .second = T0},
    {.what = "drain MP B mid", .e = ScoreDrainMpB, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .allies = 1, .allyMp = 59, .score = 20, .target = Al, .second = T0},
    {.what = "drain MP B hurt", .e = ScoreDrainMpB, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 49, .allies = 1, .allyMp = 29, .score = 5, .target = Al, .second = T0},
    {.what = "drain MP C", .e = ScoreDrainMpC, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 29, .score = 20, .target = A, .second = T0},
    {.what = "drain MP C mid", .e = ScoreDrainMpC, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 50, .mp = 59, .score = 10, .target = A, .second = T0},
    {.what = "drain MP C hurt", .e = ScoreDrainMpC, .row = airow::DrainMp, .kind = 10, .targetKind = 1, .hp = 49, .mp = 29, .score = 0},
    // Statuses
    {.what = "seal group", .e = ScoreStatusA, .row = airow::SealGroup, .kind = 26, .targetKind = 5, .foes = 3, .foesMp = 3, .score = 50, .target = T0},
    {.what = "seal group low", .e = ScoreStatusA, .row = airow::SealGroup, .kind = 26, .targetKind = 5, .mp = 49, .foes = 3, .foesMp = 3, .score = 20, .target = T0},
    {.what = "seal group, two casters", .e = ScoreStatusA, .row = airow::SealGroup, .kind = 26, .targetKind = 5, .foes = 3, .foesMp = 2, .score = 0},
    {.what = "seal one", .e = ScoreStatusA, .row = airow::Seal, .kind = 25, .targetKind = 4, .foesMp = 1, .score = 30, .target = T0},
    {.what = "seal one sealed", .e = ScoreStatusA, .row = airow::Seal, .kind = 25, .targetKind = 4, .foeStatus = 1, .score = 0},
    {.what = "smoke", .e = ScoreStatusA, .row = airow::Smoke, .kind = 19, .targetKind = 5, .foes = 3, .score = 50, .target = T0},
    {.what = "smoke, two foes", .e = ScoreStatusA, .row = airow::Smoke, .kind = 19, .targetKind = 5, .foes = 2, .score = 0},
    {.what = "bind one", .e = ScoreStatusA, .row = airow::Binding, .kind = 24, .targetKind = 4, .score = 30, .target = T0},
    {.what = "bind one low", .e = ScoreStatusA, .row = airow::Binding, .kind = 24, .targetKind = 4, .mp = 49, .score = 10, .target = T0},
    {.what = "bind one poisoned", .e = ScoreStatusA, .row = airow::Binding, .kind = 24, .targetKind = 4, .foes = 3, .foeStatus = 2, .score = 0},
    {.what = "bind group", .e = ScoreStatusA, .row = airow::BindingGroup, .kind = 24, .targetKind = 5, .foes = 3, .score = 50, .target = T0},
    {.what = "bind group, two", .e = ScoreStatusA, .row = airow::BindingGroup, .kind = 24, .targetKind = 5, .foes = 2, .score = 0},
    {.what = "sleep", .e = ScoreStatusA, .row = airow::Sleep, .kind = 29, .targetKind = 4, .foes = 3, .score = 50, .target = T0},
    {.what = "sleep, all with status", .e = ScoreStatusA, .row = airow::Sleep, .kind = 29, .targetKind = 4, .foes = 3, .foeStatus = 2, .score = 0},
    {.what = "B bind one", .e = ScoreStatusB, .row = airow::Binding, .kind = 24, .targetKind = 4, .score = 10, .target = T0},
    {.what = "B bind one low", .e = ScoreStatusB, .row = airow::Binding, .kind = 24, .targetKind = 4, .mp = 49, .score = 5, .target = T0},
    {.what = "B smoke", .e = ScoreStatusB, .row = airow::Smoke, .kind = 19, .targetKind = 5, .foes = 3, .score = 30, .target = T0},
    {.what = "B seal group", .e = ScoreStatusB, .row = airow::SealGroup, .kind = 26, .targetKind = 5, .foes = 3, .foesMp = 3, .score = 50, .target = T0},
    {.what = "B sleep low", .e = ScoreStatusB, .row = airow::Sleep, .kind = 29, .targetKind = 4, .mp = 49, .foes = 3, .score = 10, .target = T0},
    // Guard buffs
    {.what = "guard A", .e = ScoreGuardBuffA, .row = airow::GuardA, .kind = 41, .targetKind = 2, .mp = 50, .score = 10, .target = A},
    {.what = "guard A low", .e = ScoreGuardBuffA, .row = airow::GuardA, .kind = 41, .targetKind = 2, .mp = 49, .score = 0},
    {.what = "guard A kind 45", .e = ScoreGuardBuffA, .row = airow::GuardA, .kind = 45, .targetKind = 2, .score = 0},
    {.what = "guard B 42", .e = ScoreGuardBuffB, .row = airow::GuardB, .kind = 42, .targetKind = 2, .mp = 50, .score = 10, .target = A},
    {.what = "guard B low", .e = ScoreGuardBuffB, .row = airow::GuardB, .kind = 42, .targetKind = 2, .mp = 49, .score = 0},
    {.what = "guard C low", .e = ScoreGuardBuffC, .row = airow::GuardA, .kind = 41, .targetKind = 2, .mp = 49, .score = 10, .target = A},
    {.what = "guard C", .e = ScoreGuardBuffC, .row = airow::GuardA, .kind = 41, .targetKind = 2, .mp = 50, .score = 20, .target = A},
    {.what = "guard D low", .e = ScoreGuardBuffD, .row = airow::GuardC, .kind = 43, .targetKind = 3, .mp = 10, .score = 10, .target = A},
    {.what = "guard D", .e = ScoreGuardBuffD, .row = airow::GuardC, .kind = 43, .targetKind = 3, .score = 20, .target = A},
    // Resistance buffs
    {.what = "resist A 3 casters", .e = ScoreResistBuffA, .row = airow::Resistance, .kind = 44, .targetKind = 2, .foes = 3, .casters = 3, .score = 30, .target = A},
    {.what = "resist A 1 caster", .e = ScoreResistBuffA, .row = airow::Resistance, .kind = 44, .targetKind = 2, .casters = 1, .score = 10, .target = A},
    {.what = "resist A none", .e = ScoreResistBuffA, .row = airow::Resistance, .kind = 44, .targetKind = 2, .score = 0},
    {.what = "resist A low 3", .e = ScoreResistBuffA, .row = airow::Resistance, .kind = 44, .targetKind = 2, .mp = 49, .foes = 3, .casters = 3, .score = 10, .target = A},
    {.what = "resist A low 2", .e = ScoreResistBuffA, .row = airow::Resistance, .kind = 44, .targetKind = 2, .mp = 49, .foes = 2, .casters = 2, .score = 0},
    {.what = "resist B", .e = ScoreResistBuffB, .row = airow::Resistance, .kind = 44, .targetKind = 2, .foes = 3, .casters = 3, .score = 30, .target = A},
    {.what = "resist C low", .e = ScoreResistBuffC, .row = airow::Resistance, .kind = 44, .targetKind = 2, .mp = 49, .foes = 3, .casters = 3, .score = 20, .target = A},
    {.what = "resist C", .e = ScoreResistBuffC, .row = airow::ResistanceGroup, .kind = 44, .targetKind = 3, .foes = 3, .casters = 3, .score = 50, .target = A},
    {.what = "resist C 2", .e = ScoreResistBuffC, .row = airow::Resistance, .kind = 44, .targetKind = 2, .foes = 2, .casters = 2, .score = 20, .target = A},
    {.what = "resist D", .e = ScoreResistBuffD, .row = airow::Resistance, .kind = 44, .targetKind = 2, .foes = 3, .casters = 3, .score = 50, .target = A},
    {.what = "resist D 1", .e = ScoreResistBuffD, .row = airow::Resistance, .kind = 44, .targetKind = 2, .casters = 1, .score = 20, .target = A},
    // Support
    {.what = "levitate", .e = ScoreSupportA, .row = airow::Levitation, .kind = 39, .targetKind = 2, .mp = 50, .score = 10, .target = A},
    {.what = "levitate low", .e = ScoreSupportA, .row = airow::Levitation, .kind = 39, .targetKind = 2, .mp = 49, .score = 0},
    {.what = "strength self", .e = ScoreSupportA, .row = airow::StrengthUp, .kind = 33, .targetKind = 2, .score = 10, .target = A},
    {.what = "support A kind 32", .e = ScoreSupportA, .row = airow::StrengthUp, .kind = 32, .targetKind = 2, .score = 0},
    {.what = "double", .e = ScoreSupportB, .row = airow::Double, .kind = 15, .targetKind = 2, .foes = 3, .score = 20, .target = A},
    {.what = "double, two foes", .e = ScoreSupportB, .row = airow::Double, .kind = 15, .targetKind = 2, .foes = 2, .score = 0},
    {.what = "summon", .e = ScoreSupportB, .row = airow::Summon20, .kind = 20, .targetKind = 0, .foes = 3, .score = 20, .target = A},
    {.what = "random summon", .e = ScoreSupportB, .row = airow::RandomSummon, .kind = 74, .targetKind = 0, .foes = 3, .score = 20, .target = A},
    {.what = "B levitation", .e = ScoreSupportB, .row = airow::Levitation, .kind = 39, .targetKind = 2, .score = 0},
    {.what = "B look change of the side", .e = ScoreSupportB, .row = airow::LookChange, .kind = 14, .targetKind = 3, .score = 10, .target = A},
    {.what = "B look change of one", .e = ScoreSupportB, .row = airow::LookChange, .kind = 14, .targetKind = 2, .score = 0},
    {.what = "B strength weakest", .e = ScoreSupportB, .row = airow::StrengthUp, .kind = 33, .targetKind = 2, .allies = 1, .score = 10, .target = A},
    {.what = "B strength side", .e = ScoreSupportB, .row = airow::StrengthUp, .kind = 33, .targetKind = 3, .allies = 1, .score = 10, .target = A},
    {.what = "B morale lowest", .e = ScoreSupportB, .row = airow::MoraleUp, .kind = 31, .targetKind = 2, .allies = 1, .score = 10, .target = Al},
    {.what = "B low MP", .e = ScoreSupportB, .row = airow::MoraleUp, .kind = 31, .targetKind = 2, .mp = 49, .score = 0},
    {.what = "C double", .e = ScoreSupportC, .row = airow::Double, .kind = 15, .targetKind = 2, .mp = 50, .foes = 3, .score = 30, .target = A},
    {.what = "C double low", .e = ScoreSupportC, .row = airow::Double, .kind = 15, .targetKind = 2, .mp = 49, .foes = 3, .score = 20, .target = A},
    {.what = "C raise", .e = ScoreSupportC, .row = airow::StrengthUp, .kind = 33, .targetKind = 3, .mp = 50, .score = 20, .target = A},
    {.what = "C raise low", .e = ScoreSupportC, .row = airow::StrengthUp, .kind = 33, .targetKind = 3, .mp = 49, .score = 10, .target = A},
    {.what = "D levitate low", .e = ScoreSupportD, .row = airow::Levitation, .kind = 39, .targetKind = 2, .mp = 49, .score = 10, .target = A},
    {.what = "D levitate", .e = ScoreSupportD, .row = airow::Levitation, .kind = 39, .targetKind = 2, .mp = 50, .score = 20, .target = A},
    // Weakening
    {.what = "morale down", .e = ScoreWeakenA, .row = airow::MoraleDown, .kind = 32, .targetKind = 5, .foes = 3, .attacking = 3, .score = 30, .target = T0},
    {.what = "morale down low", .e = ScoreWeakenA, .row = airow::MoraleDown, .kind = 32, .targetKind = 5, .mp = 49, .foes = 3, .attacking = 3, .score = 10, .target = T0},
    {.what = "morale down, two attack", .e = ScoreWeakenA, .row = airow::MoraleDown, .kind = 32, .targetKind = 5, .foes = 3, .attacking = 2, .score = 0},
    {.what = "strength down group", .e = ScoreWeakenA, .row = airow::StrengthDown, .kind = 34, .targetKind = 5, .foes = 3, .score = 50, .target = T0},
    {.what = "strength down group low", .e = ScoreWeakenA, .row = airow::StrengthDown, .kind = 34, .targetKind = 5, .mp = 49, .foes = 3, .score = 20, .target = T0},
    {.what = "strength down, two", .e = ScoreWeakenA, .row = airow::StrengthDown, .kind = 34, .targetKind = 5, .foes = 2, .score = 0},
    {.what = "strength down one", .e = ScoreWeakenA, .row = airow::StrengthDown, .kind = 34, .targetKind = 4, .score = 30, .target = T0},
    {.what = "B low group", .e = ScoreWeakenB, .row = airow::StrengthDown, .kind = 34, .targetKind = 5, .mp = 49, .foes = 3, .score = 5, .target = T0},
    {.what = "B low morale", .e = ScoreWeakenB, .row = airow::MoraleDown, .kind = 32, .targetKind = 5, .mp = 49, .foes = 3, .attacking = 3, .score = 0},
    {.what = "B morale", .e = ScoreWeakenB, .row = airow::MoraleDown, .kind = 32, .targetKind = 5, .foes = 3, .attacking = 3, .score = 10, .target = T0},
    {.what = "B group", .e = ScoreWeakenB, .row = airow::StrengthDown, .kind = 34, .targetKind = 5, .foes = 3, .score = 30, .target = T0},
    {.what = "B one", .e = ScoreWeakenB, .row = airow::StrengthDown, .kind = 34, .targetKind = 4, .score = 10, .target = T0},
    // Group attacks A (step 6)
    {.what = "whole side", .e = ScoreGroupAttackA, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .hp = 80, .foes = 5, .score = 80, .target = T0},
    {.what = "whole side hurt", .e = ScoreGroupAttackA, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .hp = 79, .foes = 5, .score = 0},
    {.what = "whole side low", .e = ScoreGroupAttackA, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .mp = 49, .foes = 5, .score = 45, .target = T0},
    {.what = "fire on five", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 5, .score = 0},
    {.what = "banish two, one undead", .e = ScoreGroupAttackA, .row = airow::Banish, .kind = 12, .targetKind = 5, .foes = 2, .undead = 1, .score = 30, .target = T0},
    {.what = "banish low", .e = ScoreGroupAttackA, .row = airow::Banish, .kind = 12, .targetKind = 5, .mp = 49, .foes = 2, .undead = 2, .score = 20, .target = T0},
    {.what = "banish, no undead", .e = ScoreGroupAttackA, .row = airow::Banish, .kind = 12, .targetKind = 5, .foes = 2, .score = 0},
    {.what = "mp loss two", .e = ScoreGroupAttackA, .row = airow::MpLossGroup, .kind = 11, .targetKind = 5, .foes = 2, .foesMp = 1, .score = 15, .target = T0},
    {.what = "mp loss two, none", .e = ScoreGroupAttackA, .row = airow::MpLossGroup, .kind = 11, .targetKind = 5, .foes = 2, .foesMp = 0, .score = 0},
    {.what = "fire two, one weak", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .weak = 1, .score = 30, .target = T0},
    {.what = "fire two, one resists", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .resist = 1, .score = 10, .target = T0},
    {.what = "fire two plain", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .score = 20, .target = T0},
    {.what = "fire two plain low", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .mp = 49, .foes = 2, .resist = 1, .score = 10, .target = T0},
    {.what = "banish three undead", .e = ScoreGroupAttackA, .row = airow::Banish, .kind = 12, .targetKind = 5, .foes = 3, .undead = 3, .score = 80, .target = T0},
    {.what = "mp loss four", .e = ScoreGroupAttackA, .row = airow::MpLossGroup, .kind = 11, .targetKind = 5, .foes = 4, .foesMp = 3, .score = 50, .target = T0},
    {.what = "fire four", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 4, .score = 60, .target = T0},
    {.what = "fire four, three resist", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 4, .resist = 3, .score = 40, .target = T0},
    {.what = "fire four, groups resist", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 4, .foeGroup = 4, .score = 40, .target = T0},
    {.what = "fire four, three weak", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 4, .weak = 3, .score = 80, .target = T0},
    {.what = "fire four, three weak, low", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .mp = 49, .foes = 4, .weak = 3, .score = 45, .target = T0},
    {.what = "B whole side", .e = ScoreGroupAttackB, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .foes = 5, .allies = 1, .allyHp = 80, .score = 80, .target = T0},
    {.what = "B whole side, ally hurt", .e = ScoreGroupAttackB, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .foes = 5, .allies = 1, .allyHp = 79, .score = 0},
    // Group attacks C, D, E (step 7)
    {.what = "C banish", .e = ScoreGroupAttackC, .row = airow::Banish, .kind = 12, .targetKind = 5, .foes = 3, .undead = 3, .score = 40, .target = T0},
    {.what = "C fire on five", .e = ScoreGroupAttackC, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 5, .score = 20, .target = T0},
    {.what = "C fire on five weak", .e = ScoreGroupAttackC, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 5, .weak = 3, .score = 40, .target = T0},
    {.what = "C fire on five low", .e = ScoreGroupAttackC, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .mp = 49, .foes = 5, .score = 5, .target = T0},
    {.what = "C mp loss two", .e = ScoreGroupAttackC, .row = airow::MpLossGroup, .kind = 11, .targetKind = 5, .foes = 2, .foesMp = 1, .score = 10, .target = T0},
    {.what = "C mp loss two low", .e = ScoreGroupAttackC, .row = airow::MpLossGroup, .kind = 11, .targetKind = 5, .mp = 49, .foes = 2, .foesMp = 1, .score = 0},
    {.what = "C fire two", .e = ScoreGroupAttackC, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .score = 0},
    {.what = "C fire two weak", .e = ScoreGroupAttackC, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .weak = 1, .score = 20, .target = T0},
    {.what = "D whole side", .e = ScoreGroupAttackD, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .foes = 5, .score = 40, .target = T0},
    {.what = "D whole side low", .e = ScoreGroupAttackD, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .mp = 49, .foes = 5, .score = 20, .target = T0},
    {.what = "D fire on five", .e = ScoreGroupAttackD, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 5, .score = 0},
    {.what = "D fire on four", .e = ScoreGroupAttackD, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 4, .score = 20, .target = T0},
    {.what = "E whole side", .e = ScoreGroupAttackE, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .hp = 80, .foes = 5, .score = 80, .target = T0},
    {.what = "E whole side low", .e = ScoreGroupAttackE, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .mp = 49, .foes = 5, .score = 20, .target = T0},
    {.what = "E whole side hurt", .e = ScoreGroupAttackE, .row = airow::WholeSide, .kind = 13, .targetKind = 6, .hp = 79, .foes = 5, .score = 0},
    // Single attacks
    {.what = "fire weak", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .weak = 1, .score = 90, .target = T0},
    {.what = "fire resisted", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .resist = 1, .score = 40, .target = T0},
    {.what = "fire resisted by group", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .foeGroup = 4, .score = 40, .target = T0},
    {.what = "fire", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .score = 70, .target = T0},
    {.what = "fire weak low", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .mp = 49, .weak = 1, .score = 20, .target = T0},
    {.what = "fire resisted low", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .mp = 49, .resist = 1, .score = 0},
    {.what = "fire low", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4, .mp = 49, .score = 10, .target = T0},
    {.what = "plain: no element, never weak", .e = ScoreSingleAttackA, .row = airow::Plain, .kind = 7, .targetKind = 4, .weak = 1, .score = 70, .target = T0},
    {.what = "mp loss", .e = ScoreSingleAttackA, .row = airow::MpLoss, .kind = 11, .targetKind = 4, .foesMp = 1, .score = 50, .target = T0},
    {.what = "mp loss, dry target", .e = ScoreSingleAttackA, .row = airow::MpLoss, .kind = 11, .targetKind = 4, .foesMp = 0, .score = 0},
    {.what = "mp loss low", .e = ScoreSingleAttackA, .row = airow::MpLoss, .kind = 11, .targetKind = 4, .mp = 49, .foesMp = 0, .score = 5, .target = T0},
    {.what = "B fire weak low", .e = ScoreSingleAttackB, .row = airow::Fire, .kind = 1, .targetKind = 4, .mp = 49, .weak = 1, .score = 10, .target = T0},
    {.what = "B fire low", .e = ScoreSingleAttackB, .row = airow::Fire, .kind = 1, .targetKind = 4, .mp = 49, .score = 0},
    {.what = "B fire weak", .e = ScoreSingleAttackB, .row = airow::Fire, .kind = 1, .targetKind = 4, .weak = 1, .score = 30, .target = T0},
    {.what = "B fire", .e = ScoreSingleAttackB, .row = airow::Fire, .kind = 1, .targetKind = 4, .resist = 1, .score = 10, .target = T0},
    {.what = "B mp loss", .e = ScoreSingleAttackB, .row = airow::MpLoss, .kind = 11, .targetKind = 4, .score = 20, .target = T0},
};

// Adds no fields of its own: what Build stages lives in the battle state and the rule rows, where
// the evaluators look for it.
class AiEvaluatorsTest : public AiFixture {
 protected:
  // Stages one battle from a case. Units are placed first and then adjusted through their records,
  // because PutUnit supplies the unit whose fighter the later lines write to.
  void Build(const EvaluatorCase& c) {
    // Many cases run within one test, so units, effects and flags of the previous battle have to
    // go first. Otherwise five foes from one row would still be standing in a row that asks for
    // one.
    ResetBattleState();
    BuildPresentSlotLists();
    PutUnit(A, 10, 10);
    // Traits change scores: with 0x10 set, ScoreGroupAttackA returns 0 where it would otherwise
    // score, as a later test shows. The table therefore counts on an actor without traits.
    SetTraits(A, 0, 0);
    SetPercent(A, c.hp, c.mp);
    Unit(A)->fighter->status = static_cast<std::uint16_t>(c.status);
    for (int i = 0; i < c.allies; ++i) {
      PutUnit(Al + i, 11 + i, 10);
      SetPercent(Al + i, c.allyHp, c.allyMp);
      // The status is a set of bits that must keep its full 16 bits. The row with 64 | 256 is why:
      // 64 alone lets ScoreCureB score 60, the added 256 brings it to 0, and an 8-bit cast would
      // drop just that bit.
      Unit(Al + i)->fighter->status = static_cast<std::uint16_t>(c.allyStatus);
    }
    // The counts in the case are compared with i, so each property covers the lowest slots. The
    // target, slot 0, is thus the first to get any of them.
    for (int i = 0; i < c.foes; ++i) {
      BattleUnit* u = PutUnit(i, 1 + i, 1);
      UnitRecord* f = u->fighter;
      // foesMp is a number of foes, not a percentage. With three foes and foesMp = 2, slots 0 and
      // 1 get 50% and slot 2 gets none, which is one too few for ScoreStatusA to seal the group: 0
      // instead of 50.
      SetPercent(i, 100, i < c.foesMp ? 50 : 0);
      // Code 1 is the fire element and 0 is none. The code is written for every foe, so one
      // outside the count is explicitly left without a weakness.
      SetTplByte(*f, fighter::WeakCode, static_cast<std::uint8_t>(i < c.weak ? 1 : 0));
      // The resistant range begins where the weak one ends: weak = 1 and resist = 2 would give
      // slot 0 the weakness and slots 1 and 2 the resistance. With weak = 0 and resist = 3 among
      // four foes, slots 0 to 2 resist and slot 3 is plain.
      SetTplByte(*f, fighter::ResistCode, static_cast<std::uint8_t>(i >= c.weak && i < c.weak + c.resist ? 1 : 0));
      // Class 8 is what makes a foe undead for the Banish rows. One such foe out of two is enough
      // for ScoreGroupAttackA to score 30; with none it scores 0.
      SetTplByte(*f, tpl::Class, static_cast<std::uint8_t>(i < c.undead ? 8 : 0));
      // Resistance can come from the group as well as from the foe's own code. Group 4 with a
      // resist code of 0 still lowers ScoreSingleAttackA for fire from 70 to 40, the same as a foe
      // that resists by itself.
      SetTplByte(*f, tpl::Group, static_cast<std::uint8_t>(c.foeGroup));
      // Having a spell in the first entry is what makes a foe a caster here, and it matters to the
      // resistance buffs: ScoreResistBuffA gives 30 against three casters, 10 against one and 0
      // against none.
      if (i < c.casters) f->slot16[0] = airow::Fire;
      // The weakening of morale looks at what the foes are about to do. ScoreWeakenA gives 30 when
      // all three foes attack and 0 when one of them stands by, so the command has to be set for
      // the others too.
      u->command = i < c.attacking ? CommandAttack : CommandStandBy;
      // The same status goes to each foe, so a row with a status leaves no unaffected foe to aim
      // at: sleep on three foes drops from 50 to 0.
      f->status = static_cast<std::uint16_t>(c.foeStatus);
    }
    // EveryBranch hands this slot to the evaluator as the foe aimed at, so the case's expected
    // target T0 and the actor's own target agree.
    Unit(A)->target = c.foes > 0 ? T0 : NoSlot;
    SetRow(airow::Fire, 1, 4);  // the foes' casters' row
    // Written after the casters' row on purpose: when the case itself tests airow::Fire, its own
    // kind and target kind are the ones that stay.
    SetRow(c.row, c.kind, c.targetKind);
  }
};

// A failed expectation does not end the loop, so one run reports all broken rows; the trace adds
// the row's text to each failure.
TEST_F(AiEvaluatorsTest, EveryBranch) {
  for (const EvaluatorCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Build(c);
    // Starts both outputs at a number that is no slot, so an evaluator that scores but forgets to
    // write a target fails instead of passing on a leftover 0, which would look like T0.
    int target = -7, second = -7;
    // The final 1 marks the id as a row number; with 0 it is taken as the serial of an item
    // instead.
    const int score = c.e(c.row, A, Unit(A)->target, &target, &second, 1);
    EXPECT_EQ(score, c.score);
    // Targets mean something only with a score, so a refusing evaluator may leave either output at
    // any value here.
    if (c.score > 0) {
      EXPECT_EQ(target, c.target);
      // In the table only the drains have a second target: the first is the one who gains, the
      // actor or an ally, and the second is the foe who loses. Swapping them would heal the foe.
      EXPECT_EQ(second, c.second);
    }
  }
}

// Compares each evaluator with itself, before and after the trait is set, so the test does not
// depend on the exact scores. A and B must fall to 0 while C must not change at all.
TEST_F(AiEvaluatorsTest, BitCStopsGroupAttacksOfTablesZeroToThree) {
  // One weak foe out of two is a setup in which all three evaluators score, 30 for
  // ScoreGroupAttackA and 20 for ScoreGroupAttackC. A plain pair would not do, as C gives 0 for it
  // even without the trait.
  const EvaluatorCase c = {.what = "", .e = ScoreGroupAttackA, .row = airow::FireGroup, .kind = 2, .targetKind = 5, .foes = 2, .weak = 1};
  for (AiEvaluator e : {ScoreGroupAttackA, ScoreGroupAttackB, ScoreGroupAttackC}) {
    // Rebuilding within the loop also clears the trait the previous round left on the actor;
    // without it the next open score would already be a closed one.
    Build(c);
    int t = 0, s = 0;
    const int open = e(c.row, A, T0, &t, &s, 1);
    SetTraits(A, 0x10, 0);
    const int closed = e(c.row, A, T0, &t, &s, 1);
    // Guards the comparison below: if the open score were 0, a closed score of 0 would prove
    // nothing.
    EXPECT_GT(open, 0);
    EXPECT_EQ(closed, e == ScoreGroupAttackC ? open : 0);
  }
}

// Party members follow a different rule from monsters. The table shows a monster ignoring an ally
// at 10% HP in ScoreHealA; here the actor is slot 0, and the score comes from the relation of the
// hurt friend to it: relation / 2 - 50.
TEST_F(AiEvaluatorsTest, APartyMemberHealsTheFriendWhoLikesItMost) {
  ResetBattleState();
  for (int k = 0; k < 3; ++k) PutUnit(k, 1 + k, 1);
  // A foe is on the field so that a valid target can be passed. The heal does not aim at it, but
  // the drain below reports it as its second target.
  PutUnit(5, 8, 8);
  SetRow(airow::Heal, 45, 2);
  // Both friends are equally hurt, which leaves the relation as the only thing that can decide
  // between them.
  SetPercent(1, 20, 100);
  SetPercent(2, 20, 100);
  const int actorChara = PartyMember(0);
  // The relation is read from the friend's record and indexed by the actor's character number, not
  // by its slot: what counts is how the friend regards the actor, not the other way round.
  Unit(1)->fighter->relation[actorChara] = 150;
  Unit(2)->fighter->relation[actorChara] = 150;
  int t = 0, s = 0;
  EXPECT_EQ(ScoreHealA(airow::Heal, 0, 5, &t, &s, 1), 25);  // 150 / 2 - 50
  EXPECT_EQ(t, 1);                                           // the first of equals
  Unit(2)->fighter->relation[actorChara] = 180;
  // 180 / 2 - 50 = 40. The higher relation now wins over the lower slot number, so slot order
  // settles ties only.
  EXPECT_EQ(ScoreHealA(airow::Heal, 0, 5, &t, &s, 1), 40);
  EXPECT_EQ(t, 2);
  Unit(1)->fighter->relation[actorChara] = 90;
  Unit(2)->fighter->relation[actorChara] = 100;
  // The better of the two gives 100 / 2 - 50 = 0 and the other 90 / 2 - 50 = -5, so a relation has
  // to be above 100 for a heal; a negative result must not come out as a score.
  EXPECT_EQ(ScoreHealA(airow::Heal, 0, 5, &t, &s, 1), 0);
  // The drain's ally case reads the same way, the foe as second target.
  Unit(2)->fighter->relation[actorChara] = 200;
  // 200 / 2 - 50 = 50, from slot 2, as slot 1 is still at 90.
  EXPECT_EQ(ScoreDrainHpA(airow::DrainHp, 0, 5, &t, &s, 1), 50);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(s, 5);
}

// Where a block first expects a positive score and then changes one thing, the 0 that follows can
// only come from that change. Keep the pairs together when adding a block.
TEST_F(AiEvaluatorsTest, TheBattleStateTurnsBranchesOff) {
  Build({.what = "", .e = ScoreStatusA, .row = airow::Smoke, .kind = 19, .targetKind = 5, .foes = 3});
  int t = 0, s = 0;
  EXPECT_EQ(ScoreStatusA(airow::Smoke, A, T0, &t, &s, 1), 50);
  // A single remaining turn of smoke is enough to rule out another.
  g_BattleState.smokeTurns = 1;
  EXPECT_EQ(ScoreStatusA(airow::Smoke, A, T0, &t, &s, 1), 0);
  // The ward, once used, is never chosen again.
  SetRow(airow::GuardA, 71, 0);
  // Kind 71 replaces the row's usual 41, and the MP is full, so A and D give their high-MP scores
  // for it, 10 and 20.
  EXPECT_EQ(ScoreGuardBuffA(airow::GuardA, A, T0, &t, &s, 1), 10);
  EXPECT_EQ(ScoreGuardBuffD(airow::GuardA, A, T0, &t, &s, 1), 20);
  g_BattleState.wardUsed = 1;
  EXPECT_EQ(ScoreGuardBuffA(airow::GuardA, A, T0, &t, &s, 1), 0);
  EXPECT_EQ(ScoreGuardBuffB(airow::GuardA, A, T0, &t, &s, 1), 0);
  EXPECT_EQ(ScoreGuardBuffD(airow::GuardA, A, T0, &t, &s, 1), 0);
  // A creature on the field is not called again; the random summon while
  // one of the four is missing.
  Build({.what = "", .e = ScoreSupportB, .row = airow::Summon20, .kind = 20, .targetKind = 0, .foes = 3});
  // The rebuild has cleared the flags set above, and three foes are what ScoreSupportB asks for
  // before it calls anything.
  EXPECT_EQ(ScoreSupportB(airow::Summon20, A, T0, &t, &s, 1), 20);
  // The array is indexed by creature number minus 20, so entry 0 belongs to Summon20.
  g_BattleState.creaturesCalled[0] = 1;
  EXPECT_EQ(ScoreSupportB(airow::Summon20, A, T0, &t, &s, 1), 0);
  SetRow(airow::RandomSummon, 74, 0);
  // Only the first creature is out at this point, so the random summon still has three left to
  // bring.
  EXPECT_EQ(ScoreSupportB(airow::RandomSummon, A, T0, &t, &s, 1), 20);
  // Taken by reference, since a copy would leave the array unchanged and the random summon would
  // still score 20.
  for (auto& c : g_BattleState.creaturesCalled) c = 1;
  EXPECT_EQ(ScoreSupportB(airow::RandomSummon, A, T0, &t, &s, 1), 0);
  // Every ally slot taken: no double.
  Build({.what = "", .e = ScoreSupportB, .row = airow::Double, .kind = 15, .targetKind = 2, .foes = 3});
  // Fills each slot from FirstAllySlot to the end, leaving a double nowhere to stand. The same
  // case with free slots is in the table and scores 20, so the 0 comes from the full field.
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k) PutUnit(k, k, 14);
  EXPECT_EQ(ScoreSupportB(airow::Double, A, T0, &t, &s, 1), 0);
  // A self raise while the actor carries the effect of its kind.
  Build({.what = "", .e = ScoreSupportA, .row = airow::StrengthUp, .kind = 33, .targetKind = 2});
  EXPECT_EQ(ScoreSupportA(airow::StrengthUp, A, T0, &t, &s, 1), 10);
  // The effect comes from the neighbouring row, not from the spell being scored, so a check that
  // compared row numbers would miss it.
  AddUnitEffect(A, airow::StrengthUp + 1, 0x85, 5, 3);
  // Gives the neighbouring row kind 33 as well. The equal kind is then all that links the effect
  // to the spell, and it has to be enough to refuse a second raise.
  SetRow(airow::StrengthUp + 1, 33, 2);
  EXPECT_EQ(ScoreSupportA(airow::StrengthUp, A, T0, &t, &s, 1), 0);
}

// Starts from a case that scores 70 in the table and spoils one argument per call, so each 0 is
// due to that argument. None of these values may be used as an index unchecked.
TEST_F(AiEvaluatorsTest, NoRowNoActorNoTargetNoScore) {
  Build({.what = "", .e = ScoreSingleAttackA, .row = airow::Fire, .kind = 1, .targetKind = 4});
  int t = 0, s = 0;
  EXPECT_EQ(ScoreSingleAttackA(400, A, T0, &t, &s, 1), 0);
  EXPECT_EQ(ScoreSingleAttackA(-1, A, T0, &t, &s, 1), 0);
  EXPECT_EQ(ScoreSingleAttackA(123456, A, T0, &t, &s, 0), 0);  // no such serial
  // With one foe, Build fills only slots 0 and 5, so slot 3 is a valid number with nobody in it.
  EXPECT_EQ(ScoreSingleAttackA(airow::Fire, 3, T0, &t, &s, 1), 0);  // empty slot
  EXPECT_EQ(ScoreSingleAttackA(airow::Fire, A, NoSlot, &t, &s, 1), 0);
  // NoSlot says there is no target, while 99 is a slot number beyond the field; both have to end
  // in a refusal.
  EXPECT_EQ(ScoreSingleAttackA(airow::Fire, A, 99, &t, &s, 1), 0);
  // Both outputs began as 0, a real slot, so NoSlot here must have been written by a refusing
  // call. They are looked at once, after the last call, and say nothing about which of the calls
  // wrote them.
  EXPECT_EQ(t, NoSlot);
  EXPECT_EQ(s, NoSlot);
}

}  // namespace
