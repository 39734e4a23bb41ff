/*
 * Decides how a companion answers being sent away, applies the result to party, gold and
 * equipment, and rates willingness to join. DismissalOutcome changes nothing itself; its result
 * goes to DismissalLine for the words and to CarryOutDismissal for the effects.
 */
#include "camp/dismiss/DismissRules.h"

#include "camp/equip/EquipOps.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaIndexes.h"
#include "world/records/CharaRecord.h"
#include "world/state/MemberReactions.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int JoinBonus = 20;
const char* const kRefusals[3] = {"①、いや④！", "⑪、①はいやだ②！", "①と一緒じゃいや⑮？"};
}  // namespace

int DismissalOutcome(int partySlot) {
  const int c = PartyMember(partySlot);
  const UnitRecord* u = GetPartyUnit(partySlot);
  if (u == nullptr) return DismissRefused;
  // Liking is tested before gold, so a fond member refuses even when its pay could be met. Gold
  // equal to the wages is enough.
  if (GetRelation(c, HeroChara) >= DismissRefusalLiking) return DismissRefused;
  if (g_PartyRecord.gold >= u->wages) return DismissPaid;
  return CanOutfitMember(partySlot) ? DismissTakesGear : DismissEmptyHanded;
}

void CarryOutDismissal(int partySlot, int outcome) {
  // Taken before PartyRemove, because the steps after it still need the character once the slot is
  // given up.
  const int c = PartyMember(partySlot);
  UnitRecord* u = GetPartyUnit(partySlot);
  if (u == nullptr) return;
  // Comes before AutoEquip, so the member picks its gear from the belongings with its own pieces
  // among them.
  UnequipAll(partySlot, 0);
  switch (outcome) {
    case DismissPaid: g_PartyRecord.gold -= u->wages; break;
    case DismissTakesGear:
      AutoEquip(partySlot);
      AddRelation(c, HeroChara, LikingLostForGear);
      break;
    case DismissEmptyHanded: AddRelation(c, HeroChara, LikingLostEmptyHanded); break;
    default: break;
  }
  PartyRemove(partySlot);
  ReactToMemberChange(c, 0);
  StampCharaAndHome(c);
  StripCharaItems(c, outcome == DismissPaid || outcome == DismissTakesGear ? 1 : 0);
  u->wages = 0;
}

int JoinWillingness(int chara, int liking) {
  const UnitRecord* hero = GetCharaUnit(HeroChara);
  const UnitRecord* u = GetCharaUnit(chara);
  if (hero == nullptr || u == nullptr) return 0;
  // Hero charm 60, liking 90 and character charm 70 give 60 + 90 - 70 + 20 = 100, just reaching
  // JoinThreshold.
  return hero->effective[ValCharm] + liking - u->effective[ValCharm] + JoinBonus;
}

const char* DismissalLine(int outcome, const char* refusal) {
  switch (outcome) {
    case DismissRefused: return refusal != nullptr ? refusal : kRefusals[Random() % 3];
    case DismissPaid: return "わかった②！⑯！";
    case DismissTakesGear: return "わかった②。⑫、報酬は貰えない⑭？代わりに装備を貰っていく②！";
    default: return "わかった②。⑪、報酬は何もない⑭？！";
  }
}
