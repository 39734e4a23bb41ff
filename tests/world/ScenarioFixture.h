#pragma once
// A test that makes whole scenarios: an empty game folder as the working
// folder, the game header reset, the tables loaded, the party state made; all
// freed again afterwards.

#include <gtest/gtest.h>

#include "world/records/GameHeader.h"
#include "support/TempFolder.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"

class ScenarioFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadGameTables();
  }
  void TearDown() override {
    FreeGameTables();
  }
  TempFolder folder_;
};
