/*
 * Resolves one entry of the battle window to its effect code and compares that code with flags in
 * the shared battle state. The refusal checks return 1 when the entry must be turned down and 0
 * otherwise. Nothing here changes the state, so the checks can be asked in any order.
 */
#include "battle/advice/UseChecks.h"

#include "battle/actions/ActionCodes.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "world/records/CharaRecord.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int SpellEntries = 3;
constexpr int NoCode = 0xF0;
}  // namespace

int UseEntryCode(std::int32_t id, int slot, int listKind) {
  const int byNumber = listKind != UseListItems && slot >= 0 && slot < SpellEntries ? 1 : 0;
  const ItemRecord* row = SpellRow(id, byNumber);
  return row != nullptr ? ItemCategoryCode(row) : NoCode;
}

int CreatureOnField(int creature) {
  if (creature < FirstCreature || creature > LastCreature) return 0;
  return g_BattleState.creaturesCalled[creature - FirstCreature] != 0 || IsFieldEffectActive(creature) ? 1 : 0;
}

int DoubleUnavailable(std::int32_t id, int slot, const UnitRecord* character, int listKind) {
  if (character == nullptr || UseEntryCode(id, slot, listKind) != DoubleCode) return 0;
  for (int k = 0; k < FirstGroupSlot; ++k) {
    const BattleUnit* u = Unit(k);
    // Serials are compared, not pointers, and the first slot holding this serial decides the
    // answer.
    if (IsSlotEmpty(k) || u->fighter == nullptr || u->fighter->serial != character->serial) continue;
    return u->hasSplit != 0 ? 1 : 0;
  }
  return 0;
}

int SummonUnavailable(std::int32_t id, int slot, int listKind) {
  const int code = UseEntryCode(id, slot, listKind);
  if (code == RandomSummonCode) {
    // A random summon is refused only when all of 20 to 23 are on the field; one absent creature
    // is enough to allow it.
    for (int c = FirstCreature; c <= LastCreature; ++c)
      if (!CreatureOnField(c)) return 0;
    return 1;
  }
  const int creature = CreatureOfSummonCode(code);
  return creature != 0 && CreatureOnField(creature) ? 1 : 0;
}

int WardUsed(std::int32_t id, int slot, int listKind) {
  return UseEntryCode(id, slot, listKind) == WardCode && g_BattleState.wardUsed != 0 ? 1 : 0;
}

int MagicSealedForAll() { return g_BattleState.magicSealed != 0 ? 1 : 0; }
