// The whole new-game sequence as it stands (worlds, calendar, dungeons,
// towns and the later steps) for a table of scenario codes and difficulties.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "shell/GameHeader.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"

namespace {

constexpr std::uint8_t kCodes[][5] = {
    {12, 34, 56, 78, 90}, {1, 2, 3, 4, 5}, {99, 0, 42, 17, 63}, {50, 50, 50, 50, 50}, {7, 77, 21, 8, 33},
};

void NewGameSequenceBench(benchmark::State& state) {
  // The game folder is empty: the tables are read as missing, as the
  // generator does not need them.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv-bench-newgame";
  std::filesystem::create_directories(folder);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  ResetGameHeader();
  LoadGameTables();
  InitPartyState();
  const auto& code = kCodes[state.range(0)];
  const int difficulty = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    RollScenarioDice();
    benchmark::DoNotOptimize(StartNewGame(difficulty));
  }
  FreeScenario();
  ReleasePartyState();
  FreeGameTables();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(folder);
}

BENCHMARK(NewGameSequenceBench)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2, 3}})
    ->ArgNames({"code", "difficulty"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
