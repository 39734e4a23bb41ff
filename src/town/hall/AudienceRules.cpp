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

int State(int c) {
  const CharaRecord* r = GetCharaRecord(c);
  return r != nullptr ? r->state : -1;
}
int Sub(int c) {
  const CharaRecord* r = GetCharaRecord(c);
  return r != nullptr ? r->subState : -1;
}
bool Is(int c, int state, int sub) { return State(c) == state && Sub(c) == sub; }

int HeroLevel() {
  const UnitRecord* u = GetPartySlotUnit(0);
  return u != nullptr ? UnitLevel(*u) : 0;
}

}  // namespace

int AudienceSituation() {
  if (GetCharaRecord(kKing) == nullptr || GetCharaRecord(kRegent) == nullptr) return 0;
  const int m = State(kRegent) == CharaStateEmpty ? kQueen : kRegent;
  const bool king = Is(kKing, 4, 4);
  if ((king && Is(m, 4, 4) && Is(kPrince, 4, 4) && (Is(kRegent, 4, 4) || State(kRegent) == CharaStateEmpty)) ||
      (king && (Sub(m) == 7 || Sub(m) == 8)) || Sub(m) == 5 || Sub(kPrince) == 5 || Sub(kRegent) == 5 ||
      (king && Is(kPrince, 2, 2)) || Is(kRegent, 2, 2) || (king && Is(kPrince, 1, 11)) || Is(kRegent, 1, 11))
    return 1;
  if (Sub(kKing) == 7) return 2;
  if (Sub(kKing) == 6 || Sub(kKing) == 2 || State(kKing) == 1 || State(kKing) == 6) return 3;
  if (king) return 1;
  (void)kPrincess;
  return 0;
}

int AudienceCase(int s) {
  if (TestScenarioFlag(FlagFirstAudience) == 0) return 1;
  const int level = HeroLevel();
  switch (s) {
    case 1:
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
      given = 0;
      break;
    }
  if (given) GiveEventReward(low, RewardGold, kRewardGold, sceneType);
  SetScenarioFlag(FlagFirstAudience);
  return given;
}
