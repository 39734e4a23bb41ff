#pragma once
// orv-scenario run as a process of its own: what it printed (standard output
// and errors) and its exit code (-1 when it did not exit).

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace scenariotool {

inline std::string RunTool(const std::string& arguments, int* exitCode) {
  const std::string command = std::string(ORV_TEST_BINARY_DIR) + "/bin/orv-scenario " + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  const int status = pclose(pipe);
  *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

}  // namespace scenariotool
