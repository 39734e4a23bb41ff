#pragma once
// The inn's rules outside its screens: the visit's state, haggling over the
// night's price, the night's rest and the letter desk's postage prompt.

#include <cstdint>
#include <string>

// The visit state, cleared when the inn opens.
struct InnVisit {
  std::int32_t discountedPrice;  // 0 none
  std::int32_t haggleCount;      // discounts granted, 0-2
  std::int32_t slept;            // the party slept during this visit
  std::int32_t fortune;          // set by the fortune teller
};
static_assert(sizeof(InnVisit) == 16);
extern InnVisit g_InnVisit;
void ResetInnVisit();

inline constexpr int InnMaxDiscounts = 2;
inline constexpr int InnStorageCapacity = 250;

// The night's price this visit: the discount when one was granted, else the fee.
std::int64_t InnNightPrice();

// Character 4 or 5 of class 14, travelling with the party or a member after
// the leader, and not in sub-state 3.
int NoblePresent();
// Discount k (1 or 2) may be asked for: gold at most half the price, the
// leader's level at least 4 (first) or at least 9 with a price of 6 or more
// (second).
int HaggleAllowed(int k, std::int64_t gold, std::int64_t price, int leaderLevel);
// The price after a discount: price / 4 x 3.
std::int64_t DiscountedPrice(std::int64_t price);
// Success of one attempt: always with a noble present, else roll % 50 below
// the haggler's charm.
int HaggleSucceeds(int noble, int roll, int charm);

// The rest's regeneration steps and the time a night takes.
int InnRestSteps();
std::uint32_t InnNightTime();
// The night's rest: regeneration and status counters, the clock (a whole
// month more in a town of type 5), letters from away, morale.
void InnRest();

// The postage prompt's start: the fee, "Ｇ", and a space when the fee has an
// odd number of digits.
std::string PostageText(std::int64_t fee);
