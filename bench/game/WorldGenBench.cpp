// Generating both worlds of a scenario, for a table of scenario codes.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "world/records/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/gen/world/WorldGen.h"

namespace {

// Ten codes of five numbers from 0 to 99, with both extremes, all 0 and all 99, among them.
constexpr std::uint8_t kWorldGenCodes[][5] = {
    {12, 34, 56, 78, 90}, {0, 0, 0, 0, 0},     {99, 99, 99, 99, 99}, {1, 2, 3, 4, 5},   {50, 7, 21, 64, 3},
    {8, 61, 44, 13, 97},  {77, 15, 0, 38, 52}, {23, 90, 68, 5, 11},  {41, 3, 82, 27, 66}, {64, 48, 9, 91, 30},
};

void BM_GenerateWorlds(benchmark::State& state) {
  const int difficulty = static_cast<int>(state.range(0));
  // Starts at 0 on each call, so 50 iterations use each of the ten codes five times and every
  // repetition times the same mix.
  std::size_t i = 0;
  for (auto _ : state) {
    const std::uint8_t* code = kWorldGenCodes[i++ % std::size(kWorldGenCodes)];
    for (int k = 0; k < 5; ++k) g_GameHeader.scenarioCode[k] = code[k];
    RollScenarioDice();
    int result;
    // A retry goes on without setting the code or rolling the dice again, and its time counts
    // towards the iteration.
    do {
      result = GenerateWorlds(difficulty);
    } while (result == WorldGenRetry);
    benchmark::DoNotOptimize(result);
  }
}

}  // namespace

BENCHMARK(BM_GenerateWorlds)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)
    ->ReportAggregatesOnly(true);
