/*
 * Decides whether a magic house treatment can be given to a party member, words the keeper's reply
 * and carries the treatment out. Verdict judges a unit without changing anything; ApplyTreatment
 * makes the change and takes the gold without judging again, so a caller must have received Treat
 * first. Both read the mask from TreatedStatuses, which keeps the statuses that are judged and
 * those that are cleared in step.
 */
#include "town/magichouse/MagicHouseRules.h"

#include <algorithm>

#include "event/script/ScriptValues.h"
#include "event/runtime/RoleQueries.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/records/UnitStatus.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

namespace {
constexpr int kMpLevelBase = 26;
constexpr int kMpDivisor = 50;
}  // namespace

const char* TreatmentName(int kind) {
  switch (kind) {
    case TreatPoison: return "解毒";
    case TreatWake: return "覚醒";
    case TreatMp: return "回復";
    default: return "";
  }
}

const char* TreatmentOffer(int kind) {
  switch (kind) {
    case TreatPoison: return "Ｇで病毒と麻痺を治療してあげよう。\r\n誰を治療するかい？";
    case TreatWake: return "Ｇで睡眠と恐慌と泥酔を治療してあげよう。\r\n誰を治療するかい？";
    case TreatMp: return "ＧでＭＰを回復してあげよう。\r\n誰を治療するかい？";
    default: return "";
  }
}

const char* VerdictText(TreatVerdict verdict) {
  switch (verdict) {
    case TreatVerdict::Cursed: return "呪いがかかっているようだな。\r\nダーナの神殿に行くといい。";
    case TreatVerdict::NotNeeded: return "の必要はないようだな。";
    case TreatVerdict::CannotTreat: return "では治療出来ないよ。";
    case TreatVerdict::NoMoney: return "治療代が足りないみたいだな。";
    default: return "治療中だよ。";
  }
}

std::int64_t TreatmentPrice(int kind) { return TownPriceFactor(kind); }

int TreatedStatuses(int kind) {
  switch (kind) {
    case TreatPoison: return 2 | 32;
    case TreatWake: return 64 | 16 | 8;
    default: return 0;
  }
}

TreatVerdict Verdict(const UnitRecord& unit, int kind, std::int64_t gold, std::int64_t price) {
  const int status = unit.status;
  const bool mpFull = unit.working[ValMp] >= unit.working[ValMaxMp];
  if ((status & StatusBound) != 0) return TreatVerdict::Cursed;
  if (status == 0 && mpFull) return TreatVerdict::NotNeeded;
  // A status outside this kind's mask ends here: status 16 with TreatPoison gives 16 & 34 = 0, so
  // CannotTreat.
  if (kind == TreatMp ? mpFull : (status & TreatedStatuses(kind)) == 0) return TreatVerdict::CannotTreat;
  if (gold < price) return TreatVerdict::NoMoney;
  return TreatVerdict::Treat;
}

// Multiplies before dividing so the fraction survives: 100 max MP at level 4 gives 100 x 30 / 50 =
// 60. From level 24 it reaches the full maximum, so the caller has to cap the sum.
int RestoredMp(int maxMp, int townLevel) { return maxMp * (townLevel + kMpLevelBase) / kMpDivisor; }

void ApplyTreatment(int partySlot, int kind, std::int64_t price, int townLevel) {
  UnitRecord* u = GetPartySlotUnit(partySlot);
  if (u == nullptr) return;
  if (kind == TreatMp) {
    const int mp = std::min<int>(u->working[ValMp] + RestoredMp(u->working[ValMaxMp], townLevel), u->working[ValMaxMp]);
    u->working[ValMp] = static_cast<std::uint16_t>(mp);
  } else if (!IsCharaInEventListA(PartyMember(partySlot))) {
    // Hands over one status bit at a time.
    for (int bit = 1; bit <= StatusBound; bit <<= 1)
      if ((TreatedStatuses(kind) & bit) != 0) ClearUnitStatus(u, bit);
  }
  ChangePartyGold(-price);
}
