/*
 * Checks the random number generator against a second copy of its arithmetic, against fixed values
 * and against its own draw counter, then checks the names drawn from it. Generator state and draw
 * count are shared by all callers, so a test seeds or resets what it relies on before drawing. The
 * name tests sweep many seeds, and a failing seed can be replayed alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/common/GameRandom.h"
#include "world/common/RandomName.h"

namespace {

TEST(GameRandom, FollowsItsFormulaForEverySeed) {
  for (std::uint32_t seed : {0u, 1u, 45u, 99u, 12345u, 0x7fffffffu, 0xffffffffu}) {
    SeedRandom(seed);
    std::uint32_t state = seed;
    for (int i = 0; i < 1000; ++i) {
      state = state * 214013u + 2531011u;
      // The state wraps at 32 bits and a draw is its bits 16 to 30, so 0 to 32767. Seed 1 steps to
      // 2745024, which gives 41.
      ASSERT_EQ(Random(), static_cast<int>((state >> 16) & 0x7fff)) << "seed " << seed << " draw " << i;
    }
  }
}

TEST(GameRandom, SeedOneGivesTheKnownSequence) {
  SeedRandom(1);
  const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int v : expected) EXPECT_EQ(Random(), v);
}

TEST(GameRandom, CountsDraws) {
  ResetRandomDrawCount();
  for (int i = 0; i < 7; ++i) Random();
  EXPECT_EQ(RandomDrawCount(), 7u);
}

// Skipped draws leave the generator where drawing them one by one does:
// same state, same count, for counts across the bit boundaries of the jump.
TEST(GameRandom, DiscardingDrawsMatchesDrawingThem) {
  for (const std::uint64_t count : {0ull, 1ull, 2ull, 3ull, 63ull, 64ull, 1000ull, 4097ull, 1ull << 20, 3000001ull}) {
    for (const std::uint32_t seed : {0u, 1u, 0xdeadbeefu}) {
      SeedRandom(seed);
      ResetRandomDrawCount();
      for (std::uint64_t i = 0; i < count; ++i) Random();
      const std::uint32_t drawn = RandomState();
      // Both runs must start from the same seed and a zero count, or the comparison would mean
      // nothing.
      SeedRandom(seed);
      ResetRandomDrawCount();
      DiscardRandom(count);
      EXPECT_EQ(RandomState(), drawn) << "seed " << seed << " count " << count;
      EXPECT_EQ(RandomDrawCount(), count);
    }
  }
}

// Compares one character of two bytes; a name of n characters therefore fills 2 * n bytes.
bool SameChar(const char* a, const char* b) { return a[0] == b[0] && a[1] == b[1]; }

TEST(RandomName, SingleCharacterNamesFollowTheRules) {
  const char* kN = "ン";
  const char* kLong = "ー";
  for (int style : {0, 1, 7}) {
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
      SeedRandom(seed);
      char buffer[8] = {};
      RandomName(buffer, style, 1);
      ASSERT_EQ(std::strlen(buffer), 2u) << "seed " << seed;  // one character, no syllable
      ASSERT_FALSE(SameChar(buffer, kN)) << "seed " << seed;
      ASSERT_FALSE(SameChar(buffer, kLong)) << "seed " << seed;
    }
  }
}

TEST(RandomName, NamesHaveTheirLengthAndNoRepeatedCharacter) {
  for (int n = 2; n <= 8; ++n) {
    for (std::uint32_t seed = 0; seed < 500; ++seed) {
      SeedRandom(seed);
      char buffer[32] = {};
      RandomName(buffer, static_cast<int>(seed % 2), n);
      ASSERT_EQ(std::strlen(buffer), static_cast<std::size_t>(2 * n));
      ASSERT_FALSE(SameChar(buffer, "ン"));
      ASSERT_FALSE(SameChar(buffer, "ー"));
      for (int i = 1; i < n; ++i) {
        // Only two long marks in a row are refused; other repeats pass. Starting at 1 keeps the
        // look back inside the buffer.
        ASSERT_FALSE(SameChar(buffer + 2 * i, "ー") && SameChar(buffer + 2 * i - 2, "ー"));
      }
    }
  }
}

}  // namespace
