// Runs the real programs headless through orv-run.
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <thread>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/KeyCodes.h"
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

// A frame the run reached whose picture cannot be written is told apart
// from a frame never reached: it is named with the system's reason, no half
// picture is left, and the run ends with its own exit code (5, before a
// frame never reached, 3). A picture that cannot be opened stands for one
// when no descriptor is left; one past the file-size limit fails as it is
// written.
TEST_P(WholeProgram, AShotThatCannotBeWrittenIsToldFromAFrameNeverReached) {
  TempFolder folder;
  InputScript s;
  s.ShotAt(10, "written");
  s.ShotAt(100000, "late");
  const fs::path unopened = folder.Path() / "no-such-folder" / "unopened.png";
  const OrvRun r = RunOrv(GetParam(), folder.Path(), folder.Path(),
                          {"--frames", "30", "--shot", "20:" + unopened.string()}, s);
  EXPECT_EQ(r.exitCode, 5) << r.output;
  EXPECT_TRUE(fs::exists(r.Shot("written")));
  EXPECT_NE(r.output.find("orv-run: frame 20 was reached, but its picture " + unopened.string() +
                          " could not be written: No such file or directory\n"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("orv-run: frame 100000 was never reached: " + r.Shot("late").string() + " not written"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("frame 20 was never reached"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("frame 10 "), std::string::npos) << r.output;

  InputScript limited;
  limited.ShotAt(10, "cut");
  OrvRun cut;
  {
    const FileSizeLimit limit(1000);
    cut = RunOrv(GetParam(), folder.Path(), folder.Path(), {"--frames", "20"}, limited);
  }
  EXPECT_EQ(cut.exitCode, 5) << cut.output;
  EXPECT_NE(cut.output.find("orv-run: frame 10 was reached, but its picture " + cut.Shot("cut").string() +
                            " could not be written: File too large\n"),
            std::string::npos)
      << cut.output;
  EXPECT_FALSE(fs::exists(cut.Shot("cut")));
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
  // The refusal names the folder whose lock it met: the game folder, or
  // the save folder reached through the link (as it really is).
  const std::string saveFolder = game.Deluxe() ? "save_p\\" : "save\\";
  const std::string real = fs::canonical(game.SaveFolder()).string();
  struct Copy {
    const char* name;
    fs::path folder;
    int exitCode;
    std::string said;
  };
  const Copy copies[] = {
      {"the same game folder", game.Game(), 255,
       "another copy of the game already plays the game folder " + fs::canonical(game.Game()).string() +
           "; only one copy plays a game folder at a time"},
      {"a save folder linked to the first's", linked, 255,
       "another copy of the game already plays the save folder " + saveFolder + " of " +
           fs::canonical(linked).string() + " (" + real + "); only one copy plays a save folder at a time"},
      {"a folder of its own", own, 0, ""}};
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
    if (copies[i].said.empty()) {
      EXPECT_EQ(seconds[i].output.find("already plays"), std::string::npos) << seconds[i].output;
    } else {
      EXPECT_NE(seconds[i].output.find(copies[i].said), std::string::npos) << seconds[i].output;
    }
  }
  // The locks went with the first copy: the next one plays the folder.
  InputScript again;
  again.At(150, game.DumpLine("again.txt"));
  const OrvRun next = game.Run({"--frames", "160", "--new-game", kSampleNewGame, "--no-encounters"}, again);
  EXPECT_EQ(next.exitCode, 0) << next.output;
  const std::string dump = game.Read("again.txt");
  EXPECT_EQ(LineOf(dump, "scene ").rfind("scene 6000, location 6000, ", 0), 0u) << dump;
}

// The processes whose working folder is `folder`: the programs that runs
// started in it.
std::vector<pid_t> ProcessesIn(const fs::path& folder) {
  std::vector<pid_t> found;
  std::error_code error;
  const fs::path wanted = fs::canonical(folder, error);
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos || std::stol(name) == getpid()) continue;
    std::error_code unreadable;
    if (fs::read_symlink(entry.path() / "cwd", unreadable) == wanted && !unreadable)
      found.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return found;
}

// Waits until `done` holds, for a sanitized build's slow start too.
bool WaitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 6000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

// Starts orv-run with its standard output and error going to `output`.
int StartOrvInto(const fs::path& output, const std::vector<std::string>& args) {
  std::vector<std::string> all = {"-c", "exec \"$0\" \"$@\" >\"" + output.string() + "\" 2>&1",
                                  BuiltProgramPath("orv-run")};
  all.insert(all.end(), args.begin(), args.end());
  return StartBuiltProgram("/bin/sh", all);
}

// Two copies in game folders without a save folder, the second's save
// folder a link to where the first's will be. The second starts while the
// link leads nowhere and waits on the title; the first's new game makes its
// save folder and locks it at once. When the second then makes a scenario
// into the slot the first plays, its save finds the folder held: it says so
// on screen and on standard error, and the first's game stays as it was. A
// copy started later on the second folder is refused at once, naming the
// save folder it met through the link.
TEST_P(WholeProgram, ASaveFolderIsLockedFromTheMomentItExists) {
  SampleGame first, second;
  ASSERT_TRUE(first.Write(GetParam()));
  ASSERT_TRUE(second.Write(GetParam()));
  ASSERT_FALSE(fs::exists(first.SaveFolder()));
  fs::create_directory_symlink(first.SaveFolder(), second.SaveFolder());
  const std::string saveFolder = first.Deluxe() ? "save_p\\" : "save\\";

  // The second copy: the opening ended, the title for a while, then the
  // making of a scenario in slot 1.
  InputScript makes(10);
  makes.Tap(13, 300);
  AddScenarioMaking(makes, 1);
  makes.Wait(240);  // the slot's flash, then the save
  const fs::path makesInput = second.File("makes.txt"), refusedShot = second.File("refused.png");
  std::ofstream(makesInput) << makes.Text();
  const int secondRun =
      StartOrvInto(second.File("second-output.txt"),
                   {"--edition", GetParam(), "--game", second.Game().string(), "--frames",
                    std::to_string(makes.Frame() + 10), "--input", makesInput.string(), "--shot",
                    std::to_string(makes.Frame()) + ":" + refusedShot.string()});
  // Held still once it has taken its game folder, long before its making.
  const bool secondStarted = WaitUntil([&] { return LockHeld(second.Game()) && !ProcessesIn(second.Game()).empty(); });
  for (pid_t game : ProcessesIn(second.Game())) kill(game, SIGSTOP);

  InputScript plays;
  plays.At(200, first.DumpLine("first.txt"));
  const fs::path playsInput = first.File("plays.txt");
  std::ofstream(playsInput) << plays.Text();
  const int firstRun = StartBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", first.Game().string(), "--frames", "0", "--new-game",
                  kSampleNewGame, "--no-encounters", "--input", playsInput.string()});
  const bool firstPlays = WaitUntil([&] { return fs::exists(first.File("first.txt")); });
  const bool locked = LockHeld(first.SaveFolder());
  const std::map<std::string, std::string> saved = FilesUnder(first.SaveFolder());
  for (pid_t game : ProcessesIn(second.Game())) kill(game, SIGCONT);
  const int secondExit = WaitBuiltProgram(secondRun);
  const OrvRun later = RunOrv(GetParam(), second.Game(), second.Folder(), {"--frames", "10"});
  const std::map<std::string, std::string> after = FilesUnder(first.SaveFolder());
  kill(firstRun, SIGTERM);
  WaitBuiltProgram(firstRun);
  ASSERT_TRUE(secondStarted);
  ASSERT_TRUE(firstPlays);

  EXPECT_TRUE(locked);
  const std::string real = fs::canonical(first.SaveFolder()).string();
  const std::string output = second.Read("second-output.txt");
  EXPECT_EQ(secondExit, 0) << output;
  EXPECT_NE(output.find("slot 0 could not be saved: another copy of the game plays the save folder " + saveFolder +
                        " (" + real + "); the slot keeps its previous save"),
            std::string::npos)
      << output;
  ExpectShotMatchesGolden(first.Edition() + "-making-save-folder-taken", refusedShot);
  EXPECT_FALSE(saved.empty());
  EXPECT_TRUE(after == saved);
  EXPECT_EQ(later.exitCode, 255) << later.output;
  EXPECT_NE(later.output.find("another copy of the game already plays the save folder " + saveFolder + " of " +
                              fs::canonical(second.Game()).string() + " (" + real + ")"),
            std::string::npos)
      << later.output;
}

// Reads what a run writes into the pipe `fifo` (a test dump there holds the
// run at its frame until it is read); empty when nothing came in a minute.
std::string ReadFifo(const fs::path& fifo) {
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  std::string text;
  if (fd < 0) return text;
  char buffer[4096];
  for (int i = 0; i < 6000; ++i) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n == 0 && !text.empty()) break;  // written and closed
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  close(fd);
  return text;
}

// The two copies: A plays its game folder, B plays another; while
// both play, B's save folder is renamed and a link to A's put in its place.
// B's save (deluxe: F5; standard: the camp's) is refused, on screen and on
// standard error, naming both folders; B plays on, and neither game changes:
// A's slot 0 loads A's game, B's own folder B's.
TEST_P(WholeProgram, ASaveNeverGoesThroughALinkPutInPlaceOfItsFolder) {
  SampleGame a, b;
  ASSERT_TRUE(a.Write(GetParam()));
  ASSERT_TRUE(b.Write(GetParam()));
  const std::string saveFolder = a.Deluxe() ? "save_p\\" : "save\\";
  InputScript plays;
  plays.At(200, a.DumpLine("a.txt"));
  const fs::path playsInput = a.File("plays.txt");
  std::ofstream(playsInput) << plays.Text();
  const int aRun = StartBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", a.Game().string(), "--frames", "0", "--new-game",
                  kSampleNewGame, "--no-encounters", "--input", playsInput.string()});
  const bool aPlays = WaitUntil([&] { return fs::exists(a.File("a.txt")); });

  // B: its game made and saved, then held at the pipe until the link is in
  // place; then its save.
  const fs::path fifo = b.File("held");
  mkfifo(fifo.c_str(), 0600);
  InputScript s(190);
  s.Line(b.DumpLine("b-playing.txt"), 10);
  s.Line("test dump " + fifo.string(), 30);
  if (b.Deluxe()) {
    s.Tap(keycode::kF5, 30);
  } else {
    s.Tap(Pad(9), 40);  // the camp
    s.Tap(Pad(8), 30);  // 旅の記録
    s.Tap(Pad(1), 20);  // セーブ
    s.Tap(Pad(1), 60);  // セーブする
  }
  s.Shot("refused");
  s.Wait(60);
  s.Line(b.DumpLine("b-after.txt"), 10);
  const fs::path bInput = b.File("b-script.txt"), refused = b.File("refused.png");
  std::ofstream(bInput) << s.Text();
  const std::string shot = std::to_string(s.Shots()[0].frame) + ":" + refused.string();
  const int bRun = StartOrvInto(b.File("b-output.txt"),
                                {"--edition", GetParam(), "--game", b.Game().string(), "--frames",
                                 std::to_string(s.Frame()), "--new-game", "9,8,7,6,5:1", "--no-encounters", "--input",
                                 bInput.string(), "--shot", shot});
  const bool bPlays = WaitUntil([&] { return fs::exists(b.File("b-playing.txt")); });
  const fs::path own = b.Folder() / "own-saves";
  fs::rename(b.SaveFolder(), own);
  fs::create_directory_symlink(a.SaveFolder(), b.SaveFolder());
  const std::map<std::string, std::string> aSaves = FilesUnder(a.SaveFolder()), bSaves = FilesUnder(own);
  const bool bHeld = !ReadFifo(fifo).empty();
  const int bExit = WaitBuiltProgram(bRun);
  const std::map<std::string, std::string> aAfter = FilesUnder(a.SaveFolder()), bAfter = FilesUnder(own);
  kill(aRun, SIGTERM);
  WaitBuiltProgram(aRun);
  ASSERT_TRUE(aPlays);
  ASSERT_TRUE(bPlays);
  ASSERT_TRUE(bHeld);

  const std::string output = b.Read("b-output.txt");
  EXPECT_EQ(bExit, 0) << output;
  EXPECT_NE(output.find("slot 0 could not be saved: the save folder " + saveFolder + " leads to " +
                        fs::canonical(a.SaveFolder()).string() +
                        ", which another copy of the game plays, no longer to the folder this game plays (" +
                        fs::canonical(own).string() + "); the slot keeps its previous save"),
            std::string::npos)
      << output;
  ExpectShotMatchesGolden(b.Edition() + "-save-folder-swapped", refused);
  // B plays on (deluxe on the field, standard in the camp's record).
  EXPECT_EQ(LineOf(b.Read("b-after.txt"), "scene ").rfind(b.Deluxe() ? "scene 6000, " : "scene 5000, ", 0), 0u)
      << b.Read("b-after.txt");
  EXPECT_FALSE(aSaves.empty());
  EXPECT_TRUE(aAfter == aSaves);
  EXPECT_TRUE(bAfter == bSaves);
  const ProgramResult aGame = a.Scenario({"--load-slot", "0"});
  EXPECT_EQ(LineOf(aGame.output, "code "), "code 01-02-03-04-05") << aGame.output;
  fs::remove(b.SaveFolder());
  fs::rename(own, b.SaveFolder());
  const ProgramResult bGame = b.Scenario({"--load-slot", "0"});
  EXPECT_EQ(LineOf(bGame.output, "code "), "code 09-08-07-06-05") << bGame.output;
}

// A run killed outright takes its program with it: the program does not
// play on under init, holding its folders' locks.
TEST_P(WholeProgram, AKilledRunEndsTheProgramItStarted) {
  TempFolder folder;  // the test's working folder; the program's is its own
  const fs::path game = folder.Path() / "game";
  fs::create_directories(game);
  const int run = StartBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "0"});
  const bool started = WaitUntil([&] { return LockHeld(game) && !ProcessesIn(game).empty(); });
  kill(run, SIGKILL);
  WaitBuiltProgram(run);
  const bool ended = WaitUntil([&] { return ProcessesIn(game).empty(); });
  for (pid_t left : ProcessesIn(game)) kill(left, SIGKILL);
  ASSERT_TRUE(started);
  EXPECT_TRUE(ended);
  EXPECT_FALSE(LockHeld(game));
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
