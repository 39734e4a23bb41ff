// The roster step against the whole new-game sequence on the sample set: the
// roster (with its letters, which start empty) should stay a small part of
// making a scenario.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

#include "SampleData.h"
#include "shell/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/gen/roster/Roster.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {

constexpr std::uint8_t kCode[5] = {12, 34, 56, 78, 90};

// A game folder with the sample tables, the working folder while it lives.
class SampleGame {
 public:
  SampleGame() {
    folder_ = std::filesystem::temp_directory_path() / "orv-bench-roster";
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    SampleTarget target;
    target.deluxe = true;
    target.out = folder_.string();
    target.sourceDir = std::string(ORV_SOURCE_DIR) + "/tools/sample-data";
    WriteSampleTables(target);
    std::filesystem::current_path(folder_);
    ResetGameHeader();
    LoadGameTables();
    InitPartyState();
  }
  ~SampleGame() {
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_, previous_;
};

void NewGameOnSampleSet(benchmark::State& state) {
  SampleGame game;
  for (auto _ : state) {
    std::memcpy(g_GameHeader.scenarioCode, kCode, 5);
    RollScenarioDice();
    benchmark::DoNotOptimize(StartNewGame(3));
  }
}
BENCHMARK(NewGameOnSampleSet)->Unit(benchmark::kMillisecond);

// The roster made again and again over the sites of one scenario.
void SetupRosterOnSampleSet(benchmark::State& state) {
  SampleGame game;
  std::memcpy(g_GameHeader.scenarioCode, kCode, 5);
  RollScenarioDice();
  StartNewGame(3);
  for (auto _ : state) {
    SeedRandom(g_GameHeader.scenarioCode[3]);
    SetupRoster(3);
  }
}
BENCHMARK(SetupRosterOnSampleSet)->Unit(benchmark::kMillisecond);

}  // namespace
