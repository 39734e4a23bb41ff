// The two dice of a scenario: the skip permutation drawn from the code, and
// a fresh code drawn from the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "world/records/GameHeader.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/ScenarioSlots.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"

namespace {

using Permutation = std::array<std::uint8_t, 18>;

// Copied out by value, so a permutation taken before another roll can still be compared after the
// header is overwritten.
Permutation CurrentPermutation() {
  Permutation p;
  std::memcpy(p.data(), g_GameHeader.skipPermutation, p.size());
  return p;
}

// Only d, the byte at index 3, seeds the dice. The other four are there so that tests can vary
// them and show they change nothing.
void SetCodeBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e) {
  const std::uint8_t code[5] = {a, b, c, d, e};
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
}

// Rolls the dice for several codes, then repeats the draws from the same seed to account for each
// number consumed. The minimum of nineteen is eighteen accepted draws for the permutation and one
// more draw besides.
TEST(ScenarioDice, PermutationHoldsEachSkipOnceAndDrawsNineteenPlusRejections) {
  // The fourth numbers are 0, 78, 99 and 42, which include both ends of what two decimal digits
  // can hold.
  const std::uint8_t codes[][5] = {{0, 0, 0, 0, 0}, {12, 34, 56, 78, 90}, {99, 99, 99, 99, 99}, {7, 0, 0, 42, 1}};
  for (const auto& code : codes) {
    SetCodeBytes(code[0], code[1], code[2], code[3], code[4]);
    ResetRandomDrawCount();
    RollScenarioDice();
    Permutation p = CurrentPermutation();
    // Sorted, a complete permutation must read 1 to 18, so one comparison per place finds
    // duplicates, gaps and values out of range.
    Permutation sorted = p;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 18; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    EXPECT_LT(g_GameHeader.battlefieldSkip, 18);
    // Read before the replay below, which reseeds and draws from the same generator.
    const std::uint64_t consumed = RandomDrawCount();

    // Replay the draws by hand: every rejected draw is consumed.
    SeedRandom(code[3]);
    std::uint64_t draws = 0;
    std::array<bool, 18> used{};
    for (int i = 1; i <= 18; ++i) {
      int k;
      do {
        // Gives 0 to 17; a value already used is drawn again, and that repeat still counts as a
        // draw.
        k = Random() % 18;
        ++draws;
      } while (used[static_cast<std::size_t>(k)]);
      used[static_cast<std::size_t>(k)] = true;
    }
    EXPECT_EQ(consumed, draws + 1);
    EXPECT_GE(draws + 1, 19u);
  }
}

// The second code shares only the 78 with the first and must roll the same. The third differs from
// the first only in having 79 there, so a changed permutation can come from nothing else.
TEST(ScenarioDice, OnlyTheFourthCodeNumberCounts) {
  SetCodeBytes(12, 34, 56, 78, 90);
  RollScenarioDice();
  const Permutation base = CurrentPermutation();
  const std::uint8_t baseSkip = g_GameHeader.battlefieldSkip;
  SetCodeBytes(1, 2, 3, 78, 5);
  RollScenarioDice();
  EXPECT_EQ(CurrentPermutation(), base);
  EXPECT_EQ(g_GameHeader.battlefieldSkip, baseSkip);
  SetCodeBytes(12, 34, 56, 79, 90);
  RollScenarioDice();
  EXPECT_NE(CurrentPermutation(), base);
}

TEST(ScenarioDice, SeedsWorkedOutByHand) {
  struct Case {
    std::uint8_t seed;
    Permutation permutation;
    std::uint8_t battlefieldSkip;
    std::uint64_t draws;
  };
  // For seed 0 the 40 draws are 18 accepted, 21 rejected and the one beyond the permutation; for
  // seed 42 the 53 are 18, 34 and 1.
  const Case cases[] = {
      {0, {18, 15, 1, 10, 16, 13, 14, 4, 11, 12, 8, 7, 9, 6, 17, 2, 3, 5}, 3, 40},
      {42, {12, 16, 10, 15, 2, 7, 5, 9, 17, 4, 14, 13, 6, 1, 3, 11, 8, 18}, 11, 53},
  };
  for (const Case& c : cases) {
    SetCodeBytes(50, 50, 50, c.seed, 50);
    ResetRandomDrawCount();
    RollScenarioDice();
    EXPECT_EQ(CurrentPermutation(), c.permutation) << int(c.seed);
    EXPECT_EQ(g_GameHeader.battlefieldSkip, c.battlefieldSkip);
    EXPECT_EQ(RandomDrawCount(), c.draws);
  }
}

// The clock is a plain function without arguments, so each case passes its time through this
// variable.
ScenarioClockTime g_time{};
ScenarioClockTime ScenarioTestClock() { return g_time; }

TEST(ScenarioCode, DrawnFromTheClock) {
  SetScenarioClock(ScenarioTestClock);
  struct Case {
    ScenarioClockTime time;
    std::array<std::uint8_t, 5> code;
    std::uint64_t draws;  // discarded ones and the five of the code
  };
  // The second number of a time is how many draws are discarded, plus one from second 65536 on:
  // 364 + 1 = 365 for the last second of the day, but just 100 at 12:30, which is second 45000.
  const Case cases[] = {
      {{0, 0}, {38, 19, 38, 37, 55}, 5},
      {{86399, 364}, {10, 17, 29, 58, 70}, 365 + 5},  // the second 65536 of the day discards one more
      {{12 * 3600 + 30 * 60, 100}, {1, 62, 20, 85, 71}, 100 + 5},
  };
  for (const Case& c : cases) {
    g_time = c.time;
    ResetRandomDrawCount();
    MakeRandomScenarioCode();
    EXPECT_EQ(RandomDrawCount(), c.draws);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(g_GameHeader.scenarioCode[i], c.code[static_cast<std::size_t>(i)]);
      // The tens digit comes first: a code byte of 38 is held as 3, 8.
      EXPECT_EQ(CodeDigits[2 * i], c.code[static_cast<std::size_t>(i)] / 10);
      EXPECT_EQ(CodeDigits[2 * i + 1], c.code[static_cast<std::size_t>(i)] % 10);
    }
    // The same second of the same day gives the same code.
    std::uint8_t first[5];
    std::memcpy(first, g_GameHeader.scenarioCode, 5);
    // Without a new seed this call would carry on the sequence and give other numbers.
    MakeRandomScenarioCode();
    EXPECT_EQ(std::memcmp(first, g_GameHeader.scenarioCode, 5), 0);
  }
  SetScenarioClock(nullptr);
}

TEST(ScenarioCode, DigitsMakeTheCodeBytes) {
  EXPECT_EQ(CodeByteOfDigits(0, 7), 7);
  EXPECT_EQ(CodeByteOfDigits(0, 0), 0);
  EXPECT_EQ(CodeByteOfDigits(9, 9), 99);
  // Read in pairs, the digits give 7, 0, 12, 99 and 50; a leading zero simply drops out.
  const std::int16_t digits[10] = {0, 7, 0, 0, 1, 2, 9, 9, 5, 0};
  std::memcpy(CodeDigits, digits, sizeof digits);
  ScenarioSlot& slot = g_ScenarioSlots[2];
  ResetScenarioSlot(2);
  std::strcpy(HeroNameBuffer, "\x83\x41\x83\x8b\x83\x74\x83\x40");
  ChosenDifficulty = 2;
  WizardOptions = 8;
  ASSERT_EQ(WriteScenarioSlot(2), 1);
  const std::uint8_t expected[5] = {7, 0, 12, 99, 50};
  EXPECT_EQ(std::memcmp(slot.scenarioCode, expected, 5), 0);
  EXPECT_EQ(std::memcmp(g_GameHeader.scenarioCode, expected, 5), 0);
  EXPECT_EQ(slot.difficulty, 2);
  EXPECT_EQ(slot.optionBits, 8);
  EXPECT_EQ(slot.heroLevel, 1);
  EXPECT_STREQ(slot.heroName, HeroNameBuffer);

  // A name longer than 18 bytes is cut on a whole character.
  std::memset(HeroNameBuffer, 0, sizeof HeroNameBuffer);
  // One single-byte letter and ten two-byte characters make 21 bytes. Eighteen bytes would split
  // the ninth pair, so 1 + 8 x 2 = 17 are kept.
  std::strcpy(HeroNameBuffer, "A\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41\x83\x41");
  WriteScenarioSlot(2);
  EXPECT_EQ(std::strlen(slot.heroName), 17u);
  // The name buffer and the slot are global, so both are cleared for the tests that follow.
  std::memset(HeroNameBuffer, 0, sizeof HeroNameBuffer);
  ResetScenarioSlot(2);
}

}  // namespace
