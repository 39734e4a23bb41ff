// The window surface's share of a frame whose every row changed (the map
// scrolling): the 1024 x 768 picture drawn into a window of its own size
// (pixel for pixel) and into full-screen outputs (letterboxed, scaled), each
// a whole frame; and, for the ratio the full-screen cost aims at, one
// 1920 x 1080 frame against one window frame (aim: at most 1.5).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/SharpScaler.h"

namespace {

constexpr int W = 1024, H = 768;

std::vector<std::uint16_t> Picture() {
  std::vector<std::uint16_t> picture(static_cast<std::size_t>(W) * H);
  std::mt19937 random(77);
  for (auto& p : picture) p = static_cast<std::uint16_t>(random());
  return picture;
}

// An output drawn whole once; then, as the window draws a changed frame, the
// rows the picture's reach, the bars beside them left as they are.
struct Output {
  plat::SharpScaler scaler;
  std::vector<std::uint32_t> pixels;
  plat::SharpScaler::Rows rows;
  Output(int width, int height) : pixels(static_cast<std::size_t>(width) * height) {
    scaler.Resize(width, height, W, H);
    rows = scaler.OutputRowsOf({0, H});
    const std::vector<std::uint16_t> black(static_cast<std::size_t>(W) * H, 0);
    scaler.Draw(black.data(), W, pixels.data(), width, {0, height});
  }
  void Draw(const std::vector<std::uint16_t>& picture) {
    scaler.Draw(picture.data(), W, pixels.data(), scaler.OutputWidth(), rows, false);
    benchmark::DoNotOptimize(pixels.data());
  }
};

void BM_ScaleWholeFrame(benchmark::State& state) {
  const std::vector<std::uint16_t> picture = Picture();
  Output output(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) output.Draw(picture);
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_ScaleWholeFrame)
    ->Args({1024, 768})
    ->Args({1280, 800})
    ->Args({1366, 768})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

// Full screen at 1920 x 1080 over the window, frame by frame in turn.
void BM_FullScreenOverWindow(benchmark::State& state) {
  const std::vector<std::uint16_t> picture = Picture();
  Output window(W, H), full(1920, 1080);
  double windowSeconds = 0, fullSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.Draw(picture);
    const auto middle = std::chrono::steady_clock::now();
    full.Draw(picture);
    const auto end = std::chrono::steady_clock::now();
    windowSeconds += std::chrono::duration<double>(middle - start).count();
    fullSeconds += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["ratio"] = windowSeconds > 0 ? fullSeconds / windowSeconds : 0;
}
BENCHMARK(BM_FullScreenOverWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
