/*
 * Compares characters by the rival and group of their units, and shifts relations when someone
 * joins or leaves the party. MatchEquipKind gives a single answer for a pair, while
 * ReactToMemberChange tests group and rival independently.
 */
#include "world/state/MemberReactions.h"

#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int LeaderSlot = 0;
}  // namespace

int MatchEquipKind(int partySlot, int charaId) {
  const UnitRecord* member = GetPartySlotUnit(partySlot);
  const UnitRecord* other = GetCharaUnit(charaId);
  if (member == nullptr || other == nullptr) return 0;
  const int rival = UnitRival(*member);
  const int group = UnitGroup(*member);
  if (rival == 0xffff && group == 0) return 0;
  // Tested ahead of the group, so a rival from the member's own group still counts as a rival.
  if (rival == UnitTemplateNumber(*other)) return MatchRival;
  if (group == UnitGroup(*other)) return MatchGroup;
  return 0;
}

void ReactToMemberChange(int chara, int joining) {
  const UnitRecord* newcomer = GetCharaUnit(chara);
  if (newcomer == nullptr) return;
  const int sign = joining ? 1 : -1;
  const int group = UnitGroup(*newcomer);
  const int kind = UnitTemplateNumber(*newcomer);
  for (int slot = LeaderSlot + 1; slot < PartySlotCount; ++slot) {
    if (!IsPartySlotUsed(slot)) continue;
    const int member = PartyMember(slot);
    if (member == chara) continue;
    const UnitRecord* u = GetCharaUnit(member);
    if (u == nullptr) continue;
    // The feeling changes towards HeroChara, not the newcomer: a group mate joining raises it and
    // leaving lowers it, and for a rival the signs are reversed.
    if (UnitGroup(*u) == group) AddRelation(member, HeroChara, sign * MemberChangeReaction);
    if (UnitRival(*u) == kind) AddRelation(member, HeroChara, -sign * MemberChangeReaction);
  }
}
