#pragma once
// A run of the game by a tool takes a single-instance lock folder of its own
// (ORV_RUNTIME_DIR), so that runs side by side never meet each other's lock,
// unless the caller chose one (to run two instances against each other).

#include <stdlib.h>
#include <unistd.h>

#include <string>

// Makes "/tmp/<prefix>-XXXXXX" and names it in ORV_RUNTIME_DIR; empty when
// the caller chose a folder or none could be made.
inline std::string TakeRunLockFolder(const std::string& prefix) {
  if (std::getenv("ORV_RUNTIME_DIR") != nullptr) return {};
  std::string folder = "/tmp/" + prefix + "-XXXXXX";
  if (mkdtemp(folder.data()) == nullptr) return {};
  setenv("ORV_RUNTIME_DIR", folder.c_str(), 1);
  return folder;
}

// Removes a folder TakeRunLockFolder made, with the lock the run left in it.
inline void RemoveRunLockFolder(const std::string& folder) {
  if (folder.empty()) return;
  unlink((folder + "/FWK-" + std::to_string(getuid()) + ".lock").c_str());
  rmdir(folder.c_str());
}
