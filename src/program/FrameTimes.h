#pragma once
// Frame times on request. With ORV_FRAME_TIMES set (to anything but "0") the
// frame loop records how long each frame's work takes (input, the scene's
// tasks, drawing and presenting, sound), by the kind of screen up, and as
// the program ends prints on standard error, for all frames and for each
// kind that had frames: the frame count, the mean, the median, the 99th
// percentile, the worst frame and how many frames took longer than the
// 16.7 ms a frame has at 60 frames a second. Off, the frame loop pays one
// test a frame. With ORV_FRAME_TIMES_FILE naming a file as well, each frame
// is also written there as it ends, so that a long frame can be told apart
// from the others and matched with what the player did in it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class ScreenKind : std::uint8_t {
  Title,     // the start, the opening and the main menu (scenario choice and making)
  Field,     // the world map, a town, a dungeon
  Battle,    // a battle on the field
  Camp,      // the camp and the other screens laid over the field (the map, finds)
  Facility,  // a town's facility
  Ending,    // the ending and the game-over screen
};
inline constexpr std::size_t ScreenKindCount = 6;

// The kind the scene words and the facilities say is up.
ScreenKind CurrentScreenKind();

// The budget of one frame at 60 frames a second, in microseconds.
inline constexpr std::uint32_t FrameBudgetMicroseconds = 16'667;

struct FrameTimeSummary {
  std::size_t count = 0;
  // In microseconds; percentiles are the frame at that rank (the
  // smallest time that many per cent of the frames do not exceed).
  double mean = 0;
  std::uint32_t median = 0, percentile99 = 0, worst = 0;
  std::size_t overBudget = 0;  // frames longer than FrameBudgetMicroseconds
};
FrameTimeSummary SummarizeFrameTimes(std::vector<std::uint32_t> microseconds);

class FrameTimeLog {
 public:
  FrameTimeLog() = default;
  FrameTimeLog(const FrameTimeLog&) = delete;
  FrameTimeLog& operator=(const FrameTimeLog&) = delete;
  ~FrameTimeLog();

  // From now on each frame recorded is also written to the file at `path`
  // (made or emptied), one line a frame: its number (0 = the first frame
  // recorded, as an input script counts frames), its kind of screen and its
  // time in microseconds. False when the file cannot be made; the table is
  // kept all the same.
  bool WriteEachFrameTo(const std::string& path);
  void Record(ScreenKind kind, std::uint32_t microseconds);
  // The table printed at the end: a heading, all frames, then each kind
  // that had frames.
  std::string Report() const;

 private:
  std::array<std::vector<std::uint32_t>, ScreenKindCount> times_;
  std::size_t frames_ = 0;
  std::FILE* eachFrame_ = nullptr;
};

// True when ORV_FRAME_TIMES asks for frame times.
bool FrameTimesWanted();
// The file ORV_FRAME_TIMES_FILE names for each frame's time; empty when none.
std::string FrameTimesFile();
