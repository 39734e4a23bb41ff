// The table of the input script's test commands: the README lists the same
// commands with the same arguments, a line whose words are not a command's
// arguments is refused with them and changes nothing, and a good line does
// what its row says without a word.

#include "TestCommands.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/display/Display.h"
#include "world/items/ItemContainers.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/SceneWords.h"

namespace {

// What a test command may change, as one comparable text.
std::string GameWords() {
  std::ostringstream words;
  words << "gold " << g_PartyRecord.gold << " screen-mode " << ScreenModeToggle << " over " << GameOverPending
        << " trip " << g_OtherWorldBlock.tripState << " items " << g_ItemContainers.partyItems.Count() << " flags";
  for (int f = 0; f < ScenarioFlagCount; ++f)
    if (TestScenarioFlag(f)) words << " " << f;
  return words.str();
}

// Runs the line; what it said on the standard error.
std::string Said(const std::string& line) {
  testing::internal::CaptureStderr();
  RunTestCommand(line);
  return testing::internal::GetCapturedStderr();
}

TEST(TestCommands, TheReadmeListsTheTablesCommandsWithTheirArguments) {
  std::set<std::string> table;
  for (const TestCommand& c : TestCommandTable) {
    std::string_view forms = c.arguments;
    for (;;) {
      const std::size_t bar = forms.find(" | ");
      const std::string_view form = forms.substr(0, bar);
      table.insert(std::string(c.name) + (form.empty() ? "" : " " + std::string(form)));
      if (bar == std::string_view::npos) break;
      forms.remove_prefix(bar + 3);
    }
  }
  std::ifstream in(std::string(ORV_TEST_SOURCE_DIR) + "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  const std::size_t from = readme.find("Test instruments (");
  const std::size_t to = readme.find("\n### ", from);
  ASSERT_NE(from, std::string::npos);
  // "    30 test warp world X Y              an arrival ...": the command and
  // its arguments end where two spaces part them from what the line says.
  const std::regex line(R"(\n +\d+ test (\S+(?: \S+)*))");
  std::set<std::string> listed;
  const std::string block = readme.substr(from, to - from);
  for (std::sregex_iterator it(block.begin(), block.end(), line), end; it != end; ++it) listed.insert((*it)[1]);
  EXPECT_EQ(listed, table);
}

TEST(TestCommands, ALineThatIsNoCommandsArgumentsIsRefusedWithThemAndChangesNothing) {
  struct Case {
    const char* line;
    const char* said;
  };
  const Case cases[] = {
      {"flag 160", "expected: flag N with N 0-159"},
      {"flag", "expected: flag N with N 0-159"},
      {"gold -1", "expected: gold N with N 0-1000000"},
      {"gold 5 6", "expected: gold N with N 0-1000000"},
      {"time x", "expected: time N with N 0-1000000"},
      {"warp sea 1 2", "expected: warp world X Y | warp town T X Y | warp dungeon D FLOOR X Y"},
      {"warp town 1 2", "expected: warp world X Y | warp town T X Y | warp dungeon D FLOOR X Y"},
      {"dump", "expected: dump FILE"},
      {"sounds   ", "expected: sounds FILE"},
      {"wipe now", "expected: wipe"},
      {"screen-mode 1", "expected: screen-mode"},
      {"level 100", "expected: level L with L 1-99"},
      {"group 5 0", "expected: group T [L] with T a template number and L 1-99"},
      {"recruit 5 2 3", "expected: recruit T [L] with T a template number and L 1-99"},
      {"spirits 19 1", "expected: spirits K N with K 20-23 and N 1-99"},
      {"liking 3", "expected: liking C N with C a character number"},
      {"hp 1", "expected: hp C N with C a character number"},
      {"item", "expected: item R with R an item row"},
      {"fly away", "unknown test command"},
      {"", "unknown test command"},
      {"FLAG 3", "unknown test command"},
  };
  const std::string before = GameWords();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Said(c.line), "test command \"" + std::string(c.line) + "\" ignored: " + c.said + "\n");
    EXPECT_EQ(GameWords(), before);
  }
}

TEST(TestCommands, AGoodLineDoesWhatItsRowSaysWithoutAWord) {
  struct Case {
    const char* line;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"gold 1234", [] { return g_PartyRecord.gold == 1234; }},
      {"gold   0", [] { return g_PartyRecord.gold == 0; }},
      {"flag 159", [] { return TestScenarioFlag(159) != 0; }},
      {"screen-mode", [] { return ScreenModeToggle == 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Said(c.line), "");
    EXPECT_TRUE(c.done());
  }
  ScreenModeToggle = 0;  // the frame loop would have served it
}

}  // namespace
