// The magic house's treatments: prices, verdict order, the MP restored.

#include <gtest/gtest.h>

#include "world/state/SceneWords.h"
#include "support/QuestRoleSeam.h"
#include "town/magichouse/MagicHouseRules.h"
#include "world/records/CharaRecord.h"
#include "world/records/ScenarioHeader.h"

namespace {

// Checks the magic house's treatment rules as pure calls, without opening its screen. Verdicts are
// computed from a zeroed unit given just a status word and its MP, plus a kind, the gold and a
// price. Restored MP needs two numbers, while prices read the current town from global state, so
// that test sets up a one-town scenario first and puts it back afterwards.
UnitRecord UnitWith(int status, int mp, int maxMp) {
  UnitRecord u{};
  u.status = static_cast<std::uint16_t>(status);
  u.working[ValMp] = static_cast<std::uint16_t>(mp);
  u.working[ValMaxMp] = static_cast<std::uint16_t>(maxMp);
  return u;
}

// The rows fix the order of the checks: a curse wins even with no gold and empty MP, and a healthy
// unit is NotNeeded before its trouble is matched to the kind. Gold comes last, and exactly the
// price is enough: 2 gold at price 2 gives Treat, 1 gives NoMoney.
TEST(MagicHouseRules, VerdictOrder) {
  const struct {
    const char* what;
    int status, mp, kind;
    std::int64_t gold;
    TreatVerdict verdict;
  } cases[] = {
      {"cursed before all", 128 | 2, 0, TreatPoison, 0, TreatVerdict::Cursed},
      {"healthy, full MP: kind 1", 0, 10, TreatPoison, 100, TreatVerdict::NotNeeded},
      {"healthy, full MP: kind 2", 0, 10, TreatWake, 100, TreatVerdict::NotNeeded},
      {"healthy, full MP: kind 3", 0, 10, TreatMp, 100, TreatVerdict::NotNeeded},
      {"only drunk: not poison's trouble", 8, 10, TreatPoison, 100, TreatVerdict::CannotTreat},
      {"only drunk: wake treats it", 8, 10, TreatWake, 100, TreatVerdict::Treat},
      {"poisoned but full MP: kind 3", 2, 10, TreatMp, 100, TreatVerdict::CannotTreat},
      {"low MP, no gold", 0, 3, TreatMp, 1, TreatVerdict::NoMoney},
      {"paralysed", 32, 10, TreatPoison, 2, TreatVerdict::Treat},
  };
  for (const auto& c : cases) EXPECT_EQ(Verdict(UnitWith(c.status, c.mp, 10), c.kind, c.gold, 2), c.verdict) << c.what;
  EXPECT_STREQ(VerdictText(TreatVerdict::CannotTreat), "では治療出来ないよ。");
  EXPECT_STREQ(TreatmentName(TreatPoison), "解毒");
}

TEST(MagicHouseRules, MpRestoredByTownLevel) {
  EXPECT_EQ(RestoredMp(50, 0), 26);
  // The figures fit 52 percent of the maximum plus 2 per level: 99 * 52 / 100 = 51.48 gives 51,
  // and 50 at level 9 gives 70 percent, 35.
  EXPECT_EQ(RestoredMp(99, 0), 51);  // rounded down
  EXPECT_EQ(RestoredMp(50, 9), 35);
}

TEST(MagicHouseRules, PricesByLevelAndQuest) {
  const std::int32_t savedLocation = LocationKind;
  g_ScenarioHeader = ScenarioHeader{};
  g_ScenarioHeader.towns.resize(1);
  g_ScenarioHeader.townCount = 1;
  LocationKind = LocationTown;
  g_SceneBlock.worldPlaceIndex = 0;
  quest_role_seam::Clear();
  EXPECT_EQ(TreatmentPrice(TreatPoison), 2);
  EXPECT_EQ(TreatmentPrice(TreatWake), 3);
  EXPECT_EQ(TreatmentPrice(TreatMp), 5);
  // The mask holds the town's index plus one as a bit, so town 0 is bit 1.
  quest_role_seam::Role(RoleOptionsWaiting, 1 << (0 + 1));  // a quest waits on the town
  EXPECT_EQ(TreatmentPrice(TreatMp), 10);
  quest_role_seam::Clear();
  g_ScenarioHeader = ScenarioHeader{};
  LocationKind = savedLocation;
}

}  // namespace
