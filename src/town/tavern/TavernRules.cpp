/*
 * Holds the arithmetic of a tavern visit: opening, drink prices, the mood of the room, the bill
 * and the time it costs. Lasting state sits in the town record that TavernWord points into, so a
 * write through that pointer changes the scenario data directly. Prices and chances are worked out
 * without changing anything, while NextRowdiness draws random numbers and SettleBill changes the
 * gold and the unpaid count.
 */
#include "town/tavern/TavernRules.h"

#include <algorithm>

#include "world/state/SceneWords.h"
#include "event/runtime/RoleQueries.h"
#include "event/script/ScriptValues.h"
#include "field/nav/Navigation.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"

namespace {

constexpr int kUnpaidForgiven = 3;

TownRecord* TavernTown() {
  const TownRecord* here = CurrentTown();
  if (here == nullptr) return nullptr;
  // Read as an unsigned byte, so a negative level becomes 128 or more and must pass both bounds
  // like any other index.
  const auto index = static_cast<std::size_t>(static_cast<std::uint8_t>(here->level));
  if (index >= g_ScenarioHeader.towns.size() || static_cast<int>(index) >= g_ScenarioHeader.townCount) return nullptr;
  return &g_ScenarioHeader.towns[index];
}


}  // namespace

std::int32_t* TavernWord(int word) {
  TownRecord* t = TavernTown();
  if (t == nullptr || word < 0 || word >= TownFacilityStateWords) return nullptr;
  return &t->facilityState[word];
}

int TavernPartOfDay() { return static_cast<int>(g_GameHeader.clock % UnitsPerDay) / UnitsPerPartOfDay; }

int TavernOpenState() {
  const int part = TavernPartOfDay();
  if (part == 0) return 0;
  const std::int32_t* refusal = TavernWord(TavernWordRefusal);
  if (part == 1 || refusal == nullptr || *refusal != 0) return 2;
  return 1;
}

// Level 0 gives 10, 30 and 100 gold; level 3 makes n 4 and gives 10, 60 and 160.
std::int64_t DrinkPrice(int grade) {
  const TownRecord* here = CurrentTown();
  const std::int64_t n = (here != nullptr ? std::clamp<std::int64_t>(here->level, 0, 255) : 0) + 1;
  std::int64_t price = 0;
  switch (grade) {
    case 1: price = 10; break;
    case 2: price = n * 10 + 20; break;
    case 3: price = n * 20 + 80; break;
    default: return 0;
  }
  if (EventWaitsForOption(CurrentTownIndex())) price *= 2;
  return price;
}

// At rowdiness 0 grade 1 gives 40 percent and grade 2 gives 10; at -2 grade 2 works out at -10 and
// is lifted to 0.
int RowdinessRiseChance(int d, int grade) {
  if (d >= RowdinessMax) return 0;
  switch (grade) {
    case 1: return std::max(10 * d + 40, 0);
    case 2: return std::max(10 * d + 10, 0);
    default: return 0;
  }
}

int RowdinessCalmChance(int d, int grade) {
  if (d <= RowdinessMin) return 0;
  switch (grade) {
    case 2: return std::max(10 - 10 * d, 0);
    case 3: return std::max(30 - 10 * d, 0);
    default: return 0;
  }
}

int NextRowdiness(int d, int grade) {
  d = std::clamp(d, RowdinessMin, RowdinessMax);
  const int rise = RandomChance(RowdinessRiseChance(d, grade)) ? 1 : 0;
  const int calm = RandomChance(RowdinessCalmChance(d, grade)) ? 1 : 0;
  return std::clamp(d + rise - calm, RowdinessMin, RowdinessMax);
}

BillOutcome SettleBill(std::int64_t bill) {
  BillOutcome out;
  bill = std::max<std::int64_t>(bill, 0);
  if (g_PartyRecord.gold < bill) {
    out.paid = false;
    std::int32_t* unpaid = TavernWord(TavernWordUnpaid);
    // Tested before the count goes up: starting from 0, four failures are let off and the fifth
    // brings the bouncer.
    out.bouncer = unpaid != nullptr && *unpaid > kUnpaidForgiven;
    if (unpaid != nullptr && *unpaid < INT32_MAX) ++*unpaid;
  }
  // A party that is short loses what it has: a bill of 50 against 30 gold takes 30.
  ChangePartyGold(-std::min<std::int64_t>(bill, std::max<std::int64_t>(g_PartyRecord.gold, 0)));
  return out;
}

std::uint32_t DrinkingTime(int servings, int townType) {
  const std::uint32_t tenth = UnitsPerDay / 10;
  // In this town type the servings do not matter: a quarter of a month and a tenth of a day pass.
  if (townType == TownTypeMonthAtNight)
    return UnitsPerDay * g_GameHeader.daysPerMonth / 4 + tenth;
  return tenth * static_cast<std::uint32_t>(std::max(servings, 0));
}
