// Render and present of a busy frame against copying one 1024 x 768 x 2-byte
// frame three times: a full-screen backdrop, 600 cell sprites of which 100
// animate, 20 texts and 10 polygons.
#include <benchmark/benchmark.h>

#include "ScreenBenchKit.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/Screen.h"
#include "support/Bmp24.h"
#include "engine/text/FontTable.h"

namespace {

// Calls px for the colour of each pixel, as 0xRRGGBB. The stream is a temporary, so the file is
// flushed and closed when this statement ends, before anything can load it.
void WriteBmp24(const std::filesystem::path& path, int w, int h, const std::function<std::uint32_t(int, int)>& px) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << Bmp24(w, h, px);
}

// A busy scene in a temporary game folder.
struct BusyScene {
  // The scene's own folder and the working folder to go back to. The picture names below are
  // relative, so they resolve only while the working folder is `folder`.
  std::filesystem::path folder;
  std::filesystem::path previous;
  std::vector<CellRecord> cells;
  std::vector<const char*> names = {".\\GRAPHIC\\BENCH\\BACK.BMP", ".\\GRAPHIC\\BENCH\\SHEET.BMP"};
  Screen screen;

  BusyScene() {
    previous = std::filesystem::current_path();
    folder = std::filesystem::temp_directory_path() / ("orv-bench-" + std::to_string(::getpid()));
    WriteBmp24(folder / "GRAPHIC/BENCH/BACK.BMP", 1024, 768,
               [](int x, int y) { return static_cast<std::uint32_t>((x / 4) << 16 | (y / 3) << 8 | 0x40); });
    // 64 cells of 32 x 32: a disc on black, so they are keyed.
    WriteBmp24(folder / "GRAPHIC/BENCH/SHEET.BMP", 256, 256, [](int x, int y) -> std::uint32_t {
      // dx and dy run from -16 to 15 about the cell's middle, so the disc's radius is about 14 and
      // the corners stay black: at x = y = 0 the sum is 512, not under 200. Column and row shift
      // the colour, so no two cells look alike.
      const int dx = x % 32 - 16, dy = y % 32 - 16;
      return dx * dx + dy * dy < 200 ? 0x204080u + static_cast<std::uint32_t>((x / 32) * 0x1F0000 + (y / 32) * 0x1F) : 0;
    });
    std::filesystem::current_path(folder);
    cells.push_back({0, 0, 0, 1024, 768, 0, 0, 0});
    // Sheet cells take indexes 1 to 64, after the backdrop's 0. For i = 10 the rectangle is 64, 32
    // to 96, 64, stored as cell 11.
    for (int i = 0; i < 64; ++i)
      cells.push_back({1, (i % 8) * 32, (i / 8) * 32, (i % 8) * 32 + 32, (i / 8) * 32 + 32, 1, 0, 0});
    InitScreen(screen, 1, 1024, 768, 16);
    SetScreenTables(screen, cells.data(), static_cast<int>(cells.size()), names.data(), 2);

    SpriteNode& back = *NodeOf(AddSpriteNode(screen));
    SetNodeCell(screen, back, 0);
    // The largest priority number in the scene: sprites get 100 to 1099, texts 50 and polygons 40.
    SetNodePriority(screen, back, 10000);
    std::uint32_t seed = 12345;
    // A fixed seed gives every run the same scene. The result is 0 to n - 1, taken from the high
    // bits because the low bits of such a generator repeat quickly; n must not be 0.
    auto next = [&seed](int n) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int i = 0; i < 600; ++i) {
      SpriteNode& n = *NodeOf(AddSpriteNode(screen));
      // An animated sprite starts on the first cell of a sheet row: i = 3 gives cell 25, and the
      // last row's eight cells are 57 to 64, the end of the table.
      SetNodeCell(screen, n, 1 + (i < 100 ? (i % 8) * 8 : next(64)));
      // x runs from -16 to 1007 and y from -16 to 751, so some sprites cross the screen's edge.
      SetNodePos(n, next(1024) - 16, next(768) - 16);
      SetNodePriority(screen, n, static_cast<std::uint32_t>(100 + next(1000)));
      if (i < 100) StartNodeAnimation(screen, n, 8, 1 + i % 3, 3, 0, -1);
    }
    for (int f = 0; f < FontCount; ++f) CreateFontEntry(f, -1);
    for (int i = 0; i < 20; ++i) {
      SpriteNode& n = *NodeOf(AddSpriteNode(screen));
      const std::string text = "text line " + std::to_string(i) + " of the benchmark";
      SetNodeText(screen, n, i % 3, text.c_str(), static_cast<int>(text.size()));
      SetNodeTextPos(n, 40 + (i % 2) * 500, 30 * i);
      SetNodePriority(screen, n, 50);
    }
    for (int i = 0; i < 10; ++i) {
      SpriteNode& n = *NodeOf(AddSpriteNode(screen));
      // Shapes are 80 wide and 90 apart, so they don't overlap, and the last ends at x = 950.
      const int x = 60 + i * 90, y = 600;
      const plat::Point pts[] = {{x, y}, {x + 80, y + 10}, {x + 60, y + 100}, {x + 5, y + 80}};
      SetNodePolygon(screen, n, i % 8, pts, 4);
      SetNodePriority(screen, n, 40);
    }
    // Drawn once here, so that this first-time work stays out of the timed loop.
    RenderScene(screen);  // loads the bitmaps and makes the text and polygon surfaces
    PresentScene(screen);
  }
  // Goes back to the previous folder before deleting this one. The error_code forms keep a failed
  // file operation from throwing out of the destructor.
  ~BusyScene() {
    ClearSceneNodes(screen);
    FreeFonts();
    std::error_code ec;
    std::filesystem::current_path(previous, ec);
    std::filesystem::remove_all(folder, ec);
  }
};

using screen_bench::CopyThreeFrames;
using screen_bench::FrameBytes;
using screen_bench::Now;

void BM_RenderPresentBusyFrame(benchmark::State& state) {
  BusyScene scene;
  std::vector<std::uint8_t> a(FrameBytes, 1), b(FrameBytes, 2);
  double frameTime = 0, copyTime = 0;
  for (auto _ : state) {
    const double t0 = Now();
    RenderScene(scene.screen);
    PresentScene(scene.screen);
    benchmark::ClobberMemory();
    // Ends the frame's span and starts that of the copies, which PauseTiming keeps out of the
    // reported time.
    const double t1 = Now();
    state.PauseTiming();
    CopyThreeFrames(a, b);
    copyTime += Now() - t1;
    state.ResumeTiming();
    frameTime += t1 - t0;
  }
  // The same run's three copies, so the ratio does not depend on the machine.
  state.counters["ratio_to_3_copies"] = frameTime / (copyTime > 0 ? copyTime : 1);
}
BENCHMARK(BM_RenderPresentBusyFrame)->Unit(benchmark::kMicrosecond);

void BM_CopyFrameThreeTimes(benchmark::State& state) {
  // Filling both buffers here touches their pages before the timing starts.
  std::vector<std::uint8_t> a(FrameBytes, 1), b(FrameBytes, 2);
  for (auto _ : state) CopyThreeFrames(a, b);
}
BENCHMARK(BM_CopyFrameThreeTimes)->Unit(benchmark::kMicrosecond);

}  // namespace
