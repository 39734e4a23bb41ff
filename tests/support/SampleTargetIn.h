#pragma once
// The sample game's readable sources, to be written for this edition into a
// test's own folder.

#include <filesystem>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"

inline SampleTarget SampleTargetIn(const std::filesystem::path& out) {
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = out.string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  return target;
}
