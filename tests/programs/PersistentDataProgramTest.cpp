// The real programs read the persistent records at start-up and write them
// back at exit: the seen-bitsets in Data\ and, once the save folder exists,
// the system file of the eight slot summaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class PersistentDataProgram : public ::testing::TestWithParam<const char*> {};

// Esc at frame 100 quits.
InputScript QuitByEscape() {
  InputScript s;
  s.TapAt(100, 27);
  return s;
}

TEST_P(PersistentDataProgram, TheExitWritesTheBitsetsAndTheSummaries) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  TempFolder folder;
  fs::create_directories(folder.Path() / "Data");
  // Seen bits of an earlier run survive the run.
  std::string events(38, '\0');
  events[37] = '\x0f';
  folder.Write("Data/EvFtMkDsb.dat", events);
  fs::create_directories(folder.Path() / (deluxe ? "save_p" : "save"));
  const OrvRun r = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "100000"}, QuitByEscape());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(folder.Read("Data/ZukanDsb.dat").size(), 51u);
  EXPECT_EQ(folder.Read("Data/EvFtMkDsb.dat"), events);
  const std::string system = folder.Read(std::string(deluxe ? "save_p" : "save") + "/orv10000c");
  ASSERT_EQ(system.size(), deluxe ? 514u : 512u);
  const std::size_t first = deluxe ? 2 : 0;
  for (int slot = 0; slot < 8; ++slot)
    EXPECT_EQ(system.substr(first + 64 * slot, 5), std::string(5, '\xff')) << "slot " << slot;
}

TEST_P(PersistentDataProgram, NoSystemFileWithoutASaveFolder) {
  TempFolder folder;
  const OrvRun r = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "100000"}, QuitByEscape());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(fs::exists(folder.Path() / "save_p"));
  EXPECT_FALSE(fs::exists(folder.Path() / "save" / "orv10000c"));
}

INSTANTIATE_TEST_SUITE_P(Editions, PersistentDataProgram, ::testing::Values("deluxe", "standard"));

}  // namespace
