// The cost of a use outside battle: a user who cannot pay is refused and
// nothing is taken; HP and MP never go below 0.

#include <gtest/gtest.h>

#include <cstring>

#include "camp/use/UseCost.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"

namespace {

constexpr int kPayingChara = 6;
constexpr int kCostItemRow = 9;

TEST(UseCost, ExactCostsPayAndShortOnesAreRefusedWhole) {
  const PartyRecord saved = g_PartyRecord;
  const bool owns = g_CharaTable.records == nullptr;
  if (owns) {
    ASSERT_TRUE(AllocCharaTable());
  }
  AllocItemTable(&Items, 20);
  for (auto& s : g_PartyRecord.slots) s = 0xffff;
  g_PartyRecord.slots[0] = kPayingChara;
  UnitRecord& u = *GetCharaUnit(kPayingChara);
  std::memset(&u, 0, sizeof u);
  struct Case {
    int costKind, cost, hp, mp, paid, hpAfter, mpAfter;
  } cases[] = {
      {1, 12, 50, 12, 1, 50, 0},   // exactly the MP
      {1, 12, 50, 11, 0, 50, 11},  // one fewer: refused, nothing taken
      {2, 50, 50, 0, 1, 0, 0},     // an HP cost can take the last HP
      {2, 51, 50, 0, 0, 50, 0},
      {0, 99, 5, 5, 1, 5, 5},      // no cost kind
  };
  for (const Case& c : cases) {
    Items.Rows[kCostItemRow].CostKind = static_cast<std::uint8_t>(c.costKind);
    Items.Rows[kCostItemRow].CostAmount = static_cast<std::uint8_t>(c.cost);
    u.working[ValHp] = static_cast<std::uint16_t>(c.hp);
    u.working[ValMp] = static_cast<std::uint16_t>(c.mp);
    const UseRecord use{kCostItemRow, UseSourceSpell, kCostItemRow};
    EXPECT_EQ(PayUseCost(0, use), c.paid) << c.costKind << " " << c.cost;
    EXPECT_EQ(u.working[ValHp], c.hpAfter);
    EXPECT_EQ(u.working[ValMp], c.mpAfter);
  }
  const UseRecord use{kCostItemRow, UseSourceSpell, kCostItemRow};
  EXPECT_EQ(PayUseCost(3, use), 0);  // an empty party slot
  FreeItemTable(&Items);
  g_PartyRecord = saved;
  if (owns) FreeCharaTable();
}

}  // namespace
