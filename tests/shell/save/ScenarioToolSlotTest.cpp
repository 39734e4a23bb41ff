// orv-scenario saves a made scenario into a slot and loads it back: the
// record and part hashes of the two dumps are equal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"
#include "support/TempFolder.h"

namespace {

std::string RunTool(const std::string& arguments, int* exitCode) {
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

// The body of a "[name]" section of a dump.
std::string Section(const std::string& dump, const std::string& name) {
  const std::size_t start = dump.find("[" + name + "]\n");
  if (start == std::string::npos) return {};
  const std::size_t end = dump.find("\n[", start + 1);
  return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TEST(ScenarioToolSlots, ASavedSlotLoadsBackWithEqualHashes) {
  TempFolder folder;
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = folder.Path().string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  ASSERT_TRUE(WriteSampleTables(target));
  const std::string base = std::string("--edition ") + (IsDeluxe ? "deluxe" : "standard") + " --game " +
                           folder.Path().string();
  int rc = -1;
  const std::string saved = RunTool(base + " --code 3,1,4,1,5 --difficulty 2 --save-slot 4", &rc);
  ASSERT_EQ(rc, 0) << saved;
  EXPECT_TRUE(folder.Exists(std::string(IsDeluxe ? "save_p" : "save") + "/orv10000c"));
  const std::string loaded = RunTool(base + " --load-slot 4", &rc);
  ASSERT_EQ(rc, 0) << loaded;
  for (const char* section : {"hashes", "save parts", "characters", "party"}) {
    SCOPED_TRACE(section);
    EXPECT_FALSE(Section(saved, section).empty());
    EXPECT_EQ(Section(loaded, section), Section(saved, section));
  }

  RunTool(base + " --load-slot 5", &rc);
  EXPECT_EQ(rc, 1);
  for (const char* bad : {" --load-slot 8", " --load-slot 49", " --code 1,2,3,4,5 --difficulty 1 --save-slot 58",
                          " --load-slot 4 --difficulty 1"}) {
    RunTool(base + bad, &rc);
    EXPECT_EQ(rc, 2) << bad;
  }
}
