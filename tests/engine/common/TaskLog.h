#pragma once
// What the scheduler's test tasks did, in order, and a completion that writes
// the name it is given there.

#include <cstdint>
#include <string>
#include <vector>

namespace tasklog {

inline std::vector<std::string> g_log;

inline void LogCompletion(std::uintptr_t name) {
  g_log.push_back(std::string("done:") + reinterpret_cast<const char*>(name));
}

}  // namespace tasklog
