/*
 * Pins how many random draws a generation step skips, and that rolling the dice depends on the
 * scenario code alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "world/records/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/common/GameRandom.h"

namespace {

TEST(SkipRandom, DrawsTheCodeByteAndTheStepByte) {
  ResetGameHeader();
  ResetRandomDrawCount();
  SkipRandom(0);
  EXPECT_EQ(RandomDrawCount(), 0u);

  g_GameHeader.scenarioCode[1] = 99;
  g_GameHeader.skipPermutation[5] = 18;
  ResetRandomDrawCount();
  SkipRandom(5);
  // 99 draws from code byte 1 plus 18 from the step's own entry.
  EXPECT_EQ(RandomDrawCount(), 117u);

  // Steps 18-22 read the code numbers themselves: step 19 is code byte 1.
  ResetRandomDrawCount();
  SkipRandom(19);
  // Code byte 1 counts twice here, 99 + 99.
  EXPECT_EQ(RandomDrawCount(), 198u);
}

TEST(RollScenarioDice, FillsAPermutationReproducibly) {
  ResetGameHeader();
  const std::uint8_t code[5] = {3, 14, 15, 92, 65};
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  // Eighteen distinct values with lowest 1 and highest 18 can only be 1 to 18, each once.
  std::set<int> values(g_GameHeader.skipPermutation, g_GameHeader.skipPermutation + 18);
  EXPECT_EQ(+values.size(), 18u);
  EXPECT_EQ(*values.begin(), 1);
  EXPECT_EQ(*values.rbegin(), 18);
  EXPECT_LT(+g_GameHeader.battlefieldSkip, 18);

  std::uint8_t first[18];
  std::memcpy(first, g_GameHeader.skipPermutation, 18);
  const int firstSkip = g_GameHeader.battlefieldSkip;
  // This draw moves the generator on, so the second roll must seed it afresh to match.
  const int next = Random();
  RollScenarioDice();
  EXPECT_EQ(std::memcmp(first, g_GameHeader.skipPermutation, 18), 0);
  EXPECT_EQ(+g_GameHeader.battlefieldSkip, firstSkip);
  EXPECT_EQ(Random(), next);
}

}  // namespace
