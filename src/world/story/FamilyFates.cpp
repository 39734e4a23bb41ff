/*
 * Tells from the cast's state pairs which royal family members count as dead, holding the heirs to
 * a stricter test that also needs their own portrait.
 */
#include "world/story/FamilyFates.h"

#include "world/records/SubStates.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

int HeirShowsOwnFace(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr || (id != 4 && id != 5)) return 0;
  return UnitPortrait(c->unit) == (id == 4 ? ElderOwnFace : YoungerOwnFace) ? 1 : 0;
}

int FamilyMemberDied(int id) {
  if (id == 4 || id == 5)
    return HeirShowsOwnFace(id) && (CharaStateIs(id, CharaAway, SubSentAway) || CharaStateIs(id, CharaAway, SubOnJourney)) ? 1 : 0;
  // Heirs returned above, so only 2, 3 and 6 pass.
  if (id < 2 || id > 6) return 0;
  return CharaStateIs(id, CharaAway, SubAway) || CharaStateIs(id, CharaAway, SubCaptive) ||
                 CharaStateIs(id, CharaFated, SubGone)
             ? 1
             : 0;
}
