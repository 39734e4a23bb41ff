#pragma once
// A millisecond clock that the test moves by hand, for SetMilliClockSource.

#include <cstdint>

namespace testclock {

inline std::uint32_t g_millis = 0;
inline std::uint32_t TestClock() { return g_millis; }

}  // namespace testclock
