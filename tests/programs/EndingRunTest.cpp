// The end of a scenario through orv-run: a scenario made at the title is
// finished on the final chest and saved as cleared, after which the title
// offers the books and the encyclopedia shows the hero; answering "いいえ"
// leaves every file as it was; a scenario made with the earlier game's
// companions holds them as characters 20-23.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"
#include "world/records/DungeonRecord.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEndingCode = "7,12,34,56,89";
using keycode::kEnter;
constexpr int kYes = 'J', kNo = 'K';
// The hero's template, whose portrait is his book entry.
constexpr int kHeroEntry = 237;

// The ending's timing for scenario 07-12-34-56-89 made at the title and
// warped onto the final chest at once: the ending starts near frame 4,200
// and asks whether to save near frame 14,800 in both editions. `answer` is
// tapped a few times from frame 15,000 (the question, then its
// confirmation), Enter from 15,400 ends the closing movie, and the main menu
// stands by frame 16,500. The answer keys are digits to the main menu, so
// they stop before the closing movie could end; Enter means nothing there.
constexpr int kAnswerFrom = 15000, kEnterFrom = 15400, kOnTheMainMenu = 16500;

std::string EndingKeys(int answer, int answers) {
  std::ostringstream s;
  for (int i = 0; i < answers; ++i) s << kAnswerFrom + 100 * i << " key tap " << answer << "\n";
  for (int f = 4500; f < kOnTheMainMenu - 100; f += 100)
    if (f < kAnswerFrom - 100 || f >= kEnterFrom) s << f << " key tap " << kEnter << "\n";
  return s.str();
}

class EndingRun : public SampleGameTest {
 protected:
  // The byte of slot 0's summary in the system file at `offset`.
  int SummaryByte(int offset) const {
    const std::string system = ReadAll(game.SaveFolder() / "orv10000c");
    const std::size_t at = static_cast<std::size_t>((Deluxe() ? 2 : 0) + offset);
    return at < system.size() ? static_cast<unsigned char>(system[at]) : -1;
  }
  // "X Y" of the final chest: the start of floor 0's corridor to the surface
  // exit in the final dungeon, drawn 'C' in the scenario dump's floor grid.
  std::string FinalChest() const {
    const ProgramResult dump = game.Scenario({"--code", kEndingCode, "--difficulty", "2"});
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    std::istringstream in(dump.output);
    std::string line;
    const std::string head = "dungeon " + std::to_string(FinalDungeonIndex) + " id ";
    while (std::getline(in, line) && line.rfind(head, 0) != 0) {
    }
    if (!std::getline(in, line) || line.rfind("  floor 0 ", 0) != 0) return "";
    std::string found;
    for (int y = 0; std::getline(in, line) && line.rfind("    ", 0) == 0; ++y) {
      const std::size_t x = line.find('C', 4);
      if (x != std::string::npos) found += std::to_string(x - 4) + " " + std::to_string(y);
    }
    return found.find(' ') == found.rfind(' ') ? found : "";  // exactly one
  }
  // A scenario made at the title and slot "1" played after the slot's
  // flash; the party is put on the final chest ("X Y") and the ending's
  // question answered `answers` times by `answer`. The state is dumped into
  // "ending.txt" during the ending and into "after.txt" on the main menu.
  InputScript EndingScript(const std::string& chest, int answer, int answers) const {
    InputScript s = TitleMakingScript();
    s.TapAt(700, 97);
    s.At(1000, "test warp dungeon " + std::to_string(FinalDungeonIndex) + " 0 " + chest);
    s.At(6000, game.DumpLine("ending.txt"));
    s.Raw(EndingKeys(answer, answers));
    s.At(kOnTheMainMenu, game.DumpLine("after.txt"));
    return s;
  }
  // The dumps of EndingScript: the ending ran, then the main menu stood.
  void ExpectTheEndingThenTheMainMenu() const {
    EXPECT_NE(LineOf(game.Read("ending.txt"), "scene 2000,"), "") << LineOf(game.Read("ending.txt"), "scene ");
    EXPECT_NE(LineOf(game.Read("after.txt"), "scene 3000,"), "") << LineOf(game.Read("after.txt"), "scene ");
  }
};

// (a) Made at the title, the scenario ends when the party is put on the
// final chest: both questions answered "はい", the closing movie ended by
// Enter; the slot is saved as cleared, NORMAL's clear flag is written, the
// main menu offers the books and the encyclopedia shows the hero.
TEST_P(EndingRun, AScenarioMadeAtTheTitleIsFinishedAndSaved) {
  const std::string chest = FinalChest();
  ASSERT_NE(chest, "");
  InputScript s = EndingScript(chest, kYes, 3);
  s.TapAt(kOnTheMainMenu + 100, 51);  // "3": the encyclopedia
  s.TapAt(kOnTheMainMenu + 300, 57);  // "9": closed again
  s.ShotAt(kOnTheMainMenu + 200, "ending-hero-entry");
  const OrvRun r = game.Run({"--frames", std::to_string(kOnTheMainMenu + 400)}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;
  ExpectTheEndingThenTheMainMenu();

  EXPECT_EQ(SummaryByte(5), 1);  // cleared
  const std::string flags = ReadAll(game.Game() / "save" / "orv10000e");
  ASSERT_EQ(flags.size(), 4u);
  EXPECT_EQ(flags, std::string("\0\1\0\0", 4));
  const std::string seen = ReadAll(game.Game() / "Data" / "ZukanDsb.dat");
  ASSERT_GT(seen.size(), static_cast<std::size_t>(kHeroEntry / 8));
  EXPECT_NE(static_cast<unsigned char>(seen[kHeroEntry / 8]) & (1 << (kHeroEntry % 8)), 0);
  // The cleared slot still loads whole.
  const ProgramResult load = game.Scenario({"--load-slot", "0"});
  EXPECT_EQ(load.exitCode, 0) << load.output;
  EXPECT_NE(load.output.find("code 07-12-34-56-89"), std::string::npos);
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// (b) "いいえ" to the first question: the closing movie follows and nothing
// is written; the save folder is byte for byte the one the making left.
TEST_P(EndingRun, AnsweringNoWritesNothing) {
  const std::string chest = FinalChest();
  ASSERT_NE(chest, "");
  const OrvRun made = game.Run({"--frames", "650"}, TitleMakingScript());
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const auto before = FilesUnder(game.SaveFolder());
  ASSERT_FALSE(before.empty());
  fs::remove_all(game.SaveFolder());

  const OrvRun r = game.Run({"--frames", std::to_string(kOnTheMainMenu + 100)}, EndingScript(chest, kNo, 1));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectTheEndingThenTheMainMenu();
  EXPECT_EQ(SummaryByte(5), 0);
  EXPECT_FALSE(fs::exists(game.Game() / "save" / "orv10000e"));
  const auto now = FilesUnder(game.SaveFolder());
  EXPECT_EQ(now.size(), before.size());
  for (const auto& [name, bytes] : before) {
    const auto it = now.find(name);
    EXPECT_TRUE(it != now.end() && it->second == bytes) << name;
  }
}

// (d) With the earlier game's folder given, the wizard asks whether to take
// its companions over and lists its finished slots; the scenario made from
// its first slot holds four of them as characters 20-23 (the member of kind
// 28 and the unnamed one left out, the 20-byte name cut to whole
// characters), and the earlier game's files are untouched.
TEST_P(EndingRun, MakingImportsTheEarlierGamesCompanions) {
  const fs::path earlier = game.Folder() / "earlier";
  const ProgramResult written = RunBuiltProgram("orv-sample-data", {"--earlier-game", earlier.string()});
  ASSERT_EQ(written.exitCode, 0) << written.output;
  const auto earlierFiles = FilesUnder(earlier / "save");

  InputScript s = TitleMakingScript(true);
  s.ShotAt(125, "making-import-list");
  const OrvRun r = game.Run({"--frames", "800"}, s, {"ORV_LEGACY_DIR=" + earlier.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-");

  const ProgramResult load = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(load.exitCode, 0) << load.output;
  const struct {
    const char* id;
    const char8_t* line;
  } companions[] = {
      {"20", u8"20 cast template 7 \"森の弓手\""},
      {"21", u8"21 cast template 25 \"森の賢者\""},
      {"22", u8"22 cast template 27 \"流れの傭兵\""},
      {"23", u8"23 cast template 32 \"アルスランベルクの\""},
  };
  for (const auto& c : companions) EXPECT_NE(LineOf(load.output, Utf8(c.line)), "") << "character " << c.id;
  EXPECT_EQ(FilesUnder(earlier / "save"), earlierFiles);
}

// (e) An earlier slot whose party file has the wrong size is not usable: with
// both finished slots so, the wizard asks nothing about the earlier game
// and the scenario is made with its own cast.
TEST_P(EndingRun, MakingSkipsEarlierSlotsReadOnlyInPart) {
  const fs::path earlier = game.Folder() / "earlier";
  const ProgramResult written = RunBuiltProgram("orv-sample-data", {"--earlier-game", earlier.string()});
  ASSERT_EQ(written.exitCode, 0) << written.output;
  for (const char* party : {"orv10020c", "orv10120c"})
    std::ofstream(earlier / "save" / party, std::ios::binary | std::ios::app) << 'x';

  const OrvRun r = game.Run({"--frames", "700"}, TitleMakingScript(), {"ORV_LEGACY_DIR=" + earlier.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const ProgramResult load = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(load.exitCode, 0) << load.output;
  EXPECT_NE(LineOf(load.output, "[header]"), "") << load.output;
  EXPECT_EQ(LineOf(load.output, Utf8(u8"20 cast template 7 \"森の弓手\"")), "");
  EXPECT_EQ(LineOf(load.output, Utf8(u8"20 cast template 109 \"湖の魔術師\"")), "");
}

// The ending and the epilogues of one scenario agree (orv-scenario
// --ending): a king killed by the adversary before the game began (state
// 1/1), whose page tells that he fell at the castle, is named among those
// who left in words that hold for the dead: with the people and the castle's
// folk he watches over the kingdom from where he is.
TEST_P(EndingRun, TheEndingsWordsHoldForADeadKing) {
  std::string code, output;
  for (int n = 1; n < 100 && code.empty(); ++n) {
    const std::string c = std::to_string(n) + ",9,9,9,9";
    const ProgramResult s = game.Scenario({"--code", c, "--difficulty", "1", "--ending"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    if (LineOf(s.output, " 2 family ").find(" state 1/1 ") == std::string::npos) continue;
    code = c;
    output = s.output;
  }
  ASSERT_FALSE(code.empty()) << "no code has the king killed before the game";
  const std::string ending = output.substr(output.find("[ending]"));
  const std::string king = LineOf(ending, "entry 2,");
  EXPECT_NE(king.find(", death:"), std::string::npos) << code << "\n" << ending;
  const std::string family = LineOf(output, " 2 family ");
  const std::size_t quote = family.find('"');
  ASSERT_NE(quote, std::string::npos) << family;
  const std::string name = family.substr(quote + 1, family.find('"', quote + 1) - quote - 1);
  const std::string fates = ending.substr(0, ending.find("[epilogues]"));
  EXPECT_NE(fates.find(Utf8(u8"この国の民も城に仕えた者も") + name + Utf8(u8"も、今はそれぞれの居場所")),
            std::string::npos)
      << code << "\n" << fates;
  EXPECT_EQ(fates.find(Utf8(u8"暮らしている")), std::string::npos) << code << "\n" << fates;
}

// A princess the party never found (still held, or under another name) in a
// scenario whose king is free again: the ending's text tells her still lost
// ("今もなお、行方が知れぬまま"), and her epilogue page tells the same
// ("未だ、消息は不明。"), not that she was rescued later.
TEST_P(EndingRun, APrincessNeverFoundIsLostInTheTextAndOnHerPage) {
  std::string code, output;
  for (int n = 1; n < 100 && code.empty(); ++n) {
    const std::string c = std::to_string(n) + ",9,9,9,9";
    const ProgramResult s = game.Scenario({"--code", c, "--difficulty", "1", "--ending"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    if (LineOf(s.output, " 2 family ").find(" state 4/4 ") == std::string::npos) continue;
    for (const char* heir : {" 4 family ", " 5 family "}) {
      const std::string line = LineOf(s.output, heir);
      if (line.find(" state 2/2 ") != std::string::npos || line.find(" state 3/3 ") != std::string::npos) code = c;
    }
    output = s.output;
  }
  ASSERT_FALSE(code.empty()) << "no code has a princess not found beside a free king";
  const std::string ending = output.substr(output.find("[ending]"));
  const std::string text = ending.substr(0, ending.find("[epilogues]"));
  const std::string lost = LineOf(text, Utf8(u8"| 　そして、"));
  EXPECT_NE(lost.find(Utf8(u8"今もなお、行方が知れぬままである。")), std::string::npos) << code << "\n" << text;
  int pages = 0;
  for (const int heir : {4, 5}) {
    const std::string family = LineOf(output, " " + std::to_string(heir) + " family ");
    if (family.find(" state 2/2 ") == std::string::npos && family.find(" state 3/3 ") == std::string::npos) continue;
    const std::string page = ending.substr(ending.find("entry " + std::to_string(heir) + ","));
    const std::string name = page.substr(page.find(": ") + 2, page.find(',', page.find(": ")) - page.find(": ") - 2);
    EXPECT_NE(lost.find(name), std::string::npos) << code << " " << name << "\n" << text;
    EXPECT_EQ(page.substr(page.find('\n') + 1, page.find('\n', page.find('\n') + 1) - page.find('\n') - 1),
              Utf8(u8"| 未だ、消息は不明。"))
        << code << "\n" << page.substr(0, 200);
    ++pages;
  }
  EXPECT_GE(pages, 1);
  EXPECT_EQ(ending.find(Utf8(u8"後日、救出さる。")), std::string::npos) << code << "\n" << ending;
}

INSTANTIATE_TEST_SUITE_P(Editions, EndingRun, ::testing::Values("deluxe", "standard"));

}  // namespace
