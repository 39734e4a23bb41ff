/*
 * Fills rows of the working encounter table by hand, selects one and checks what
 * PickEncounterMonster draws from it. Difficulty decides how many columns take part, while event
 * bits and the part of the day can rule out a monster according to its kind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/records/GameHeader.h"
#include "world/state/Encounters.h"
#include "world/tables/GameTables.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"

namespace {

class EncounterPick : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ten groups of 23 levels make 230 rows, so group 10 lies just past the end.
    AllocEncounterTable(&WorkingEncounterTable, 230);
    ASSERT_TRUE(AllocEventBits());
  }
  void TearDown() override {
    FreeEncounterTable(&WorkingEncounterTable);
    SetScenarioDifficulty(1);
  }
  // Fills the five columns of row 23 g + l - 1 with templates 100 + c.
  void FillRow(int group, int level, int kind) {
    auto* row = const_cast<std::uint8_t*>(
        reinterpret_cast<const std::uint8_t*>(GetEncounterRow(&WorkingEncounterTable, 23 * group + level - 1)));
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_NE(row, nullptr);
    for (int c = 0; c < 5; ++c) {
      row[2 + 3 * c] = static_cast<std::uint8_t>(100 + c);
      row[3 + 3 * c] = 0;
      row[4 + 3 * c] = static_cast<std::uint8_t>(kind);
    }
  }
};

TEST_F(EncounterPick, DifficultyLimitsTheColumns) {
  FillRow(2, 5, 1);
  SelectEncounterRow(2, 5);
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SetScenarioDifficulty(difficulty);
    bool seen[5] = {};
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
      SeedRandom(seed);
      std::uint16_t monster = 0;
      std::uint8_t kind = 0;
      ASSERT_TRUE(PickEncounterMonster(&monster, &kind));
      // The index holds because the row contains only templates 100 to 104.
      seen[monster - 100] = true;
    }
    for (int c = 0; c < 5; ++c) EXPECT_EQ(seen[c], c < difficulty + 2) << "difficulty " << difficulty << " column " << c;
  }
}

TEST_F(EncounterPick, GoneUniquesAndDaytimeRowsGiveNothing) {
  SetScenarioDifficulty(3);
  FillRow(0, 1, 3);
  for (int c = 0; c < 5; ++c) SetEventBit(static_cast<std::uint16_t>(100 + c));
  SelectEncounterRow(0, 1);
  std::uint16_t monster = 0;
  std::uint8_t kind = 0;
  ResetRandomDrawCount();
  EXPECT_FALSE(PickEncounterMonster(&monster, &kind));
  // With all five columns barred, the pick gives up after 25 draws instead of looping on.
  EXPECT_EQ(RandomDrawCount(), 25u);

  // The event bits are still set but do not bar kind 2, which fails in part 1 of the day and
  // succeeds in part 2.
  FillRow(0, 1, 2);
  g_GameHeader.partOfDay = 1;
  EXPECT_FALSE(PickEncounterMonster(&monster, &kind));
  g_GameHeader.partOfDay = 2;
  EXPECT_TRUE(PickEncounterMonster(&monster, &kind));

  SelectEncounterRow(10, 1);  // no such group
  EXPECT_FALSE(PickEncounterMonster(&monster, &kind));
}

}  // namespace
