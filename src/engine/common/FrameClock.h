#pragma once
// Paces the frame loop at a fixed rate on a millisecond clock without
// drifting: frames of 16 or 17 ms averaging exactly 1000/rate, minus the time
// the frame's own work took. All arithmetic is unsigned 32-bit, so the
// clock's wrap-around is harmless.

#include <cstdint>

// The system time in milliseconds.
std::uint32_t MilliClock();
// Replaces the millisecond clock (tests); null restores the platform's.
using MilliClockSource = std::uint32_t (*)();
void SetMilliClockSource(MilliClockSource source);

class FrameClock {
 public:
  explicit FrameClock(std::uint32_t rate);
  // 1 while the next frame is not yet due; 0 when it is (and the frame's
  // start time is recorded).
  int FrameWaiting();
  // End-of-frame accounting, after the frame's last step.
  void EndFrame();
  // Milliseconds still to wait after the last frame.
  std::uint32_t Wait() const { return wait_; }
  // Milliseconds from now until the next frame is due (0 when due).
  std::uint32_t TimeUntilDue() const;
  std::uint32_t LastBudget() const { return accumulator_ >> 16; }

 private:
  std::uint32_t rate_ = 0;
  std::uint32_t frameTime_ = 0;    // 16.16 fixed point ms per frame
  std::uint32_t accumulator_ = 0;  // 16.16; only the fraction is carried
  std::uint32_t wait_ = 0;
  std::uint32_t frameStart_ = 0;
  std::uint32_t frameWork_ = 0;
  std::uint32_t frameEnd_ = 0;
};
