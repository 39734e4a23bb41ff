// The inn's rules: haggling limits, the discount, the rest, the postage text.

#include <gtest/gtest.h>

#include "town/inn/InnRules.h"

namespace {

TEST(InnRules, HaggleLimits) {
  const struct {
    int k;
    std::int64_t gold, price;
    int level;
    int allowed;
  } cases[] = {
      {1, 50, 100, 4, 1},   // gold exactly half the price
      {1, 51, 100, 4, 0},   // gold above half: simply turned away
      {1, 10, 100, 3, 0},   // leader too young for the first discount
      {2, 10, 100, 8, 0},   // nor for the second
      {2, 10, 100, 9, 1},
      {2, 2, 5, 20, 0},     // the second needs a price of at least 6
      {2, 3, 6, 20, 1},
      {3, 0, 100, 99, 0},   // no third discount
  };
  for (const auto& c : cases)
    EXPECT_EQ(HaggleAllowed(c.k, c.gold, c.price, c.level), c.allowed) << c.k << " " << c.gold << " " << c.level;
}

TEST(InnRules, DiscountAndSuccess) {
  EXPECT_EQ(DiscountedPrice(100), 75);
  EXPECT_EQ(DiscountedPrice(15), 9);  // integer division first
  EXPECT_EQ(DiscountedPrice(3), 0);
  EXPECT_EQ(HaggleSucceeds(1, 49, 0), 1);
  EXPECT_EQ(HaggleSucceeds(0, 49, 49), 0);
  EXPECT_EQ(HaggleSucceeds(0, 99, 50), 1);
  EXPECT_EQ(HaggleSucceeds(0, -1, 49), 0);  // a negative roll never reads as a low one
}

TEST(InnRules, RestAndPostage) {
  EXPECT_EQ(InnRestSteps(), 40);
  EXPECT_EQ(InnNightTime(), 320u);
  EXPECT_EQ(PostageText(30), "30Ｇ");
  EXPECT_EQ(PostageText(120), "120Ｇ ");
  EXPECT_EQ(PostageText(0), "0Ｇ ");
}

TEST(InnRules, VisitStateResets) {
  g_InnVisit = {75, 1, 1, 1};
  ResetInnVisit();
  EXPECT_EQ(g_InnVisit.discountedPrice, 0);
  EXPECT_EQ(g_InnVisit.haggleCount, 0);
  EXPECT_EQ(g_InnVisit.slept, 0);
}

}  // namespace
