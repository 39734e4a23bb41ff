// Runs the real programs headless through orv-run.
#include <signal.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

class WholeProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(WholeProgram, RunsFramesAndQuitsThroughTheQuitScene) {
  TempFolder folder;  // an empty game folder: the program must still run
  InputScript s;
  // Keypad 9 (quit) in the main menu, then keypad 1 ("はい") in the quit question.
  s.TapAt(100, Pad(9));
  s.TapAt(130, Pad(1));
  s.ShotAt(50, "early");
  s.ShotAt(150, "late");
  const OrvRun r = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "100000"}, s);
  const fs::path early = r.Shot("early"), late = r.Shot("late");
  // The program ended on the quit scene, long before the limit: the late
  // frame was never reached, which orv-run reports as its own failure.
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_NE(r.output.find("frame 150 was never reached: " + late.string()), std::string::npos) << r.output;
  EXPECT_TRUE(fs::exists(early));
  EXPECT_FALSE(fs::exists(late));
}

TEST_P(WholeProgram, FrameLimitEndsARunCleanly) {
  TempFolder folder;
  const OrvRun r = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "120"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// Holds the lock the way a running program does until the test looks.
bool LockHeld(const fs::path& lockFile) {
  const int fd = open(lockFile.c_str(), O_RDWR);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) flock(fd, LOCK_UN);
  close(fd);
  return held;
}

TEST_P(WholeProgram, SecondInstanceExitsWithMinusOne) {
  TempFolder folder;
  const fs::path runtime = folder.Path() / "runtime";
  fs::create_directories(runtime);
  const std::string env = "ORV_RUNTIME_DIR=" + runtime.string();
  const int first =
      StartBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--frames", "0"}, {env});
  const fs::path lockFile = runtime / ("FWK-" + std::to_string(getuid()) + ".lock");
  for (int i = 0; i < 500 && !LockHeld(lockFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(LockHeld(lockFile));

  // Both editions share the lock name: a second program of either kind is refused.
  for (const char* edition : {"deluxe", "standard"}) {
    const OrvRun second = RunOrv(edition, folder.Path(), folder.Path(), {"--frames", "10"}, InputScript(), {env});
    EXPECT_EQ(second.exitCode, 255) << edition << ": " << second.output;
    EXPECT_NE(second.output.find("another copy of the game is already running"), std::string::npos)
        << second.output;
  }
  kill(first, SIGTERM);
  WaitBuiltProgram(first);
  // The lock went with the process: the next start runs.
  const OrvRun again = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "5"}, InputScript(), {env});
  EXPECT_EQ(again.exitCode, 0) << again.output;
}

// A lock folder that cannot hold the lock is named with what failed; the
// lock is then kept in a private folder under TMPDIR, where it still keeps a
// second copy out.
TEST_P(WholeProgram, AnUnusableLockFolderIsSaidAndAPrivateOneTakesItsPlace) {
  TempFolder folder;
  const fs::path tmp = folder.Path() / "tmp";
  const fs::path shared = folder.Path() / "shared";
  const fs::path file = folder.Path() / "a-file";
  fs::create_directories(tmp);
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all);
  std::ofstream(file) << "x";
  const fs::path fallback = tmp / ("orv-" + std::to_string(getuid()));
  struct Case {
    std::string variable;
    fs::path folder;
    std::string why;
  };
  const std::vector<Case> cases = {
      {"ORV_RUNTIME_DIR", folder.Path() / "missing", "No such file or directory"},
      {"ORV_RUNTIME_DIR", file, "not a folder"},
      {"XDG_RUNTIME_DIR", shared, "other users may write to the folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable + " " + c.why);
    // An empty ORV_RUNTIME_DIR counts as unset (and keeps orv-run from
    // giving the run a lock folder of its own).
    std::vector<std::string> env = {"TMPDIR=" + tmp.string(), c.variable + "=" + c.folder.string()};
    if (c.variable != "ORV_RUNTIME_DIR") env.push_back("ORV_RUNTIME_DIR=");
    const int first = StartBuiltProgram(
        "orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--frames", "0"}, env);
    const fs::path lockFile = fallback / ("FWK-" + std::to_string(getuid()) + ".lock");
    // A sanitized build takes seconds to start.
    for (int i = 0; i < 3000 && !LockHeld(lockFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (!LockHeld(lockFile)) {
      kill(first, SIGTERM);
      WaitBuiltProgram(first);
      FAIL() << "the first copy never took the lock";
    }
    const OrvRun second = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "10"}, InputScript(), env);
    EXPECT_EQ(second.exitCode, 255) << second.output;
    EXPECT_NE(second.output.find("the lock folder " + c.folder.string() + " (" + c.variable +
                                 ") cannot be used: " + c.why + "; the lock is kept in " + fallback.string() +
                                 " instead"),
              std::string::npos)
        << second.output;
    EXPECT_NE(second.output.find("another copy of the game is already running"), std::string::npos)
        << second.output;
    kill(first, SIGTERM);
    WaitBuiltProgram(first);
    const OrvRun alone = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "5"}, InputScript(), env);
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
  }
  // The private folder is the user's alone.
  EXPECT_EQ(fs::status(fallback).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

// A lock folder named in the environment the tests run in does not reach
// the runs: each keeps its own lock, so runs side by side (ctest -j) never
// take each other for a second copy.
TEST_P(WholeProgram, RunsSideBySideWhateverLockFolderTheCallerNames) {
  TempFolder folder;
  const fs::path shared = folder.Path() / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::owner_all);
  // The variable as this process had it comes back however the test ends.
  struct CallerLockFolder {
    std::string kept;
    bool set;
    explicit CallerLockFolder(const fs::path& folder) {
      const char* before = std::getenv("ORV_RUNTIME_DIR");
      set = before != nullptr;
      if (set) kept = before;
      setenv("ORV_RUNTIME_DIR", folder.c_str(), 1);
    }
    ~CallerLockFolder() {
      if (set) setenv("ORV_RUNTIME_DIR", kept.c_str(), 1);
      else unsetenv("ORV_RUNTIME_DIR");
    }
  } caller(shared);
  // The first run holds its lock once it has drawn a frame.
  const fs::path drawn = folder.Path() / "first.png";
  const int first = StartBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(),
                                                  "--frames", "3000", "--shot", "1:" + drawn.string()});
  for (int i = 0; i < 3000 && !fs::exists(drawn); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool started = fs::exists(drawn);
  const OrvRun second = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "10"});
  kill(first, SIGTERM);
  WaitBuiltProgram(first);
  ASSERT_TRUE(started);
  EXPECT_EQ(second.exitCode, 0) << second.output;
  EXPECT_TRUE(fs::is_empty(shared));
}

TEST(WholeProgramTool, MissingGameFolderIsReported) {
  const OrvRun r = RunOrv("deluxe", "/nonexistent/orv-game", "/nonexistent", {"--frames", "5"});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("cannot enter"), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, WholeProgram, ::testing::Values("deluxe", "standard"));

}  // namespace
