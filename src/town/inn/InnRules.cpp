/*
 * Holds the inn's arithmetic and the night's effects on the party, apart from any screen. The
 * shared g_InnVisit carries the discount from one step of a visit to the next and has to be reset
 * when a new visit begins. The haggling functions only answer questions; storing a granted price
 * is left to the caller.
 */
#include "town/inn/InnRules.h"

#include <algorithm>
#include <string>

#include "field/nav/Navigation.h"
#include "world/records/GameHeader.h"
#include "event/letters/AwayLetters.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/records/MoraleRange.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

InnVisit g_InnVisit{};

namespace {

constexpr int kNobleClass = 14;
constexpr int kNobleAbsentSubState = 3;
constexpr int kNobleFirst = 4;
constexpr int kNobleLast = 5;
constexpr int kFirstDiscountLevel = 4;
constexpr int kSecondDiscountLevel = 9;
constexpr int kSecondDiscountMinPrice = 6;
constexpr int kHaggleRollRange = 50;
constexpr int kRestMorale = 5;

bool IsNoble(int id) {
  const CharaRecord* c = GetCharaRecord(id);
  if (c == nullptr) return false;
  return UnitClass(c->unit) == kNobleClass && c->subState != kNobleAbsentSubState;
}

bool FollowsAsCompanion(int id) {
  // Slot 0, the leader, is left out. Those who are not in the party are searched for among the
  // followers, where only entries of kind 0 carry a character id that counts here.
  for (int slot = 1; slot < PartySlotCount; ++slot)
    if (IsPartySlotUsed(slot) && PartyMember(slot) == id) return true;
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    const auto* e = static_cast<const FollowerEntry*>(node->item);
    if (e != nullptr && e->kind == 0 && e->value1 == id) return true;
  }
  return false;
}

}  // namespace

void ResetInnVisit() { g_InnVisit = InnVisit{}; }

std::int64_t InnNightPrice() {
  return g_InnVisit.discountedPrice != 0 ? g_InnVisit.discountedPrice : static_cast<std::int64_t>(InnFee());
}

int NoblePresent() {
  for (int id = kNobleFirst; id <= kNobleLast; ++id)
    if (FollowsAsCompanion(id) && IsNoble(id)) return 1;
  return 0;
}

int HaggleAllowed(int k, std::int64_t gold, std::int64_t price, int leaderLevel) {
  if (gold * 2 > price) return 0;
  if (k == 1) return leaderLevel >= kFirstDiscountLevel ? 1 : 0;
  if (k == 2) return leaderLevel >= kSecondDiscountLevel && price >= kSecondDiscountMinPrice ? 1 : 0;
  return 0;
}

// The division comes first and drops the remainder: 100 becomes 75, and 75 becomes 18 x 3 = 54,
// not 56.
std::int64_t DiscountedPrice(std::int64_t price) { return price / 4 * 3; }

int HaggleSucceeds(int noble, int roll, int charm) {
  if (noble) return 1;
  const int r = roll % kHaggleRollRange;
  // The remainder keeps the roll's sign, so a negative one is shifted into 0-49: a roll of -7
  // counts as 43 and fails against charm 30. Charm of 50 or more always succeeds.
  return (r < 0 ? r + kHaggleRollRange : r) < charm ? 1 : 0;
}

// One step for every 8 units of the night, rounded up: a night of 20 units would give 27 / 8 = 3
// steps.
int InnRestSteps() { return static_cast<int>((UnitsPerDay / 10 * 4 + 7) / 8); }
std::uint32_t InnNightTime() { return UnitsPerDay / 10 * 4; }

void InnRest() {
  const int steps = InnRestSteps();
  for (int s = 0; s < steps; ++s) {
    for (int slot = 0; slot < PartySlotCount; ++slot) {
      UnitRecord* u = GetPartySlotUnit(slot);
      if (u == nullptr) continue;
      const int hp = std::min<int>(u->working[ValHp] + HpRegenAmount(u), u->working[ValMaxHp]);
      const int mp = std::min<int>(u->working[ValMp] + MpRegenAmount(u), u->working[ValMaxMp]);
      // The lower bound of 0 comes before the cast, since a negative sum would wrap to a large
      // unsigned value.
      u->working[ValHp] = static_cast<std::uint16_t>(std::max(hp, 0));
      u->working[ValMp] = static_cast<std::uint16_t>(std::max(mp, 0));
      TickUnitStatus(u);
    }
  }
  AdvanceTime(InnNightTime(), 0);
  UpdateDate();
  const TownRecord* town = CurrentTown();
  if (town != nullptr && town->type == TownTypeMonthAtNight) {
    // Added on top of the night already passed, with the date updated after each advance. The
    // regeneration steps above are not repeated for the month.
    AdvanceTime(static_cast<std::uint32_t>(g_GameHeader.daysPerMonth) * UnitsPerDay, 0);
    UpdateDate();
  }
  CheckAwayMail();
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    UnitRecord* u = GetPartySlotUnit(slot);
    // Only members with status 0 gain morale. The sum is capped as an int before it is narrowed to
    // a byte.
    if (u != nullptr && u->status == 0) u->morale = static_cast<std::uint8_t>(std::min(u->morale + kRestMorale, MoraleMax));
  }
}

std::string PostageText(std::int64_t fee) {
  std::string digits = std::to_string(fee);
  std::string text = digits + "Ｇ";
  // Digits are half as wide as the full-width letters, so the space brings the start to an even
  // width: "120Ｇ" takes 3 + 2 columns and is padded to 6.
  if (digits.size() % 2 == 1) text += " ";
  return text;
}
