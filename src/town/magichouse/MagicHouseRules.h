#pragma once
// The magic house's treatments outside its screens: the price, the verdict
// for a member and the treatment itself.

#include <cstdint>

struct UnitRecord;

// Treatment kinds.
inline constexpr int TreatPoison = 1;  // statuses 2 and 32
inline constexpr int TreatWake = 2;    // statuses 64, 16 and 8
inline constexpr int TreatMp = 3;      // restores MP

enum class TreatVerdict { Cursed, NotNeeded, CannotTreat, NoMoney, Treat };

const char* TreatmentName(int kind);
const char* TreatmentOffer(int kind);
const char* VerdictText(TreatVerdict verdict);
// The treatment's price in Ｇ (TownPriceFactor).
std::int64_t TreatmentPrice(int kind);
// The statuses a treatment clears (0 for MP).
int TreatedStatuses(int kind);
// The verdict, first match in the order cursed, nothing to treat, not this
// treatment's trouble, too little gold, treat.
TreatVerdict Verdict(const UnitRecord& unit, int kind, std::int64_t gold, std::int64_t price);
// MP restored by kind 3 in a town of that level: max MP x (level + 26) / 50.
int RestoredMp(int maxMp, int townLevel);
// Treats the member (statuses cleared unless a quest page holds it; MP
// restored, capped) and takes the price.
void ApplyTreatment(int partySlot, int kind, std::int64_t price, int townLevel);
