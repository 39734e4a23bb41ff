#include "platform/GpuProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// A server that cannot be reached must not rule the graphics processor out:
// the renderer is left to find out.
TEST(GpuProbe, AnUnreachableServerMayStillHaveAGpu) {
  const char* before = std::getenv("DISPLAY");
  const std::string saved = before != nullptr ? before : "";
  setenv("DISPLAY", "unix:/nonexistent-orv-display:99", 1);
  EXPECT_TRUE(plat::XServerMayDrawOnGpu());
  if (before != nullptr)
    setenv("DISPLAY", saved.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

}  // namespace
