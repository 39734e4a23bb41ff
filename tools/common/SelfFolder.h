#pragma once
// The folder of the running executable: the tools find their companion
// programs beside themselves.

#include <unistd.h>

#include <climits>
#include <string>

inline std::string SelfFolder() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = '\0';
  const std::string s(buf);
  return s.substr(0, s.rfind('/'));
}
