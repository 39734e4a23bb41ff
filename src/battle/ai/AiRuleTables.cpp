/*
 * Holds the constant rule tables and maps a unit's three disposition bits to one of them. The bits
 * give a table number, the number and a rule index give an AiRule, and the rule carries the effect
 * class, the evaluator and the tie-breaking lists for that step. Callers walk the rules from index
 * 0 upward, so the position of a rule in its row is its priority. All data is constant and has
 * static storage, so returned rule pointers stay valid and can be shared.
 */
#include "battle/ai/AiRuleTables.h"

#include "battle/ai/AiEvaluators.h"
#include "battle/state/FighterValues.h"
#include "world/records/UnitTraits.h"

namespace {

// The preference lists of each class, the same in every table.
constexpr std::uint8_t P00a[] = {0x00}, P00b[] = {0x01};
// An earlier list outranks a later one: on equal scores code 0x00 beats 0x01. The counts are
// written by hand and must match the arrays, because the lookup reads exactly that many bytes.
constexpr AiPreferenceList Pref00[] = {{1, P00a}, {1, P00b}};
constexpr std::uint8_t P10a[] = {0x10};
constexpr AiPreferenceList Pref10[] = {{1, P10a}};
constexpr std::uint8_t P20a[] = {0x20, 0x21, 0x22}, P20b[] = {0x23};
// Within a list the first code wins, or the last when bit A is set: 0x20 beats 0x22 for one unit
// and loses to it for another. 0x23 stands in the second list and loses to all three either way.
constexpr AiPreferenceList Pref20[] = {{3, P20a}, {1, P20b}};
constexpr std::uint8_t P30a[] = {0x30};
constexpr AiPreferenceList Pref30[] = {{1, P30a}};
constexpr std::uint8_t P40a[] = {0x40};
constexpr AiPreferenceList Pref40[] = {{1, P40a}};
constexpr std::uint8_t P50a[] = {0x50}, P50b[] = {0x52}, P50c[] = {0x53}, P50d[] = {0x54},
                       P50e[] = {0x55, 0x56, 0x57, 0x58, 0x51};
// One-code lists fix the order 0x50, 0x52, 0x53, 0x54 for every unit. Only the last list turns
// round with bit A, where 0x51 then comes first instead of last.
constexpr AiPreferenceList Pref50[] = {{1, P50a}, {1, P50b}, {1, P50c}, {1, P50d}, {5, P50e}};
constexpr std::uint8_t P60a[] = {0xD2, 0x60, 0x61}, P60b[] = {0x62};
constexpr AiPreferenceList Pref60[] = {{3, P60a}, {1, P60b}};
constexpr std::uint8_t P70a[] = {0xD2, 0x70}, P70b[] = {0x71};
constexpr AiPreferenceList Pref70[] = {{2, P70a}, {1, P70b}};
constexpr std::uint8_t P80a[] = {0x80, 0x81, 0x82, 0x83, 0x84, 0x85}, P80b[] = {0x86, 0x87, 0x88, 0x89, 0x8A, 0x8B},
                       P80c[] = {0x8C, 0xC0, 0xC1, 0xC2, 0xC3};
// The third list holds codes of class 0xC0 because the 0x80 rule admits that class too. They lose
// ties to every code of the first two lists.
constexpr AiPreferenceList Pref80[] = {{6, P80a}, {6, P80b}, {5, P80c}};
constexpr std::uint8_t P90a[] = {0x90, 0x91, 0x92}, P90b[] = {0x93, 0x94, 0x95}, P90c[] = {0x96};
constexpr AiPreferenceList Pref90[] = {{3, P90a}, {3, P90b}, {1, P90c}};
constexpr std::uint8_t PA0a[] = {0xA0}, PA0b[] = {0xA1}, PA0c[] = {0xA2}, PA0d[] = {0xA3}, PA0e[] = {0xA4},
                       PA0f[] = {0xA5}, PA0g[] = {0xA6};
// With one code per list, the reading direction has no effect: the lower code wins for every unit.
constexpr AiPreferenceList PrefA0[] = {{1, PA0a}, {1, PA0b}, {1, PA0c}, {1, PA0d}, {1, PA0e}, {1, PA0f}, {1, PA0g}};
constexpr std::uint8_t PB0a[] = {0xB0}, PB0b[] = {0xB1}, PB0c[] = {0xB2}, PB0d[] = {0xB3}, PB0e[] = {0xB5};
constexpr AiPreferenceList PrefB0[] = {{1, PB0a}, {1, PB0b}, {1, PB0c}, {1, PB0d}, {1, PB0e}};

// N is deduced from the array, so the number of lists cannot drift from the array itself. The rule
// keeps only a pointer, so the lists must have static storage.
template <std::size_t N>
constexpr AiRule Rule(std::uint8_t cls, std::uint8_t second, const AiPreferenceList (&lists)[N], AiEvaluator e) {
  return AiRule{cls, second, static_cast<std::uint32_t>(N), lists, e};
}

// One rule per class, by table half (second byte 0 for tables 0-3, 1 for 4-7).
#define ORV_RULE(cls, evaluator) Rule(0x##cls, S, Pref##cls, evaluator)

// The macro names S without defining it, so each use takes the definition in force at that point.
// S is undefined and defined again between tables 3 and 4 to switch halves.
constexpr std::uint8_t S0 = 0, S1 = 1;

// The row index must agree with the numbering of SelectRuleTable. Tables 0 and 1 hold the same
// twelve rules in another order, as do 2 and 3. Each row needs all twelve entries: a left-out one
// would be zero-filled and become a class 0x00 rule with a null evaluator.
const AiRule kTables[AiTableCount][AiRulesPerTable] = {
#define S S0
    // 0
    {ORV_RULE(A0, ScoreGroupAttackA), ORV_RULE(B0, ScoreSingleAttackA), ORV_RULE(30, ScoreDrainHpA),
     ORV_RULE(50, ScoreStatusA), ORV_RULE(90, ScoreWeakenA), ORV_RULE(40, ScoreDrainMpA),
     ORV_RULE(70, ScoreResistBuffA), ORV_RULE(60, ScoreGuardBuffA), ORV_RULE(80, ScoreSupportA),
     ORV_RULE(20, ScoreCureA), ORV_RULE(00, ScoreHealA), ORV_RULE(10, ScoreMpRestoreA)},
    // 1
    {ORV_RULE(30, ScoreDrainHpA), ORV_RULE(90, ScoreWeakenA), ORV_RULE(50, ScoreStatusA),
     ORV_RULE(80, ScoreSupportA), ORV_RULE(70, ScoreResistBuffA), ORV_RULE(60, ScoreGuardBuffA),
     ORV_RULE(40, ScoreDrainMpA), ORV_RULE(B0, ScoreSingleAttackA), ORV_RULE(A0, ScoreGroupAttackA),
     ORV_RULE(20, ScoreCureA), ORV_RULE(00, ScoreHealA), ORV_RULE(10, ScoreMpRestoreA)},
    // 2
    {ORV_RULE(A0, ScoreGroupAttackB), ORV_RULE(B0, ScoreSingleAttackA), ORV_RULE(30, ScoreDrainHpB),
     ORV_RULE(50, ScoreStatusA), ORV_RULE(90, ScoreWeakenA), ORV_RULE(40, ScoreDrainMpB),
     ORV_RULE(70, ScoreResistBuffB), ORV_RULE(60, ScoreGuardBuffB), ORV_RULE(80, ScoreSupportB),
     ORV_RULE(20, ScoreCureB), ORV_RULE(00, ScoreHealB), ORV_RULE(10, ScoreMpRestoreB)},
    // 3
    {ORV_RULE(30, ScoreDrainHpB), ORV_RULE(90, ScoreWeakenA), ORV_RULE(50, ScoreStatusA),
     ORV_RULE(80, ScoreSupportB), ORV_RULE(70, ScoreResistBuffB), ORV_RULE(60, ScoreGuardBuffB),
     ORV_RULE(40, ScoreDrainMpB), ORV_RULE(B0, ScoreSingleAttackA), ORV_RULE(A0, ScoreGroupAttackB),
     ORV_RULE(20, ScoreCureB), ORV_RULE(00, ScoreHealB), ORV_RULE(10, ScoreMpRestoreB)},
#undef S
#define S S1
    // 4
    {ORV_RULE(70, ScoreResistBuffD), ORV_RULE(60, ScoreGuardBuffD), ORV_RULE(80, ScoreSupportD),
     ORV_RULE(30, ScoreDrainHpC), ORV_RULE(50, ScoreStatusB), ORV_RULE(90, ScoreWeakenB),
     ORV_RULE(00, ScoreHealA), ORV_RULE(20, ScoreCureA), ORV_RULE(40, ScoreDrainMpC),
     ORV_RULE(10, ScoreMpRestoreA), ORV_RULE(B0, ScoreSingleAttackB), ORV_RULE(A0, ScoreGroupAttackE)},
    // 5
    {ORV_RULE(00, ScoreHealA), ORV_RULE(20, ScoreCureA), ORV_RULE(70, ScoreResistBuffD),
     ORV_RULE(60, ScoreGuardBuffD), ORV_RULE(80, ScoreSupportD), ORV_RULE(10, ScoreMpRestoreA),
     ORV_RULE(50, ScoreStatusB), ORV_RULE(30, ScoreDrainHpC), ORV_RULE(40, ScoreDrainMpC),
     ORV_RULE(90, ScoreWeakenB), ORV_RULE(B0, ScoreSingleAttackB), ORV_RULE(A0, ScoreGroupAttackC)},
    // 6
    {ORV_RULE(50, ScoreStatusB), ORV_RULE(90, ScoreWeakenB), ORV_RULE(30, ScoreDrainHpB),
     ORV_RULE(70, ScoreResistBuffC), ORV_RULE(60, ScoreGuardBuffC), ORV_RULE(80, ScoreSupportC),
     ORV_RULE(00, ScoreHealC), ORV_RULE(20, ScoreCureC), ORV_RULE(40, ScoreDrainMpB),
     ORV_RULE(10, ScoreMpRestoreB), ORV_RULE(B0, ScoreSingleAttackB), ORV_RULE(A0, ScoreGroupAttackD)},
    // 7
    {ORV_RULE(00, ScoreHealC), ORV_RULE(20, ScoreCureC), ORV_RULE(70, ScoreResistBuffC),
     ORV_RULE(60, ScoreGuardBuffC), ORV_RULE(80, ScoreSupportC), ORV_RULE(10, ScoreMpRestoreB),
     ORV_RULE(50, ScoreStatusB), ORV_RULE(30, ScoreDrainHpB), ORV_RULE(40, ScoreDrainMpB),
     ORV_RULE(90, ScoreWeakenB), ORV_RULE(B0, ScoreSingleAttackB), ORV_RULE(A0, ScoreGroupAttackC)},
#undef S
};
#undef ORV_RULE
}  // namespace

// A null unit counts as having the bit clear, here and in the two functions below. This bit also
// sets the direction in which preference lists are read.
int DispositionBitA(const UnitRecord* unit) {
  return unit != nullptr && (FighterFightingTraits(*unit) & TraitCombative) != 0 ? 1 : 0;
}
// Bits B and C come from the personality traits, while bit A comes from the fighting traits, so
// the masks must not be swapped between the two sources.
int DispositionBitB(const UnitRecord* unit) {
  return unit != nullptr && (FighterPersonalityTraits(*unit) & TraitSelfWilled) != 0 ? 1 : 0;
}
int DispositionBitC(const UnitRecord* unit) {
  return unit != nullptr && (FighterPersonalityTraits(*unit) & TraitSupporter) != 0 ? 1 : 0;
}

// Bit A set gives the lower half, bit B set the lower pair within that half, and bit C adds 1. For
// example A set, B clear and C set give 2 + 1 = 3. A null unit ends in table 6.
int SelectRuleTable(const UnitRecord* unit) {
  const int c = DispositionBitC(unit);
  if (DispositionBitA(unit)) return DispositionBitB(unit) ? 0 + c : 2 + c;
  return DispositionBitB(unit) ? 4 + c : 6 + c;
}

const AiRule* GetAiRule(int table, int rule) {
  // Both indexes are checked before the array is touched, and callers rely on the null: collecting
  // then returns 0 and picking returns index 0.
  if (table < 0 || table >= AiTableCount || rule < 0 || rule >= AiRulesPerTable) return nullptr;
  return &kTables[table][rule];
}
