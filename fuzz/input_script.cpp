// The headless input script (orv-run --input).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HeadlessScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  if (!plat::ParseInputScript(text, events, error)) {
    // rfind from position 0 can match only at the start, which makes this a prefix test.
    if (error.rfind("line ", 0) != 0) __builtin_trap();  // every refusal names its line
    return 0;
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].frame < 0) __builtin_trap();
    // Events must come in frame order, and equal frames are allowed: 3, 3, 5 passes, 5, 3 traps.
    if (i > 0 && events[i - 1].frame > events[i].frame) __builtin_trap();
  }
  return 0;
}
