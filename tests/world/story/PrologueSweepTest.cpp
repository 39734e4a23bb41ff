// Prologues of whole scenarios made from the sample tables: every kind
// occurs over a sweep of codes, each stored text is whole and fits.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "SampleData.h"
#include "StoryCast.h"
#include "edition/Edition.h"
#include "support/SampleTargetIn.h"
#include "world/ScenarioFixture.h"
#include "world/story/Prologue.h"

namespace {

class PrologueSweep : public ScenarioFixture {
 protected:
  // The sample tables have to be in the folder before the base fixture sets itself up. If writing
  // them fails, the assertion returns early and the base setup is not run.
  void SetUp() override {
    SampleTarget target = SampleTargetIn(folder_.Path());
    ASSERT_TRUE(WriteSampleTables(target));
    ScenarioFixture::SetUp();
  }
};

TEST_F(PrologueSweep, EveryKindOccursAndFits) {
  std::set<int> kinds;
  for (int c = 1; c <= 30; ++c) {
    // Spreads the codes while keeping each value below 100: c = 30 gives 30, 90, 10, 30 and 5.
    const std::uint8_t code[5] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c * 3 % 100),
                                  static_cast<std::uint8_t>(c * 7 % 100), static_cast<std::uint8_t>(c * 11 % 100), 5};
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    g_GameHeader.slotNumber = c % 8;
    // Rolled after the code and slot are in the header and before the new game starts.
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(2), 1);
    int kind = -1, length = 0;
    ASSERT_EQ(ReadPrologueKind(&kind), 1);
    ASSERT_EQ(ReadPrologueLength(&length), 1);
    std::vector<char> text(static_cast<std::size_t>(length));
    ASSERT_EQ(ReadPrologueText(length, text.data()), 1);
    // The stored length counts the closing zero, so a buffer of exactly that size holds the text.
    EXPECT_EQ(std::strlen(text.data()) + 1, static_cast<std::size_t>(length));
    EXPECT_LT(static_cast<std::size_t>(length), PrologueBufferSize);
    EXPECT_TRUE(IsWholeStoryText(text.data())) << c;
    kinds.insert(kind);
  }
  EXPECT_EQ(kinds, (std::set<int>{PrologueFallen, PrologueMorning, PrologueDark}));
}

}  // namespace
