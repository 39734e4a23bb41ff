#pragma once
// What the screen benchmarks share: the frame they measure against (three
// copies of a 1024 x 768 x 2-byte frame, one frame of 1/60 s), a monotonic
// clock, and a working folder holding the sample pictures of the cells a
// screen draws, with the display started on it and the game's keys
// registered. The folder and the display go when the folder object does.

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleData.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "engine/input/InputDevice.h"
#include "world/records/GameHeader.h"

namespace screen_bench {

inline constexpr std::size_t FrameBytes = 1024 * 768 * 2;
inline constexpr double FrameNanoseconds = 1e9 / 60;

// Nanoseconds of the monotonic clock (<chrono> does not build under the
// CP932 execution character set).
inline double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// The yardstick of a frame's cost: three copies of a whole frame.
inline void CopyThreeFrames(std::vector<std::uint8_t>& a, std::vector<std::uint8_t>& b) {
  std::memcpy(b.data(), a.data(), FrameBytes);
  benchmark::ClobberMemory();
  std::memcpy(a.data(), b.data(), FrameBytes);
  benchmark::ClobberMemory();
  std::memcpy(b.data(), a.data(), FrameBytes);
  benchmark::ClobberMemory();
}

class ScreenFolder {
 public:
  // `name` is the folder's name under the temporary folder (the process id
  // is added); `cells` the deluxe cells whose pictures are written.
  ScreenFolder(const std::string& name, std::vector<int> cells) {
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    SampleTarget target;
    target.deluxe = true;
    target.out = folder_.string();
    target.sourceDir = std::string(ORV_SOURCE_DIR) + "/tools/sample-data";
    target.onlyCells = std::move(cells);
    WriteSampleGraphics(target);
    StartUpDisplay(screen_);
    SetInputDevice(&device_);
    RegisterGameKeys();
    ResetGameHeader();
  }
  ~ScreenFolder() {
    ClearKeys();
    ClearInputDevice();
    ShutDownDisplay();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(folder_, ec);
  }
  ScreenFolder(const ScreenFolder&) = delete;
  ScreenFolder& operator=(const ScreenFolder&) = delete;

  Screen& screen() { return screen_; }

 private:
  std::filesystem::path folder_, previous_;
  Screen screen_;
  InputDevice device_;
};

}  // namespace screen_bench
