/*
 * Checks and takes the MP or HP cost of a spell or item use, with GetSpellCost naming the kind and
 * amount for both steps.
 */
#include "camp/use/UseCost.h"

#include "battle/spells/SpellRules.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

int UserCanPay(int partySlot, const UseRecord& use) {
  const UnitRecord* u = GetPartyUnit(partySlot);
  if (u == nullptr) return 0;
  int kind = 0, amount = 0;
  GetSpellCost(use.id, &kind, &amount, UseByNumber(use));
  if (kind == CostKindMp) return u->working[ValMp] >= amount ? 1 : 0;
  if (kind == CostKindHp) return u->working[ValHp] >= amount ? 1 : 0;
  return 1;
}

// The check comes first, so the unsigned subtraction cannot wrap: 12 MP less 5 leaves 7, while 4
// MP is refused untouched.
int PayUseCost(int partySlot, const UseRecord& use) {
  UnitRecord* u = GetPartyUnit(partySlot);
  if (u == nullptr || !UserCanPay(partySlot, use)) return 0;
  int kind = 0, amount = 0;
  GetSpellCost(use.id, &kind, &amount, UseByNumber(use));
  if (kind == CostKindMp) u->working[ValMp] = static_cast<std::uint16_t>(u->working[ValMp] - amount);
  if (kind == CostKindHp) u->working[ValHp] = static_cast<std::uint16_t>(u->working[ValHp] - amount);
  return 1;
}
