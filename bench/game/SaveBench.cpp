// Encoding and decoding every part of a saved game in memory for a scenario
// of difficulty 3, beside one memcpy of the same bytes; and the flushes to
// disk that one SaveGame makes (one per file, plus the folder).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/common/AtomicFile.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveParts.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {

// A made scenario in an empty game folder for the life of the object.
class BenchScenario {
 public:
  BenchScenario() {
    folder_ = std::filesystem::temp_directory_path() / "orv-bench-save";
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ResetGameHeader();
    LoadGameTables();
    InitPartyState();
    const std::uint8_t code[5] = {12, 34, 56, 78, 90};
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    RollScenarioDice();
    StartNewGame(3);
  }
  ~BenchScenario() {
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path folder_, previous_;
};

std::size_t TotalBytes(const std::vector<SlotPartImage>& parts) {
  std::size_t n = 0;
  for (const SlotPartImage& p : parts) n += p.bytes.size();
  return n;
}

void SaveMemcpyBaseline(benchmark::State& state) {
  BenchScenario scenario;
  const std::size_t bytes = TotalBytes(EncodeSlotParts());
  std::vector<std::uint8_t> from(bytes, 1), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void SaveEncodeAllParts(benchmark::State& state) {
  BenchScenario scenario;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<SlotPartImage> parts = EncodeSlotParts();
    bytes = TotalBytes(parts);
    benchmark::DoNotOptimize(parts.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void SaveDecodeAllParts(benchmark::State& state) {
  BenchScenario scenario;
  const std::vector<SlotPartImage> parts = EncodeSlotParts();
  const std::size_t bytes = TotalBytes(parts);
  for (auto _ : state) {
    LoadStage stage;
    for (int i = 0; i < SlotPartCount; ++i) {
      const std::vector<std::uint8_t>& b = parts[static_cast<std::size_t>(i)].bytes;
      if (!SlotParts[i]->decode(b.data(), b.size(), stage)) state.SkipWithError("a part did not decode");
    }
    benchmark::DoNotOptimize(&stage);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The disk flushes of one save (files and the folder) as counters.
void SaveGameFlushes(benchmark::State& state) {
  BenchScenario scenario;
  std::uint64_t flushes = 0;
  for (auto _ : state) {
    ResetFileFlushCount();
    benchmark::DoNotOptimize(SaveGame(0, 0));
    flushes = FileFlushCount();
  }
  state.counters["flushes"] = static_cast<double>(flushes);
  state.counters["part_files"] = SlotPartCount;
}

BENCHMARK(SaveMemcpyBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveEncodeAllParts)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveDecodeAllParts)->Unit(benchmark::kMicrosecond);
BENCHMARK(SaveGameFlushes)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
