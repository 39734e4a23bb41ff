/*
 * Turns the states of characters 2 to 6, the story flags and the leader's level into the stage of
 * an audience, and hands out its rewards. The situation comes first, the case is worked out from
 * it, and the hall's code from both. Setting the first-audience flag along with the rewards is
 * what moves later visits beyond case 1.
 */
#include "town/hall/AudienceRules.h"

#include <cstdio>

#include "event/screens/ItemOverflow.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/ScriptValues.h"
#include "town/frame/FacilityStart.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/records/CharaStates.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int kKing = 2;
constexpr int kQueen = 3;
constexpr int kPrince = 4;
constexpr int kPrincess = 5;
constexpr int kRegent = 6;
constexpr int kHeroLevelEarly = 4;
constexpr int kRewardWeapons[3] = {452, 453, 454};
constexpr int kRewardGold = 100;


int HeroLevel() {
  const UnitRecord* u = GetPartySlotUnit(0);
  return u != nullptr ? UnitLevel(*u) : 0;
}

}  // namespace

int AudienceSituation() {
  if (GetCharaRecord(kKing) == nullptr || GetCharaRecord(kRegent) == nullptr) return 0;
  // Character 3 stands in for character 6 while the latter's state is empty, so the tests on `m`
  // look at whichever of the two applies.
  const int m = CharaState(kRegent) == CharaStateEmpty ? kQueen : kRegent;
  const bool king = CharaStateIs(kKing, 4, 4);
  // These conditions come before the tests for 2 and 3 and override them: with character 2 in
  // sub-state 6 and character 6 in sub-state 5 the result is 1, not 3.
  if ((king && CharaStateIs(m, 4, 4) && CharaStateIs(kPrince, 4, 4) && (CharaStateIs(kRegent, 4, 4) || CharaState(kRegent) == CharaStateEmpty)) ||
      (king && (CharaSubState(m) == 7 || CharaSubState(m) == 8)) || CharaSubState(m) == 5 || CharaSubState(kPrince) == 5 || CharaSubState(kRegent) == 5 ||
      (king && CharaStateIs(kPrince, 2, 2)) || CharaStateIs(kRegent, 2, 2) || (king && CharaStateIs(kPrince, 1, 11)) || CharaStateIs(kRegent, 1, 11))
    return 1;
  if (CharaSubState(kKing) == 7) return 2;
  if (CharaSubState(kKing) == 6 || CharaSubState(kKing) == 2 || CharaState(kKing) == 1 || CharaState(kKing) == 6) return 3;
  if (king) return 1;
  (void)kPrincess;
  return 0;
}

int AudienceCase(int s) {
  // Tested before the situation, so even situations 0 and 2 give case 1 until the first audience
  // has taken place.
  if (TestScenarioFlag(FlagFirstAudience) == 0) return 1;
  const int level = HeroLevel();
  switch (s) {
    case 1:
      // Level 5 and up gives 4 whatever flag 2 says; at level 4 or below the flag chooses between
      // 3 and 2.
      if (level > kHeroLevelEarly) return 4;
      return TestScenarioFlag(FlagChildCame) != 0 ? 3 : 2;
    case 2: return level > kHeroLevelEarly ? 3 : 2;
    case 3: return level > kHeroLevelEarly ? 3 : 2;
    default: return 0;
  }
}

int AudienceHallCode(int code, int s, int c) {
  if (code == FacilityAudienceHallMonthTown) return code;
  if (s == 1 && c == 1) return FacilityAudienceHallFirst;
  if (s == 3 && (c == 1 || c == 2)) return FacilityAudienceHallSecond;
  return FacilityAudienceHallThird;
}

int GiveEventReward(int low, int kind, int number, int sceneType) {
  char text[96] = {};
  if (kind == RewardGold) {
    std::snprintf(text, sizeof text, "%d%s", number, "Ｇを手にいれた。");
    ShowCaptionKey(text, low);
    ChangePartyGold(number);
    return 1;
  }
  const int table = kind == RewardWeapon ? 1 : 0;
  const int instanceKind = InstanceKindOf(number, table);
  if (instanceKind == ItemKindNone) return 1;  // no such row: nothing to hand over
  // Room is asked for before the caption and before an instance is looked up or made, so a refusal
  // returns with nothing announced or added here. Gold has already returned above and needs no
  // room.
  if (ItemOverflow(sceneType, 0) == 0) return 0;
  std::snprintf(text, sizeof text, "%s%s", ItemNameOf(number, table), "を手にいれた。");
  ShowCaptionKey(text, low);
  // The item is unique: its instance goes to the belongings, made when the
  // scenario has none, never twice.
  std::int32_t serial = FindItemByKind(instanceKind, number);
  if (serial >= 0) {
    for (auto s : g_ItemContainers.partyItems.serials)
      if (s == serial) return 1;
  } else {
    serial = NewInstanceOf(instanceKind, number);
  }
  if (serial >= 0) AddPartyItem(serial);
  return 1;
}

int GiveFirstAudienceRewards(int low, int sceneType) {
  if (TestScenarioFlag(FlagFirstAudience) != 0) return 1;
  int given = 1;
  for (int w : kRewardWeapons)
    if (GiveEventReward(low, RewardWeapon, w, sceneType) == 0) {
      // A refusal stops the handing over: if it comes at the second weapon, the first is kept and
      // neither the third nor the gold follows. The flag is set all the same, so the rewards are
      // not offered again.
      given = 0;
      break;
    }
  if (given) GiveEventReward(low, RewardGold, kRewardGold, sceneType);
  SetScenarioFlag(FlagFirstAudience);
  return given;
}
