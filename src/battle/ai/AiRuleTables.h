#pragma once
// The eight rule tables of the spell and scroll choice of units acting on
// their own. A table is chosen by three disposition bits of the unit record;
// each holds twelve rules in order of preference, one per effect class, and
// each rule names the evaluator that scores a candidate of its class and the
// preference lists that break ties between candidates of equal score.

#include <cstdint>

struct UnitRecord;

// The scorer of one candidate: the row (a row number when byNumber is set,
// else a scroll serial), the actor and its current target; it writes the
// target and second target of the action and answers the score (0 or less:
// not a candidate). Evaluators draw nothing.
using AiEvaluator = int (*)(std::int32_t id, int actor, int actorTarget, int* outTarget, int* outSecond,
                            int byNumber);

struct AiPreferenceList {
  std::uint32_t count;
  const std::uint8_t* codes;
};

struct AiRule {
  std::uint8_t effectClass;  // 0x00..0xB0; 0x80 also admits class 0xC0
  std::uint8_t second;       // 1 in the tables of disposition bit A clear; not read
  std::uint32_t preferenceCount;
  const AiPreferenceList* preferences;
  AiEvaluator evaluator;
};

inline constexpr int AiTableCount = 8;
inline constexpr int AiRulesPerTable = 12;

// Disposition bits: A bit 0 of unit byte +47, B bit 3 and C bit 4 of +46.
int DispositionBitA(const UnitRecord* unit);
int DispositionBitB(const UnitRecord* unit);
int DispositionBitC(const UnitRecord* unit);

// The table of the unit's disposition bits (0-7).
int SelectRuleTable(const UnitRecord* unit);
// Rule 0-11 of table 0-7; null outside.
const AiRule* GetAiRule(int table, int rule);
