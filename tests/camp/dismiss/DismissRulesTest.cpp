// Sending a companion away: who refuses, how it is paid off, and the
// tavern's willingness measure.

#include <gtest/gtest.h>

#include <cstring>

#include "battle/results/PartyLoyalty.h"
#include "support/PartyItemsFixture.h"
#include "camp/dismiss/DismissRules.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"
#include "world/records/CharaIndexes.h"

namespace {

// Checks the dismissal rules directly on party data, with no screen or task running. The fixture
// seats the hero in slot 0 and a companion owed 500 in slot 1. Each test then sets liking, gold
// and worn items before asking for an outcome or carrying one out. DismissalOutcome only picks the
// result, while CarryOutDismissal changes gold, wages, liking, equipment and the party slot.
constexpr int kCompanionSwordRow = 1;

class DismissRulesTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    Weapons.Rows[kCompanionSwordRow].RowNumber = kCompanionSwordRow;
    Weapons.Rows[kCompanionSwordRow].Class = 3;
    g_PartyRecord.slots[0] = HeroChara;
    g_PartyRecord.slots[1] = kCompanionChara;
    for (int id : {HeroChara, kCompanionChara}) {
      BlankMember(id);
      GetCharaRecord(id)->partyStatus = 1;
    }
    // The gold figures in the tests are measured against this pay: 500 covers it, 499 does not.
    Companion().wages = 500;
  }
  UnitRecord& Companion() { return *GetCharaUnit(kCompanionChara); }
  // The value is stored in one byte, so keep it within 0 to 255.
  void Liking(int v) { Companion().relation[HeroChara] = static_cast<std::uint8_t>(v); }
};

TEST_F(DismissRulesTest, OutcomeByLikingGoldAndBelongings) {
  // Liking is judged before gold: at 170 even 9999 gold does not help. Below that, gold decides,
  // and worn gear matters only when the pay falls short.
  struct Case {
    int liking, gold, outcome;
    bool gear;
  } cases[] = {
      {170, 9999, DismissRefused, false},  // 180 before the 10 lost for asking
      {169, 500, DismissPaid, false},       // 179 before: leaves; gold equal to the pay
      {100, 499, DismissEmptyHanded, false},
      {100, 499, DismissTakesGear, true},
  };
  for (const Case& c : cases) {
    Liking(c.liking);
    g_PartyRecord.gold = c.gold;
    // Writing -1 in the cases without gear stops a weapon from an earlier case changing the
    // outcome.
    Companion().equip[0] = c.gear ? CreateItemInstance(ItemKindWeapon, kCompanionSwordRow, 1, 0) : -1;
    EXPECT_EQ(DismissalOutcome(1), c.outcome) << c.liking << " " << c.gold;
  }
  EXPECT_EQ(DismissalOutcome(4), DismissRefused);  // an empty slot acts on nothing
}

TEST_F(DismissRulesTest, PaidMemberLeavesAndTheGoldIsSpent) {
  Liking(100);
  g_PartyRecord.gold = 500;
  const std::int32_t scrollSerial = CreateItemInstance(ItemKindScroll, 4, 1, 0);
  Companion().slot16[3] = scrollSerial;
  // The outcome is passed in rather than worked out, so the 10 for asking is not part of what this
  // call does.
  CarryOutDismissal(1, DismissPaid);
  EXPECT_EQ(g_PartyRecord.gold, 0);
  EXPECT_EQ(Companion().wages, 0);
  EXPECT_EQ(PartyMember(1), 0xffff);
  // Paying off also has to empty the scroll slot, not just remove the member.
  EXPECT_EQ(Companion().slot16[3], -1);
}

TEST_F(DismissRulesTest, TakingEquipmentLeavesWearingTheBestAndCostsLiking) {
  Liking(175);  // stays above the stripping rule's threshold after the losses
  g_PartyRecord.gold = 0;
  const std::int32_t sword = CreateItemInstance(ItemKindWeapon, kCompanionSwordRow, 1, 0);
  Companion().equip[1] = sword;  // worn in the second slot
  CarryOutDismissal(1, DismissTakesGear);
  EXPECT_EQ(Companion().equip[0], sword);  // put on again as the best weapon
  EXPECT_EQ(Companion().relation[HeroChara], 165);
  // The sword leaves with its wearer, so none stays behind in the party's belongings.
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
  EXPECT_EQ(PartyMember(1), 0xffff);
}

TEST_F(DismissRulesTest, EmptyHandedCostsTwentyAndWillingnessWithTheHerosCharm) {
  Liking(100);
  g_PartyRecord.gold = 0;
  CarryOutDismissal(1, DismissEmptyHanded);
  // 100 less 20, twice the loss for taking the gear.
  EXPECT_EQ(Companion().relation[HeroChara], 80);
  GetCharaUnit(HeroChara)->effective[ValCharm] = 77;
  Companion().effective[ValCharm] = 77;
  // With both charms equal at 77, a liking of 80 lands exactly on the threshold.
  EXPECT_EQ(JoinWillingness(kCompanionChara, 80), JoinThreshold);
  EXPECT_EQ(JoinWillingness(99, 80), 0);
  // The only member: no other to average over.
  g_PartyRecord.slots[1] = 0xffff;
  EXPECT_EQ(AverageLikingToParty(HeroChara), 0);
}

TEST_F(DismissRulesTest, RefusalLines) {
  // A line supplied by the caller is used as it stands; nullptr falls back to a built-in one.
  EXPECT_STREQ(DismissalLine(DismissRefused, "いやだ"), "いやだ");
  EXPECT_STREQ(DismissalLine(DismissPaid, nullptr), "わかった②！⑯！");
  const char* r = DismissalLine(DismissRefused, nullptr);
  ASSERT_NE(r, nullptr);
}

}  // namespace
