// Saves through the programs where the system stands in the way: a save
// past the file-size limit, a part that is a link to a device, a save folder
// that cannot be read. Each is said with its real cause, and the game goes
// on as it was.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/FileSizeLimit.h"
#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "programs/SummaryFileEdit.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

class SaveFaultRun : public SampleGameTest {
 protected:
  std::string FolderName() const { return Deluxe() ? "save_p\\" : "save\\"; }
};

// The lines of a program's output.
std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A save that passes the limit on the size of a file (the worlds' part is
// larger than 100 KB) fails as any other failed save: the camp says so and
// standard error names the file and the system's reason, the slot keeps its
// previous save, and play goes on with the game as it stands.
TEST_P(SaveFaultRun, ASaveBeyondTheFileSizeLimitFailsWithAWordAndTheGameGoesOn) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));  // in play: the introduction is skipped
  // Loaded from the title; the deluxe edition's summoning answered.
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n");
  if (Deluxe()) AnswerSummoning(s, 700);
  s.Raw("1251 test gold 777\n");
  s.Raw("1252 " + game.DumpLine("before.txt") + "\n");
  InputScript camp(1260);
  camp.Tap(Pad(9), 40);  // the camp
  camp.Tap(Pad(8), 30);  // 旅の記録
  camp.Tap(Pad(1), 20);  // セーブ
  camp.Tap(Pad(1), 60);  // セーブする
  camp.Shot("failed");   // "セーブできませんでした。"
  camp.Wait(60);
  camp.Line(game.DumpLine("after.txt"), 10);
  camp.Tap(13, 30);      // Enter closes the caption
  camp.Tap(Pad(9), 30);  // the camp menu
  camp.Tap(Pad(9), 90);  // the field
  camp.Line(game.DumpLine("field.txt"), 10);
  s.Raw(camp.Text());
  for (const FrameShot& shot : camp.Shots()) s.ShotAt(shot.frame, shot.name);
  std::map<std::string, std::string> slot;
  for (const auto& [name, bytes] : FilesUnder(game.SaveFolder()))
    if (name.rfind("orv100", 0) == 0 && name != "orv10000c") slot[name] = bytes;
  OrvRun r;
  {
    const FileSizeLimit limit(100 * 1024);
    r = game.Run({"--frames", std::to_string(camp.Frame())}, s);
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;  // not 128 + SIGXFSZ
  EXPECT_NE(r.output.find("slot 0 could not be saved: writing " + FolderName() +
                          "orv10003c failed: File too large; the slot keeps its previous save"),
            std::string::npos)
      << r.output;
  ExpectShotMatchesGolden(Edition() + "-save-beyond-the-file-size-limit", r.Shot("failed"));
  const std::string before = game.Read("before.txt");
  ASSERT_EQ(LineOf(before, "gold ").rfind("gold 777,", 0), 0u) << before;
  // In the camp when the save failed, then on the field with the game as it was.
  EXPECT_EQ(LineOf(game.Read("after.txt"), "scene ").rfind("scene 5000, location 6000, ", 0), 0u)
      << game.Read("after.txt");
  const std::string field = game.Read("field.txt");
  EXPECT_EQ(LineOf(field, "scene ").rfind("scene 6000, location 6000, ", 0), 0u) << field;
  EXPECT_EQ(LineOf(field, "gold "), LineOf(before, "gold "));
  EXPECT_EQ(LineOf(field, "member 0:"), LineOf(before, "member 0:"));
  // The previous save is whole and loads.
  std::map<std::string, std::string> now;
  for (const auto& [name, bytes] : FilesUnder(game.SaveFolder()))
    if (name.rfind("orv100", 0) == 0 && name != "orv10000c") now[name] = bytes;
  EXPECT_TRUE(now == slot);
  const ProgramResult back = game.Scenario({"--load-slot", "0"});
  EXPECT_EQ(back.exitCode, 0) << back.output;
  EXPECT_NE(LineOf(back.output, "gold "), LineOf(before, "gold "));
}

// Counts the lines of the output that hold `text`.
std::size_t LinesHolding(const std::string& output, const std::string& text) {
  std::size_t n = 0;
  for (const std::string& line : Lines(output)) n += line.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// The saves the deluxe edition makes on its own, past the file-size limit:
// each one that fails is told on screen where play is, once, and play goes
// on. The camp's autosave as it is left and as it opens (told in the
// camp), the autosave of a change of place (told on the field), and the
// checkpoint before the trip to the second world with the autosave after
// the sage's offer (told once on the second world's field). The standard
// edition saves only when the player asks.
TEST(SaveFaultRunDeluxe, AnAutosaveOrCheckpointThatFailsIsToldOnScreenOnce) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const ProgramResult made =
      game.Scenario({"--code", kSampleCode, "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  int town = -1, x = -1, y = -1;
  ASSERT_EQ(std::sscanf(LineOf(made.output, "trip state ").c_str(), "trip state %*d, return town %d at %d,%d", &town,
                        &x, &y),
            3);
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));  // in play: the introduction is skipped
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n");
  AnswerSummoning(s, 700);
  InputScript play(1260);
  play.Line(game.DumpLine("before.txt"), 10);
  play.Tap(Pad(9), 40);  // the camp (autosave off: nothing saved)
  play.Tap(Pad(8), 30);  // 旅の記録
  play.Tap(Pad(5), 30);  // オートセーブ: on
  play.Tap(Pad(9), 30);  // the camp menu
  play.Tap(Pad(9), 30);  // キャンプ終了: the autosave fails
  play.Shot("camp-left");
  play.Tap(13, 40);  // Enter closes the caption; the camp goes
  play.Line(game.DumpLine("left.txt"), 10);
  play.Tap(Pad(9), 40);  // the camp again: its opening autosave fails
  play.Shot("camp-opened");
  play.Tap(13, 30);
  play.Shot("camp-menu");
  play.Tap(Pad(9), 30);  // キャンプ終了: fails again
  play.Tap(13, 40);
  play.Line("test warp town 0 5 29", 40);  // a change of place: the autosave fails
  play.Shot("town");
  play.Tap(13, 30);
  play.Line(game.DumpLine("town.txt"), 10);
  // The sage met on arriving at his cell: his first offer (five lines),
  // yes, his answer (three lines). The change of place, the checkpoint and
  // the autosave after the offer fail in that one step of the field: one
  // caption on the second world's field tells them.
  play.Line("test trip 1", 1);
  play.Line("test warp town " + std::to_string(town) + " " + std::to_string(x) + " " + std::to_string(y), 58);
  for (int i = 0; i < 5; ++i) play.Tap(13, i < 4 ? 30 : 40);
  play.Tap('1', 40);
  for (int i = 0; i < 3; ++i) play.Tap(13, i < 2 ? 30 : 82);
  play.Shot("away");
  play.Tap(13, 30);
  play.Shot("away-after");
  play.Line(game.DumpLine("away.txt"), 10);
  s.Raw(play.Text());
  for (const FrameShot& shot : play.Shots()) s.ShotAt(shot.frame, shot.name);
  OrvRun r;
  {
    const FileSizeLimit limit(100 * 1024);
    r = game.Run({"--frames", std::to_string(play.Frame())}, s);
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string failed = "slot 0 could not be saved: writing save_p\\orv10003c failed: File too large";
  EXPECT_EQ(LinesHolding(r.output, failed), 6u) << r.output;
  EXPECT_EQ(LinesHolding(r.output, "slot 50 could not be saved: writing save_p\\orv15003c failed: File too large"), 1u)
      << r.output;
  ExpectShotsMatchGoldens(r, "deluxe-autosave-failed-");
  EXPECT_EQ(LineOf(game.Read("left.txt"), "scene ").rfind("scene 6000, location 6000, ", 0), 0u) << game.Read("left.txt");
  EXPECT_EQ(LineOf(game.Read("town.txt"), "scene ").rfind("scene 8000, location 8000, ", 0), 0u) << game.Read("town.txt");
  const std::string away = game.Read("away.txt");
  EXPECT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << away;
  EXPECT_EQ(LineOf(away, "scene ").rfind("scene 6000, location 6000,", 0), 0u) << LineOf(away, "scene ");
  EXPECT_EQ(LineOf(away, "checkpoint slot "), "checkpoint slot 50 present 0");
}

// The quick save asked for while a failed save's caption shows is made like
// any other: the F5 that ends the autosave's caption saves (and fails, past
// the file-size limit, and says so), and so does the F5 that ends that
// save's own caption. Each caption's second line names the cause.
TEST(SaveFaultRunDeluxe, AQuickSaveAskedDuringAFailedSavesCaptionIsMade) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const ProgramResult made = game.Scenario({"--code", kSampleCode, "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));  // in play: the introduction is skipped
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n");
  AnswerSummoning(s, 700);
  InputScript play(1260);
  play.Tap(Pad(9), 40);  // the camp
  play.Tap(Pad(8), 30);  // 旅の記録
  play.Tap(Pad(5), 30);  // オートセーブ: on
  play.Tap(Pad(9), 30);  // the camp menu
  play.Tap(Pad(9), 30);  // キャンプ終了: the autosave fails
  play.Tap(13, 150);     // Enter closes the caption; the camp goes, and the field tells it again
  // Each shot a frame before the key that ends its caption.
  play.Line("test warp town 0 5 29", 10);  // a change of place: the autosave fails
  play.Shot("autosave");
  play.Wait(1);
  play.Tap(keycode::kF5, 10);  // F5 on the autosave's caption: the quick save fails
  play.Shot("quick-save");
  play.Wait(1);
  play.Tap(keycode::kF5, 10);  // F5 on the quick save's caption: it fails again
  play.Tap(13, 30);
  play.Line(game.DumpLine("town.txt"), 10);
  s.Raw(play.Text());
  for (const FrameShot& shot : play.Shots()) s.ShotAt(shot.frame, shot.name);
  OrvRun r;
  {
    const FileSizeLimit limit(100 * 1024);
    r = game.Run({"--frames", std::to_string(play.Frame())}, s);
  }
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Two autosaves and two quick saves.
  EXPECT_EQ(LinesHolding(r.output, "slot 0 could not be saved: writing save_p\\orv10003c failed: File too large"), 4u)
      << r.output;
  ExpectShotsMatchGoldens(r, "deluxe-quick-save-on-a-failed-caption-");
  EXPECT_EQ(LineOf(game.Read("town.txt"), "scene ").rfind("scene 8000, location 8000, ", 0), 0u)
      << game.Read("town.txt");
}

// A part replaced by a link to a device hides the slot at the title and is
// named for what it is, there and by the load; a save folder that cannot
// be read is the one cause both lines of the tool name. A loop of links
// stops any user; a folder without permissions stops all but root.
TEST_P(SaveFaultRun, EachLineNamesTheRealCauseOnce) {
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const fs::path part = game.SaveFolder() / "orv10001c";
  const std::string kept = ReadAll(part);
  fs::remove(part);
  fs::create_symlink("/dev/null", part);
  InputScript s;
  s.Raw("10 key tap 13\n40 key tap 97\n");
  s.Raw("70 " + game.DumpLine("slots.txt") + "\n");
  const OrvRun title = game.Run({"--frames", "80"}, s);
  ASSERT_EQ(title.exitCode, 0) << title.output;
  const std::string device = FolderName() + "orv10001c is a link to a device, not a file";
  EXPECT_NE(title.output.find("slot 0 is shown empty: its file " + device), std::string::npos) << title.output;
  EXPECT_EQ(title.output.find("missing"), std::string::npos) << title.output;
  EXPECT_EQ(LineOf(game.Read("slots.txt"), "scene ").rfind("scene 3000, ", 0), 0u) << game.Read("slots.txt");
  const ProgramResult load = game.Scenario({"--load-slot", "0"});
  EXPECT_EQ(load.exitCode, 1);
  EXPECT_EQ(Lines(load.output), std::vector<std::string>{"orv-scenario-" + Edition() +
                                                         ": slot 0 cannot be loaded: part 01c is a link to a "
                                                         "device, not a file"})
      << load.output;
  fs::remove(part);
  std::ofstream(part, std::ios::binary) << kept;

  struct Case {
    const char* name;
    bool loop;  // else a folder without permissions
    const char* reason;
  };
  const Case cases[] = {{"a loop of links", true, "Too many levels of symbolic links"},
                        {"no permissions", false, "Permission denied"}};
  const fs::path aside = game.Folder() / "saves-aside";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.loop && ::geteuid() == 0) {
      std::printf("skipped as root, whom permissions do not stop: %s\n", c.name);
      continue;
    }
    if (c.loop) {
      fs::rename(game.SaveFolder(), aside);
      fs::create_symlink("loop", game.SaveFolder());
      fs::create_symlink(game.SaveFolder().filename(), game.Game() / "loop");
    } else {
      fs::permissions(game.SaveFolder(), fs::perms::none);
    }
    const ProgramResult tool = game.Scenario({"--load-slot", "0"});
    if (c.loop) {
      fs::remove(game.SaveFolder());
      fs::remove(game.Game() / "loop");
      fs::rename(aside, game.SaveFolder());
    } else {
      fs::permissions(game.SaveFolder(), fs::perms::owner_all);
    }
    EXPECT_EQ(tool.exitCode, 1);
    const std::string folder = "the save folder " + FolderName() + " cannot be read: " + c.reason;
    const std::string name = "orv-scenario-" + Edition() + ": ";
    EXPECT_EQ(Lines(tool.output),
              (std::vector<std::string>{name + folder + "; no saved game can be shown and no game can be saved",
                                        name + "slot 0 cannot be loaded: " + folder}))
        << tool.output;
  }
}

// A new scenario whose first save fails says why. Made from the title, the
// message names the cause (past the file-size limit: the free space); a
// headless run's requested new game ends the run at once with exit status
// 4 and the reason, rather than waiting on the message until its frames run
// out.
TEST_P(SaveFaultRun, ANewScenarioWhoseSaveFailsSaysWhy) {
  InputScript making = TitleMakingScript();
  making.Wait(240);  // the slot's flash, then the save
  making.Shot("not-saved");
  OrvRun title;
  {
    const FileSizeLimit limit(100 * 1024);
    title = game.Run({"--frames", std::to_string(making.Frame() + 10)}, making);
  }
  EXPECT_EQ(title.exitCode, 0) << title.output;
  ExpectShotMatchesGolden(Edition() + "-making-not-saved-file-size", title.Shot("not-saved"));

  struct Case {
    const char* name;
    std::function<void()> harm, mend;
    rlim_t fileSize;
    std::string why;
  };
  const fs::path folder = game.SaveFolder();
  const std::vector<Case> cases = {
      {"past the file-size limit", [] {}, [] {}, 100 * 1024,
       "writing " + FolderName() + "orv10003c failed: File too large"},
      {"a file in the save folder's place", [&] { std::ofstream(folder) << "x"; }, [&] { fs::remove(folder); },
       RLIM_INFINITY, "the save folder " + FolderName() + " is a file, not a folder"},
      {"a game folder that cannot be written", [&] { fs::permissions(game.Game(), fs::perms::owner_read | fs::perms::owner_exec); },
       [&] { fs::permissions(game.Game(), fs::perms::owner_all); }, RLIM_INFINITY,
       "the save folder " + FolderName() + " could not be made: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.why.find("Permission denied") != std::string::npos && ::geteuid() == 0) {
      std::printf("skipped as root, whom permissions do not stop: %s\n", c.name);
      continue;
    }
    fs::remove_all(folder);
    c.harm();
    OrvRun r;
    {
      const FileSizeLimit limit(c.fileSize);
      r = game.Run({"--frames", "3000", "--new-game", kSampleNewGame});
    }
    c.mend();
    EXPECT_EQ(r.exitCode, 4) << r.output;
    EXPECT_NE(r.output.find(": the requested new game cannot start: the scenario was not made and saved: its save "
                            "failed: " + c.why + "\n"),
              std::string::npos)
        << r.output;
  }
}

// A process id that no process has any more.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

// A save interrupted after its commit record and some of its renames, then
// one of its new files or its record damaged (a disk that broke the order
// of the writes), never leaves its slot refused at every start, nor loses
// a game whose files are whole. A save whose files its new summary vouches
// for is finished without its record (lost, cut short or a byte changed)
// and loads with its checks. With the save before it whole in place the
// slot offers that game, and the slot screen says once that the last save
// was lost; with nothing whole in place its files are kept aside, the slot
// screen says so once and the slot takes a new game; with only the new
// summary damaged the new game loads, without its checks.
TEST_P(SaveFaultRun, AnInterruptedSaveWithADamagedFileNeverBlocksItsSlot) {
  // Save A, made by the tool; save B, by the camp's save in play (gold 777).
  const ProgramResult made = game.Scenario({"--code", "3,1,4,1,5", "--difficulty", "1", "--save-slot", "0"});
  ASSERT_EQ(made.exitCode, 0) << made.output;
  ASSERT_TRUE(SetSaveCount(game.SaveFolder() / "orv100.sum", 3));  // in play: the introduction is skipped
  const auto slotFiles = [&] {
    std::map<std::string, std::string> files;
    for (const auto& [name, bytes] : FilesUnder(game.SaveFolder()))
      if (name.rfind("orv100", 0) == 0 && name != "orv10000c" && name.find(".bad") == std::string::npos)
        files[name] = bytes;
    return files;
  };
  const std::map<std::string, std::string> a = slotFiles();
  InputScript play;
  play.Raw("10 key tap 13\n40 key tap 97\n70 key tap 97\n150 key tap 96\n");
  if (Deluxe()) AnswerSummoning(play, 700);
  InputScript camp(1260);
  camp.Line("test gold 777", 10);
  camp.Tap(Pad(9), 40);  // the camp
  camp.Tap(Pad(8), 30);  // 旅の記録
  camp.Tap(Pad(1), 20);  // セーブ
  camp.Tap(Pad(1), 60);  // セーブする
  play.Raw(camp.Text());
  ASSERT_EQ(game.Run({"--frames", std::to_string(camp.Frame() + 10)}, play).exitCode, 0);
  const std::map<std::string, std::string> b = slotFiles();
  ASSERT_EQ(b.size(), a.size());
  ASSERT_NE(b.at("orv10006c"), a.at("orv10006c"));  // the gold

  // B's set as its writer named it: the parts in order, the summary last.
  std::vector<std::string> set;
  for (const auto& [name, bytes] : b)
    if (name != "orv100.sum" && name != "orv10019c") set.push_back(name);
  set.push_back("orv100.sum");
  // The first of them that is not as A has it.
  std::size_t firstChanged = 0;
  while (firstChanged < set.size() && a.at(set[firstChanged]) == b.at(set[firstChanged])) ++firstChanged;
  ASSERT_GT(firstChanged, 0u);
  // The next such part: with the first in place, what stands is A no more.
  std::size_t nextChanged = firstChanged + 1;
  while (nextChanged < set.size() - 1 && a.at(set[nextChanged]) == b.at(set[nextChanged])) ++nextChanged;
  ASSERT_LT(nextChanged, set.size() - 1);

  enum class Then { OffersA, Empty, LoadsB, LoadsBChecked };
  enum class Record { Whole, Gone, Cut, Flipped };
  struct Case {
    const char* name;
    std::size_t renamed;  // the first `renamed` files of the set are in place
    std::string damaged;  // the new file cut short
    Record record;
    Then then;
  };
  const Case cases[] = {
      // What is in place is A, byte for byte: the case.
      {"A in place, a changed part's new file damaged", firstChanged, set[firstChanged], Record::Whole, Then::OffersA},
      {"a changed part in place, the next changed part's new file damaged", nextChanged, set[nextChanged],
       Record::Whole, Then::Empty},
      {"every part in place, the new summary damaged", set.size() - 1, "orv100.sum", Record::Whole, Then::LoadsB},
      {"killed at the first rename, the record gone", 0, "", Record::Gone, Then::LoadsBChecked},
      {"a changed part in place, the record cut short", nextChanged, "", Record::Cut, Then::LoadsBChecked},
      {"every part in place, a byte of the record changed", set.size() - 1, "", Record::Flipped, Then::LoadsBChecked},
      {"A in place, a changed part's new file damaged, the record gone", firstChanged, set[firstChanged], Record::Gone,
       Then::OffersA},
      {"a changed part in place, the next changed part's new file damaged, the record gone", nextChanged,
       set[nextChanged], Record::Gone, Then::Empty},
  };
  const std::string writer = std::to_string(EndedProcess());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(game.SaveFolder());
    fs::create_directories(game.SaveFolder());
    for (const auto& [name, bytes] : a) std::ofstream(game.SaveFolder() / name, std::ios::binary) << bytes;
    std::string record = "orv-slot-set 3\n";
    for (std::size_t i = 0; i < set.size(); ++i) {
      const std::string& bytes = b.at(set[i]);
      char line[96];
      std::snprintf(line, sizeof line, "%s %s %zu %016llx\n", set[i].substr(6).c_str(), writer.c_str(), bytes.size(),
                    static_cast<unsigned long long>(Fnv1a(bytes.data(), bytes.size())));
      record += line;
      const fs::path target = i < c.renamed ? game.SaveFolder() / set[i]
                                            : game.SaveFolder() / (set[i] + "." + writer + ".new");
      std::ofstream(target, std::ios::binary) << (set[i] == c.damaged ? bytes.substr(0, bytes.size() / 2) : bytes);
    }
    switch (c.record) {
      case Record::Whole: break;
      case Record::Gone: record.clear(); break;
      case Record::Cut: record.resize(record.size() / 2); break;
      case Record::Flipped: record[record.find("\n.sum ") + 6] ^= 1; break;  // the summary's writer
    }
    if (!record.empty()) std::ofstream(game.SaveFolder() / "orv100.set", std::ios::binary) << record;

    // The title: シナリオ選択, the slot screen's word when there is one,
    // then slot 1 chosen (its game loaded, or nothing for an empty row).
    InputScript title;
    title.Raw("10 key tap 13\n40 key tap 97\n");
    title.ShotAt(80, "word");
    const int word = c.then == Then::LoadsB || c.then == Then::LoadsBChecked ? 0 : 40;
    if (word != 0) title.TapAt(90, 13);
    title.TapAt(90 + word, Pad(1));
    title.At(130 + word, game.DumpLine("chosen.txt"));
    title.ShotAt(130 + word, "chosen");
    title.TapAt(140 + word, 13);  // a load's notice, when there is one
    title.At(400 + word, game.DumpLine("loaded.txt"));
    const OrvRun r = game.Run({"--frames", std::to_string(410 + word)}, title);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Said once, and never as a refusal.
    EXPECT_EQ(LinesHolding(r.output, "the interrupted save of slot 0"), 1u) << r.output;
    EXPECT_EQ(r.output.find("refused"), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(game.SaveFolder() / "orv100.set"));
    const std::string loaded = game.Read("loaded.txt");
    switch (c.then) {
      case Then::OffersA:
        ExpectShotMatchesGolden(Edition() + "-slot-last-save-lost", r.Shot("word"));
        EXPECT_TRUE(slotFiles() == a);
        EXPECT_EQ(LineOf(loaded, "gold ").rfind("gold 0,", 0), 0u) << loaded;
        break;
      case Then::Empty:
        ExpectShotMatchesGolden(Edition() + "-slot-nothing-whole", r.Shot("word"));
        // Nothing of the slot is offered; its files wait aside.
        EXPECT_EQ(LineOf(game.Read("chosen.txt"), "scene ").rfind("scene 3000, ", 0), 0u) << game.Read("chosen.txt");
        EXPECT_TRUE(slotFiles().empty());
        EXPECT_TRUE(fs::exists(game.SaveFolder() / "orv10006c.bad"));
        EXPECT_NE(r.output.find("no whole game is left in the slot; its files are kept aside as .bad"),
                  std::string::npos)
            << r.output;
        {
          // The emptied slot takes a new game, made from the title.
          InputScript making = TitleMakingScript();
          making.Wait(240);
          ASSERT_EQ(game.Run({"--frames", std::to_string(making.Frame())}, making).exitCode, 0);
          const ProgramResult again = game.Scenario({"--load-slot", "0"});
          EXPECT_EQ(again.exitCode, 0) << again.output;
          EXPECT_EQ(LineOf(again.output, "code "), "code 07-12-34-56-89") << again.output;
        }
        break;
      case Then::LoadsB:
        EXPECT_EQ(LineOf(loaded, "gold ").rfind("gold 777,", 0), 0u) << loaded;
        EXPECT_NE(r.output.find("the slot's parts are loaded without their checks"), std::string::npos) << r.output;
        break;
      case Then::LoadsBChecked:
        EXPECT_EQ(LineOf(loaded, "gold ").rfind("gold 777,", 0), 0u) << loaded;
        EXPECT_EQ(r.output.find("without their checks"), std::string::npos) << r.output;
        EXPECT_TRUE(slotFiles() == b);
        break;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, SaveFaultRun, ::testing::Values("deluxe", "standard"));

}  // namespace
