// Unhappy companions leave the party after a move: one departure a step.

#include "battle/results/PartyLoyalty.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/MapUnits.h"
#include "field/main/FieldAutoSave.h"
#include "field/messages/FieldMessages.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/MemberReactions.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {
constexpr int kLowAverageLiking = 50;
constexpr int kLowRelation = 10;
constexpr int kInviteRelation = 100;
constexpr int kMinPartyForLiking = 3;

// A character without a unit counts as type 0.
int TypeOf(int id) {
  const UnitRecord* u = GetCharaUnit(id);
  return u != nullptr ? TplByte(*u, tpl::Class) : 0;
}

// A leaver of type 0 or 2 can take along type 1 or 3; other leavers can take along anyone but type
// 3. A leaver of type 1 may thus ask types 0, 1 and 2.
bool Fits(int leaverType, int candidateType) {
  if (leaverType == 0 || leaverType == 2) return candidateType == 1 || candidateType == 3;
  return candidateType != 3;
}

void GoHome(int id) {
  SendMemberHome(id);
  // The others' feelings go by the leaver's group and kind, which going home
  // leaves as they were.
  ReactToMemberChange(id, 0);
}
}  // namespace

int CompanionLeaveCheck() {
  for (int s = 0; s < PartySlotCount; ++s) {
    const int id = PartyMember(s);
    if (id == NoPartySlot || id == 0) continue;
    int reason = -1;
    bool leaves = false;
    // The average counts only from three members up. When it does not decide, one relation of 10
    // or less is enough, and that member is then named as the reason.
    if (PartyCount() >= kMinPartyForLiking && AverageLikingToParty(id) <= kLowAverageLiking) {
      leaves = true;
    } else {
      for (int o = 0; o < PartySlotCount && !leaves; ++o) {
        const int other = PartyMember(o);
        if (o == s || other == NoPartySlot) continue;
        if (GetRelation(id, other) <= kLowRelation) {
          leaves = true;
          reason = other;
        }
      }
    }
    if (!leaves) continue;

    int candidate = -1;
    // The strict comparison gives a tie to the earlier slot and leaves out relations of 0 or less.
    if (TalksOf(s) == 1) {
      int best = 0;
      for (int o = 0; o < PartySlotCount; ++o) {
        const int other = PartyMember(o);
        if (o == s || other == NoPartySlot || other == 0 || TalksOf(o) != 1) continue;
        if (!Fits(TypeOf(id), TypeOf(other))) continue;
        const int r = GetRelation(id, other);
        if (r > best) {
          best = r;
          candidate = other;
        }
      }
    }
    ResetKeys();
    WaitFrames(1);
    if (reason >= 0)
      AnnounceLeavingBecause(s, GetCharaDisplayName(reason));
    else
      AnnounceLeaving(s);
    bool follows = false;
    if (candidate >= 0) {
      const int r = GetRelation(id, candidate);
      // The points above 100 are the percent chance of an invitation: 130 gives 30 in 100, and 100
      // or less gives none.
      if (r > kInviteRelation && Random() % 100 < r - kInviteRelation) {
        AnnounceInvite(s, GetCharaDisplayName(candidate));
        const int cslot = FindPartySlot(candidate);
        // The invited member follows only when it likes the leaver more than it likes character 0;
        // a tie means it stays.
        follows = GetRelation(candidate, id) > GetRelation(candidate, 0);
        if (follows)
          AnnounceAgree(cslot);
        else
          AnnounceRefuse(cslot);
      }
    }
    // Members go home after the announcements, which still address them by party slot.
    GoHome(id);
    if (follows) GoHome(candidate);
    FieldAutoSave();
    // Returning here keeps the loop from running on over a party that has just changed.
    return 1;
  }
  return 0;
}
