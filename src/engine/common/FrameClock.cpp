/*
 * EndFrame turns the time left over from a frame's work into a wait, and FrameWaiting holds the
 * loop until that wait, counted from the frame's end, has passed.
 */
#include "engine/common/FrameClock.h"

#include "platform/Platform.h"

namespace {
MilliClockSource g_source = nullptr;
}

std::uint32_t MilliClock() { return g_source != nullptr ? g_source() : plat::SystemMilliseconds(); }

void SetMilliClockSource(MilliClockSource source) { g_source = source; }

FrameClock::FrameClock(std::uint32_t rate)
    : rate_(rate), frameTime_(rate != 0 ? (1000u * 65536u) / rate : 0) {}

int FrameClock::FrameWaiting() {
  if (MilliClock() - frameEnd_ < wait_) return 1;
  frameStart_ = MilliClock();
  return 0;
}

std::uint32_t FrameClock::TimeUntilDue() const {
  const std::uint32_t elapsed = MilliClock() - frameEnd_;
  return elapsed < wait_ ? wait_ - elapsed : 0;
}

void FrameClock::EndFrame() {
  frameEnd_ = MilliClock();
  frameWork_ = MilliClock() - frameStart_;
  // At rate 60 frameTime_ is 1092266, so the carried fraction makes the first budgets 16, 17, 16.
  accumulator_ = (accumulator_ & 0xFFFFu) + frameTime_;
  const std::uint32_t budget = accumulator_ >> 16;
  wait_ = frameWork_ < budget ? budget - frameWork_ : 0;
}
