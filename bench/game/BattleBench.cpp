// Generated battles on the world map with nothing shown, battles a second
// and the unit turns a battle takes: five at party level 10 against groups
// filled up to five (the setting the aim of 10,000 a second is for), the
// same five against the groups as they are met, and the new hero alone; and
// a soak of 100,000 battles in a row of the first setting: every one ends,
// and the memory in use stays flat from the 10,000th battle to the last.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "GeneratedBattles.h"

namespace {

constexpr int PartyLevel = 10;
constexpr int SoakBattles = 100000;
constexpr int SoakSettled = 10000;  // the first battles fill the caches and pools

double MedianOf(std::vector<int>& values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Bytes the allocator has handed out and not had back.
std::int64_t HeapInUse() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

// The resident set in KiB.
std::int64_t ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  std::int64_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

// The settings of BM_GeneratedBattle, by its argument.
struct BattleSetting {
  const char* label;
  int partyLevel;  // 0 the scenario's own party: the new hero alone
  bool fullGroups;
};
constexpr BattleSetting BattleSettings[] = {
    {"five at level 10, full groups", PartyLevel, true},
    {"five at level 10, groups as met", PartyLevel, false},
    {"the new hero alone", 0, false},
};

void BM_GeneratedBattle(benchmark::State& state) {
  const BattleSetting& setting = BattleSettings[state.range(0)];
  state.SetLabel(setting.label);
  GeneratedBattles battles("orv-battle-bench", setting.partyLevel, 0, true, setting.fullGroups);
  if (!battles.Started()) {
    state.SkipWithError(battles.Error().c_str());
    return;
  }
  std::vector<int> turns;
  int n = 0, unfinished = 0;
  long frames = 0;
  for (auto _ : state) {
    const DriverBattle b = battles.Run(n++);
    turns.push_back(b.unitTurns);
    unfinished += b.unfinished;
    frames += b.frames;
  }
  state.counters["median_unit_turns"] = MedianOf(turns);
  state.counters["frames_per_battle"] = n > 0 ? static_cast<double>(frames) / n : 0;
  state.counters["unfinished"] = unfinished;
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GeneratedBattle)->DenseRange(0, std::size(BattleSettings) - 1)->Unit(benchmark::kMicrosecond);

void BM_HundredThousandBattles(benchmark::State& state) {
  GeneratedBattles battles("orv-battle-soak", PartyLevel);
  if (!battles.Started()) {
    state.SkipWithError(battles.Error().c_str());
    return;
  }
  std::vector<int> turns;
  turns.reserve(SoakBattles);
  int unfinished = 0;
  std::int64_t heapSettled = 0, residentSettled = 0;
  for (auto _ : state) {
    turns.clear();
    unfinished = 0;
    for (int n = 0; n < SoakBattles; ++n) {
      const DriverBattle b = battles.Run(n);
      turns.push_back(b.unitTurns);
      unfinished += b.unfinished;
      if (n + 1 == SoakSettled) {
        heapSettled = HeapInUse();
        residentSettled = ResidentKib();
      }
    }
  }
  state.counters["battles_per_s"] =
      benchmark::Counter(static_cast<double>(SoakBattles) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["unfinished"] = unfinished;
  state.counters["median_unit_turns"] = MedianOf(turns);
  state.counters["heap_growth_bytes"] = static_cast<double>(HeapInUse() - heapSettled);
  state.counters["resident_growth_kib"] = static_cast<double>(ResidentKib() - residentSettled);
}
BENCHMARK(BM_HundredThousandBattles)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
