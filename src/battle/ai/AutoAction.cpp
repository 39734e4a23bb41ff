/*
 * Chooses a spell or scroll for a unit by trying the rules of its table one after another. For
 * each rule the matching entries of the magic group are scored into a shared candidate list, the
 * best is picked, and a percent roll on its score decides whether it is used. A passed roll copies
 * the candidate into the unit's magic order; a failed one moves on to the next rule. The list is
 * one global, so collecting, picking and rolling must run in that order for one unit at a time.
 */
#include "battle/ai/AutoAction.h"

#include "battle/actions/ActionCodes.h"
#include "battle/ai/AiRuleTables.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/records/UnitSlots.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int ClassMask = 0xF0;
constexpr int SupportClass = 0x80;
constexpr int SummonClass = 0xC0;

// The candidate list: emptied before each rule and after the choice.
AiCandidate g_AiCandidates[AiCandidateMax];
// Only entries below this count are valid. Clearing resets the count and leaves the old entries in
// place.
int g_CandidateCount = 0;
std::uint64_t g_Chosen[AiTableCount][2] = {};

// Compares the upper four bits of the code: 0x23 belongs to rule class 0x20, and 0xC1 is accepted
// by the 0x80 rule as well as by its own class.
bool ClassMatches(int ruleClass, int code) {
  const int cls = code & ClassMask;
  return cls == ruleClass || (ruleClass == SupportClass && cls == SummonClass);
}
bool PartyOnlyCode(int code) { return code == DoubleCode || (code >= FirstSummonCode && code <= RandomSummonCode); }
bool RowListed(int row) {
  for (int i = 0; i < g_CandidateCount; ++i)
    if (g_AiCandidates[i].row == row) return true;
  return false;
}

// The position of `code` in a list as read (backward when bit A is set), or
// -1 when the list does not hold it.
int PositionIn(const AiPreferenceList& list, int code, bool backward) {
  const int n = static_cast<int>(list.count);
  for (int i = 0; i < n; ++i) {
    // The result is the place in reading order, not the array index: in a list of three, the last
    // code gives 2 forward and 0 backward.
    const int at = backward ? n - 1 - i : i;
    if (list.codes[at] == code) return i;
  }
  return -1;
}

// 1 when candidate b beats the best a on equal scores.
bool TieGoesTo(const AiRule& rule, const AiCandidate& a, const AiCandidate& b, bool backward) {
  // Lists cannot separate two equal codes, so the greater effect power decides. Equal power keeps
  // a, the earlier entry.
  if (a.code == b.code) {
    int pa = 0, pb = 0;
    GetEffectPower(a.row, &pa, 1);
    GetEffectPower(b.row, &pb, 1);
    return pb > pa;
  }
  for (std::uint32_t l = 0; l < rule.preferenceCount; ++l) {
    const int ia = PositionIn(rule.preferences[l], a.code, backward);
    const int ib = PositionIn(rule.preferences[l], b.code, backward);
    // A list that holds neither code says nothing, so the next one is asked. The first list
    // holding at least one of them settles the tie.
    if (ia < 0 && ib < 0) continue;
    if (ib < 0) return false;
    if (ia < 0) return true;
    return ib < ia;
  }
  return false;
}
}  // namespace

void ClearAiCandidates() { g_CandidateCount = 0; }
const AiCandidate* GetAiCandidate(int index) {
  return index >= 0 && index < g_CandidateCount ? &g_AiCandidates[index] : nullptr;
}

namespace {
// The magic group of the actor, read once per choice: each entry's row and
// code, and whether it may be cast (asked once, when a rule first needs it).
struct MagicEntry {
  // A row number in the spell slots and a scroll serial in the rest; byNumber tells which, and
  // must travel with the id.
  std::int32_t id;
  int byNumber;
  const ItemRecord* row;
  int code;
  int castable;  // -1 not asked yet
};
struct MagicGroup {
  MagicEntry entries[GroupSlots];
};

void ReadMagicGroup(const UnitRecord* f, MagicGroup* g) {
  for (int slot = 0; slot < GroupSlots; ++slot) {
    MagicEntry& e = g->entries[slot];
    e.id = f->slot16[slot];
    e.byNumber = slot < SpellSlots ? 1 : 0;
    // A negative id marks an empty slot. Its row stays null, and Collect skips it.
    e.row = e.id >= 0 ? SpellRow(e.id, e.byNumber) : nullptr;
    e.code = e.row != nullptr ? ItemCategoryCode(e.row) : 0;
    e.castable = -1;
  }
}

int Collect(int actor, const AiRule& r, MagicGroup* g) {
  const UnitRecord* f = SlotFighter(actor);
  const bool partyMember = actor < FirstGroupSlot;
  int added = 0;
  for (int slot = 0; slot < GroupSlots; ++slot) {
    MagicEntry& e = g->entries[slot];
    if (e.row == nullptr || !ClassMatches(r.effectClass, e.code)) continue;
    // Asked after the class test, so entries of other classes never cost a check.
    if (e.castable < 0) e.castable = e.byNumber ? CanCastSpell(e.id, f) : CanUseScroll(e.id, f);
    // A row already listed is skipped, so the same spell in two slots competes once, with the slot
    // that was listed first.
    if (!e.castable || RowListed(e.row->RowNumber)) continue;
    if (!partyMember && PartyOnlyCode(e.code)) continue;
    // NoSlot remains in the candidate if the evaluator writes no target.
    int target = NoSlot, second = NoSlot;
    const int score = r.evaluator(e.id, actor, Unit(actor)->target, &target, &second, e.byNumber);
    if (score <= 0 || g_CandidateCount >= AiCandidateMax) continue;
    g_AiCandidates[g_CandidateCount++] = {e.row->RowNumber, static_cast<std::uint8_t>(e.code), target, second, score,
                                        slot};
    ++added;
  }
  return added > 0 ? 1 : 0;
}
}  // namespace

// Appends to the list without clearing it, so the caller must clear it between rules. The magic
// group is read anew on each call.
int CollectAiCandidates(int actor, int table, int rule) {
  const AiRule* r = GetAiRule(table, rule);
  const UnitRecord* f = SlotFighter(actor);
  if (r == nullptr || f == nullptr) return 0;
  MagicGroup g;
  ReadMagicGroup(f, &g);
  return Collect(actor, *r, &g);
}

// Returns 0 for an empty list as well as for the first candidate, so the result means something
// only after a successful collection. An equal score that does not win its tie leaves the earlier
// candidate in place.
int PickBestCandidate(int actor, int table, int rule) {
  const AiRule* r = GetAiRule(table, rule);
  if (r == nullptr || g_CandidateCount == 0) return 0;
  const bool backward = DispositionBitA(SlotFighter(actor)) != 0;
  int best = 0;
  for (int i = 1; i < g_CandidateCount; ++i) {
    const AiCandidate& a = g_AiCandidates[best];
    const AiCandidate& b = g_AiCandidates[i];
    if (b.score > a.score || (b.score == a.score && TieGoesTo(*r, a, b, backward))) best = i;
  }
  return best;
}

int RollCandidate(int index) {
  const AiCandidate* c = GetAiCandidate(index);
  const int score = c != nullptr ? c->score : 0;
  // A score of 30 passes on draws 0 to 29, and 100 or more passes every time. A draw is consumed
  // even when the index is invalid and the score counts as 0.
  return Random() % 100 < score ? 1 : 0;
}

int ChooseAutoAction(int k) {
  BattleUnit* u = Unit(k);
  const UnitRecord* f = SlotFighter(k);
  if (u == nullptr || f == nullptr) return 0;
  const int table = SelectRuleTable(f);
  for (int rule = 0; rule < AiRulesPerTable; ++rule) {
    ClearAiCandidates();
    // A rule without candidates is passed over before the roll, so it uses up no random number.
    if (!CollectAiCandidates(k, table, rule)) continue;
    const int best = PickBestCandidate(k, table, rule);
    // After a failed roll the rule's other candidates are dropped too; the second best is not
    // tried.
    if (!RollCandidate(best)) continue;
    const AiCandidate& c = g_AiCandidates[best];
    u->magic.category = c.code;
    u->magic.number = c.slot;
    u->magic.firstTarget = c.target;
    u->magic.secondTarget = c.second;
    u->magic.extra = 0;
    ClearAiCandidates();
    ++g_Chosen[table][IsPartySide(k) ? 0 : 1];
    return 1;
  }
  ClearAiCandidates();
  return 0;
}

// Any nonzero otherSide reads the second column, and a table out of range answers 0.
std::uint64_t AutoActionsChosen(int table, int otherSide) {
  return table >= 0 && table < AiTableCount ? g_Chosen[table][otherSide != 0 ? 1 : 0] : 0;
}
