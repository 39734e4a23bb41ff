// orv-scenario saves a made scenario into a slot and loads it back: the
// record and part hashes of the two dumps are equal.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"
#include "support/SampleTargetIn.h"
#include "support/ScenarioToolRun.h"
#include "support/TempFolder.h"

namespace {

using scenariotool::RunTool;

// The body of a "[name]" section of a dump.
std::string Section(const std::string& dump, const std::string& name) {
  // The result starts with the header line and stops before the newline ahead of the next header:
  // "[a]\nx\n[b]\ny" gives "[a]\nx" for a. A section that is absent gives an empty string, so two
  // dumps that both lack it compare equal unless the caller checks for that.
  const std::size_t start = dump.find("[" + name + "]\n");
  if (start == std::string::npos) return {};
  const std::size_t end = dump.find("\n[", start + 1);
  return dump.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The sample game's tables in the folder; the tool's arguments for it.
std::string SampleGame(const TempFolder& folder) {
  SampleTarget target = SampleTargetIn(folder.Path());
  EXPECT_TRUE(WriteSampleTables(target));
  return std::string("--edition ") + (IsDeluxe ? "deluxe" : "standard") + " --game " + folder.Path().string();
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  // Keyed by full path, so comparing two of these maps shows a file added, removed or changed.
  // Folders without files leave no trace in it.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

const std::string kSaveFolder = IsDeluxe ? "save_p" : "save";

// Makes the scenario of the code and difficulty into the slot with the tool.
::testing::AssertionResult SaveWithTool(const std::string& base, const char* code, int difficulty, int slot) {
  // Starts as a failure, so success needs an exit code of 0 actually reported by the run.
  int rc = -1;
  const std::string said = RunTool(base + " --code " + code + " --difficulty " + std::to_string(difficulty) +
                                       " --save-slot " + std::to_string(slot),
                                   &rc);
  if (rc == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "exit " << rc << "\n" << said;
}

// The dump without what only the making knows: the roster's and the
// generators' run figures (attempts, restarts, fallbacks, searches, draws),
// and without the summary of a loaded slot.
std::string GameOfDump(const std::string& dump) {
  std::string kept, line;
  // Holds from one header to the next: a line starting with "[" decides it anew, and the lines
  // below follow that decision.
  bool skip = false;
  for (std::size_t at = 0; at < dump.size();) {
    const std::size_t end = dump.find('\n', at);
    line = dump.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? dump.size() : end + 1;
    if (line.rfind("[", 0) == 0)
      skip = line == "[roster]" || line == "[slot]" || line == "[fallbacks]" || line == "[feature searches]" ||
             line == "[draws]";
    if (skip) continue;
    // Keeps the count itself and cuts the run figures: "count 7, whole restarts 2" becomes "count
    // 7". Without that text find gives npos and the line stays whole.
    if (line.rfind("count ", 0) == 0) line = line.substr(0, line.find(", whole restarts"));
    kept += line + "\n";
  }
  return kept;
}

// The first line where two texts part, both versions.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  const std::size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  // On a last line without a newline, npos - from is still at least what remains, so the whole
  // line is taken.
  auto lineAt = [from](const std::string& t) { return t.substr(from, t.find('\n', from) - from); };
  return "made: " + lineAt(a) + "\nloaded: " + lineAt(b);
}

}  // namespace

TEST(ScenarioToolSlots, ALoadedSlotDumpsAsTheMadeScenario) {
  TempFolder folder;
  const std::string base = SampleGame(folder);
  // Slot 2 is used for all three difficulties, so the second and third saves also have to replace
  // an older game completely.
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    int rc = -1;
    const std::string made =
        RunTool(base + " --code 1,2,3,4,5 --difficulty " + std::to_string(difficulty) + " --save-slot 2", &rc);
    ASSERT_EQ(rc, 0) << made;
    const std::string loaded = RunTool(base + " --load-slot 2", &rc);
    ASSERT_EQ(rc, 0) << loaded;
    // Guards the comparison below, which two dumps empty of game sections would pass.
    ASSERT_NE(made.find("[dungeons]"), std::string::npos);
    const std::string game = GameOfDump(made), back = GameOfDump(loaded);
    // Compared as a bool so that a failure prints one pair of lines instead of two whole dumps.
    EXPECT_TRUE(game == back) << FirstDifference(game, back);
    // The three dungeons kept for the second world stay in it; the
    // standard edition lists none of them among its world's sites.
    const int count = difficulty == 3 ? 16 : 14;
    // With 16 dungeons these are numbers 12 to 14, with 14 they are 10 to 12; the last dungeon is
    // left out.
    for (int d = count - 4; d <= count - 2; ++d) {
      const std::string line = "dungeon " + std::to_string(d) + " id ";
      // The newline in front ties the match to the start of a line. The search for the line's end
      // then begins at at + 1, or it would find this same newline and yield an empty line.
      const std::size_t at = loaded.find("\n" + line);
      ASSERT_NE(at, std::string::npos) << line;
      EXPECT_NE(loaded.substr(at, loaded.find('\n', at + 1) - at).find(" world 1 "), std::string::npos) << line;
    }
  }
}

TEST(ScenarioToolSlots, ASavedSlotLoadsBackWithEqualHashes) {
  TempFolder folder;
  const std::string base = SampleGame(folder);
  int rc = -1;
  const std::string saved = RunTool(base + " --code 3,1,4,1,5 --difficulty 2 --save-slot 4", &rc);
  ASSERT_EQ(rc, 0) << saved;
  // Saving a slot also writes the system file that holds the slot records.
  EXPECT_TRUE(folder.Exists(std::string(IsDeluxe ? "save_p" : "save") + "/orv10000c"));
  const std::string loaded = RunTool(base + " --load-slot 4", &rc);
  ASSERT_EQ(rc, 0) << loaded;
  for (const char* section : {"hashes", "save parts", "characters", "party"}) {
    SCOPED_TRACE(section);
    // Section includes the header, so a non-empty result means the section is there, and the
    // equality below is not between two absent ones.
    EXPECT_FALSE(Section(saved, section).empty());
    EXPECT_EQ(Section(loaded, section), Section(saved, section));
  }

  // Slot 5 is a valid number with no game in it, so the tool exits with 1. The arguments below are
  // wrong in themselves, a slot out of range or a difficulty given with a load, and exit with 2.
  RunTool(base + " --load-slot 5", &rc);
  EXPECT_EQ(rc, 1);
  for (const char* bad : {" --load-slot 8", " --load-slot 49", " --code 1,2,3,4,5 --difficulty 1 --save-slot 58",
                          " --load-slot 4 --difficulty 1"}) {
    RunTool(base + bad, &rc);
    EXPECT_EQ(rc, 2) << bad;
  }
}

TEST(ScenarioToolSlots, ADumpWritesNothingIntoTheGameFolder) {
  TempFolder folder;
  const std::string base = SampleGame(folder);
  // A game in slot 0 (and, deluxe, its checkpoint), whose prologue a dump
  // once replaced.
  ASSERT_TRUE(SaveWithTool(base, "3,1,4,1,5", 2, 0));
  int rc = -1;
  if (IsDeluxe) {
    ASSERT_TRUE(SaveWithTool(base, "3,1,4,1,5", 2, 50));
    const std::string checkpoint = RunTool(base + " --load-slot 50", &rc);
    ASSERT_EQ(rc, 0) << checkpoint;
  }
  const auto before = FilesUnder(folder.Path());
  // The snapshot has to contain slot 0's part 19c, or the comparison after the dump could not show
  // that it was left alone.
  ASSERT_EQ(before.count((folder.Path() / kSaveFolder / "orv10019c").string()), 1u);
  // No --save-slot here: the scenario is made and printed only.
  const std::string dump = RunTool(base + " --code 9,8,7,6,5 --difficulty 3", &rc);
  ASSERT_EQ(rc, 0) << dump;
  EXPECT_NE(Section(dump, "prologue").find("kind"), std::string::npos);
  EXPECT_TRUE(FilesUnder(folder.Path()) == before);

  // --maps is taken from the working folder, as the other paths are.
  TempFolder elsewhere;
  // Run through the shell so that the tool starts in another folder than the game's. The && chain
  // makes a failed cd or mkdir fail the whole command, and maps is relative, so where the files
  // land shows which folder it was resolved against.
  const std::string command = std::string("cd ") + elsewhere.Path().string() + " && mkdir maps && " + ORV_TEST_BINARY_DIR +
                              "/bin/orv-scenario " + base + " --code 9,8,7,6,5 --difficulty 3 --maps maps > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "maps"));
  EXPECT_FALSE(std::filesystem::is_empty(elsewhere.Path() / "maps"));
}

TEST(ScenarioToolSlots, ASlotWithAPartOfAnotherScenarioIsRefused) {
  TempFolder folder;
  const std::string base = SampleGame(folder);
  ASSERT_TRUE(SaveWithTool(base, "3,1,4,1,5", 3, 4));
  ASSERT_TRUE(SaveWithTool(base, "2,7,1,8,2", 2, 5));
  int rc = -1;
  const auto save = folder.Path() / kSaveFolder;
  // File names are orv1, the two-digit slot, then the part, so this puts slot 5's part 10c in slot
  // 4. The part is just as the tool saved it; it only belongs to another scenario.
  std::filesystem::copy_file(save / "orv10510c", save / "orv10410c", std::filesystem::copy_options::overwrite_existing);
  const std::string said = RunTool(base + " --load-slot 4", &rc);
  EXPECT_EQ(rc, 1) << said;
  EXPECT_NE(said.find("slot 4 cannot be loaded: part 10c"), std::string::npos) << said;
}

TEST(ScenarioToolSlots, RunsInParallelInOneFolderAllSaveTheirSlots) {
  TempFolder folder;
  const std::string base = SampleGame(folder);
  // Four runs go in the background, each with its slot number as the first code value, so the
  // scenarios differ. The process ids are waited for one by one because a bare wait returns 0 even
  // when a run failed.
  std::string command = "pids=''; for slot in 1 2 3 4; do " + std::string(ORV_TEST_BINARY_DIR) +
                        "/bin/orv-scenario " + base +
                        " --code $slot,2,3,4,5 --difficulty 2 --save-slot $slot > /dev/null & pids=\"$pids $!\"; "
                        "done; failed=0; for pid in $pids; do wait $pid || failed=1; done; exit $failed";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int rc = -1;
  // Loaded only after all four have ended, so a slot or shared file spoiled by another run's
  // writes would show here.
  for (int slot = 1; slot <= 4; ++slot) {
    SCOPED_TRACE(slot);
    const std::string loaded = RunTool(base + " --load-slot " + std::to_string(slot), &rc);
    EXPECT_EQ(rc, 0) << loaded;
  }
  // A name with .new or .tmp would be a temporary file that a run left behind in the shared
  // folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path() / kSaveFolder)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".new"), std::string::npos) << name;
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}
