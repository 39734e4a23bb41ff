/*
 * Averages a character's relations toward the rest of the party and turns that average into a
 * random verdict on parting.
 */
#include "battle/results/PartyLoyalty.h"

#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int FaithfulLiking = 100;
constexpr int FaithfulPartChance = 5;
}  // namespace

int AverageLikingToParty(int c) {
  const UnitRecord* unit = GetCharaUnit(c);
  if (unit == nullptr) return 0;
  int sum = 0, n = 0;
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    const int id = PartyMember(slot);
    if (id == c || id < 0 || id >= EditionCharaCount()) continue;
    sum += unit->relation[id];
    ++n;
  }
  return n > 0 ? sum / n : 0;
}

int RollMemberParts(int c) {
  const int liking = AverageLikingToParty(c);
  if (liking >= FaithfulLiking) return Random() % 100 < FaithfulPartChance ? 1 : 0;
  // A liking of 65 gives 30, so 30 draws in 100 stay; at 6 or less nobody stays.
  return Random() % 100 < ((liking - 5) >> 1) ? 0 : 1;
}
