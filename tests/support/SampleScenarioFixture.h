#pragma once
// A test that makes whole scenarios on the sample data set: the sample
// tables written into a fresh game folder (the working folder), the game
// header reset, the tables loaded, the party state made; all freed again
// afterwards.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "world/gen/NewGame.h"
#include "world/records/GameHeader.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

class SampleScenarioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleTarget target = SampleTargetIn(folder_.Path());
    ASSERT_TRUE(WriteSampleTables(target));
    ResetGameHeader();
    ASSERT_EQ(LoadGameTables(), 1);
    InitPartyState();
  }
  void TearDown() override {
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
  }
  // Seeds code number i (spread over the code space) and makes the scenario.
  void Make(int i, int difficulty) {
    unsigned v = static_cast<unsigned>(i) * 2654435761u;
    for (int k = 0; k < 5; ++k) {
      g_GameHeader.scenarioCode[k] = static_cast<std::uint8_t>(v % 100);
      v = v / 100 ^ static_cast<unsigned>(i * 7 + k);
    }
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(difficulty), 1);
  }
  TempFolder folder_;
};

// How many codes a sweep makes per difficulty; ORV_SWEEP_CODES raises it.
inline int SampleSweepCodes(int fallback) {
  if (const char* env = std::getenv("ORV_SWEEP_CODES")) return std::atoi(env);
  return fallback;
}
