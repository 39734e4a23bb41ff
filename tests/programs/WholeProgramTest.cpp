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
#include "support/StateDump.h"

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

// Whether a running program holds the lock of a file or a folder (the lock
// file, the game folder, the save folder): the test cannot take it.
bool LockHeld(const fs::path& path) {
  const int fd = open(path.c_str(), O_RDONLY);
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

// Two copies with lock folders of their own (orv-run gives each run one):
// the copy that plays a game folder holds it and its save folder, and a
// second copy on the same saves, from the same game folder or from another
// whose save folder is a link to the first's, says so and stops. A copy
// on a folder of its own plays on beside it, and once the first has ended
// the second plays the folder.
TEST_P(WholeProgram, ASecondCopyOnTheSameSaveFolderSaysSoAndStops) {
  SampleGame game;
  ASSERT_TRUE(game.Write(GetParam()));
  fs::create_directories(game.SaveFolder());
  InputScript firstScript;
  firstScript.At(200, game.DumpLine("first.txt"));
  const fs::path firstInput = game.File("first-script.txt");
  std::ofstream(firstInput) << firstScript.Text();
  const int first = StartBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", game.Game().string(), "--frames", "0", "--new-game",
                  kSampleNewGame, "--no-encounters", "--input", firstInput.string()});
  // A sanitized build takes seconds to make the game.
  for (int i = 0; i < 6000 && !fs::exists(game.File("first.txt")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const bool playing = fs::exists(game.File("first.txt")) && LockHeld(game.Game()) && LockHeld(game.SaveFolder());

  TempFolder elsewhere;
  const fs::path linked = elsewhere.Path() / "linked";
  fs::create_directories(linked);
  fs::create_directory_symlink(game.SaveFolder(), linked / game.SaveFolder().filename());
  const fs::path own = elsewhere.Path() / "own";
  fs::create_directories(own);
  struct Copy {
    const char* name;
    fs::path folder;
    int exitCode;
  };
  const Copy copies[] = {{"the same game folder", game.Game(), 255},
                         {"a save folder linked to the first's", linked, 255},
                         {"a folder of its own", own, 0}};
  std::vector<OrvRun> seconds;
  for (const Copy& c : copies) seconds.push_back(RunOrv(GetParam(), c.folder, elsewhere.Path(), {"--frames", "10"}));
  const std::string firstDump = game.Read("first.txt");
  kill(first, SIGTERM);
  WaitBuiltProgram(first);
  ASSERT_TRUE(playing);
  // The first copy plays on the field all along.
  EXPECT_EQ(LineOf(firstDump, "scene ").rfind("scene 6000, location 6000, ", 0), 0u) << firstDump;
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    SCOPED_TRACE(copies[i].name);
    EXPECT_EQ(seconds[i].exitCode, copies[i].exitCode) << seconds[i].output;
    const bool refused = seconds[i].output.find("another copy of the game already plays the save folder " +
                                                std::string(game.Deluxe() ? "save_p\\" : "save\\")) !=
                         std::string::npos;
    EXPECT_EQ(refused, copies[i].exitCode != 0) << seconds[i].output;
  }
  // The locks went with the first copy: the next one plays the folder.
  InputScript again;
  again.At(150, game.DumpLine("again.txt"));
  const OrvRun next = game.Run({"--frames", "160", "--new-game", kSampleNewGame, "--no-encounters"}, again);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  const std::string dump = game.Read("again.txt");
  EXPECT_EQ(LineOf(dump, "scene ").rfind("scene 6000, location 6000, ", 0), 0u) << dump;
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
// the runs: each keeps its own lock, so runs side by side (ctest -j), each
// on a game folder of its own, never take each other for a second copy.
TEST_P(WholeProgram, RunsSideBySideWhateverLockFolderTheCallerNames) {
  TempFolder folder, secondFolder;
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
  const OrvRun second = RunOrv(GetParam(), secondFolder.Path(), secondFolder.Path(), {"--frames", "10"});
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
