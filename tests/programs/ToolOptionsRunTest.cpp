// The tools' command lines read alike: --help prints the usage and what each
// option takes (exit 0), and the README shows the usage and names every option
// it lists; a refused option is named with what it takes before the usage
// (exit 2); and every tool takes the scenario code's numbers 0-99 and no others.

#include <gtest/gtest.h>

#include <cctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

// The options a --help lists: "  --name   what it takes" lines.
std::set<std::string> HelpOptions(const std::string& help) {
  std::set<std::string> options;
  const std::regex line(R"(\n  (--[a-z-]+) +\S)");
  for (std::sregex_iterator it(help.begin(), help.end(), line), end; it != end; ++it) options.insert((*it)[1]);
  return options;
}

// The text with every run of white space one space: a usage line the README
// wraps reads as the one line the tool prints.
std::string OneSpaced(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool space = std::isspace(static_cast<unsigned char>(c)) != 0;
    if (!space) out += c;
    else if (!out.empty() && out.back() != ' ') out += ' ';
  }
  return out;
}

// True when `text` names the option (not only a longer one that begins so).
bool Names(const std::string& text, const std::string& option) {
  for (std::size_t at = text.find(option); at != std::string::npos; at = text.find(option, at + 1)) {
    const char next = at + option.size() < text.size() ? text[at + option.size()] : ' ';
    if (!std::isalnum(static_cast<unsigned char>(next)) && next != '-') return true;
  }
  return false;
}

TEST(ToolOptions, HelpPrintsTheUsageAndEveryOptionAndTheReadmeNamesThem) {
  const std::string readme = ReadAll(std::string(ORV_TEST_SOURCE_DIR) + "/README.md");
  struct Tool {
    const char* program;
    const char* usage;  // the tool the usage names
    std::vector<std::string> some;  // options the help must list
  };
  const Tool tools[] = {
      {"orv-run", "orv-run", {"--new-game", "--battle", "--no-encounters", "--prologue", "--shot"}},
      {"orv-scenario", "orv-scenario", {"--hero", "--load-slot", "--maps", "--ending", "--allow-missing", "--cells"}},
      {"orv-scenario-deluxe", "orv-scenario", {"--hero"}},
      {"orv-scenario-standard", "orv-scenario", {"--hero"}},
      {"orv-sample-data", "orv-sample-data", {"--earlier-game", "--diagnostic", "--art", "--sources"}},
      {"orv-battle", "orv-battle", {"--chain", "--gift"}},
      {"orv-random-play", "orv-random-play", {"--new-game", "--check-every", "--check-gap"}},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.program);
    const ProgramResult help = RunBuiltProgram(t.program, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << help.output;
    EXPECT_EQ(help.output.rfind("usage: " + std::string(t.usage) + " ", 0), 0u) << help.output;
    const std::set<std::string> listed = HelpOptions(help.output);
    for (const std::string& o : t.some) EXPECT_TRUE(listed.count(o)) << o << "\n" << help.output;
    // Each option the help lists is in the tool's usage line and the README.
    const std::string usage = help.output.substr(0, help.output.find("\n  --"));
    // The README shows each form of the usage as the tool prints it.
    std::istringstream forms(usage);
    for (std::string form; std::getline(forms, form);) {
      const std::string shown = OneSpaced(form.substr(form.find("orv-")));
      EXPECT_NE(OneSpaced(readme).find(shown), std::string::npos) << "the README does not show " << shown;
    }
    for (const std::string& o : listed) {
      EXPECT_TRUE(Names(usage, o)) << o << " is not in the usage";
      EXPECT_TRUE(Names(readme, o)) << o << " is not in the README";
    }
  }
}

TEST(ToolOptions, ARefusedOptionIsNamedWithWhatItTakesBeforeTheUsage) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {"orv-run", {"--bogus"}, "orv-run: unknown option --bogus"},
      {"orv-run", {"--edition", "deluxe", "--game", ".", "--frames", "x"},
       "orv-run: --frames x refused: it takes a number of frames 0-2147483647"},
      {"orv-run", {"--edition"}, "orv-run: --edition needs a value: deluxe or standard"},
      {"orv-run", {"--game", "."}, "orv-run: --edition is needed: deluxe or standard"},
      {"orv-scenario", {"--bogus"}, "orv-scenario: unknown option --bogus"},
      {"orv-scenario", {"--edition", "deluxe", "--game", ".", "--code", "1,2,3,4,5", "--difficulty", "4"},
       "orv-scenario: --difficulty 4 refused: it takes 1, 2 or 3"},
      {"orv-scenario", {"--edition", "deluxe", "--game", ".", "--load-slot", "8"},
       "orv-scenario: --load-slot 8 refused: it takes a slot 0-7, or a checkpoint 50-57"},
      {"orv-scenario", {"--edition", "deluxe", "--game", ".", "--code", "1,2,3,4,5"},
       "orv-scenario: --difficulty is needed: 1, 2 or 3"},
      {"orv-scenario", {"--edition", "deluxe", "--game", ".", "--load-slot", "1", "--code", "1,2,3,4,5"},
       "orv-scenario: --load-slot makes no scenario"},
      {"orv-scenario-standard", {"--cells", "1,x"}, "orv-scenario: --cells 1,x refused: it takes a dungeon and its floor as D,F"},
      {"orv-sample-data", {"--bogus"}, "orv-sample-data: unknown option --bogus"},
      {"orv-sample-data", {"--edition", "gold", "--out", "x"},
       "orv-sample-data: --edition gold refused: it takes deluxe or standard"},
      {"orv-sample-data", {"--edition", "deluxe"}, "orv-sample-data: --out is needed: the game folder to write"},
      {"orv-sample-data", {"--earlier-game", "x", "--edition", "deluxe"}, "orv-sample-data: --earlier-game goes alone"},
      {"orv-battle", {"--bogus"}, "orv-battle: unknown option --bogus"},
      {"orv-random-play", {"--bogus"}, "orv-random-play: unknown option --bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const ProgramResult r = RunBuiltProgram(c.program, c.args);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    const std::size_t said = r.output.find(c.said);
    EXPECT_NE(said, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("\nusage: ", said), std::string::npos) << r.output;
  }
}

// A scenario code is five numbers 0-99 for every tool: what one refuses, all
// refuse, naming the range.
TEST(ToolOptions, EveryToolTakesTheScenarioCodesNumbersUpTo99) {
  TempFolder empty;
  const std::string folder = empty.Path().string();
  for (const char* code : {"1,2,3,4,100", "255,0,0,0,0", "1,2,3,4", "1,2,3,4,5,6", "1,2,-3,4,5", "1,2,3,4,x"}) {
    SCOPED_TRACE(code);
    const std::vector<std::vector<std::string>> runs = {
        {"orv-run", "--edition", "deluxe", "--game", folder, "--new-game", std::string(code) + ":1"},
        {"orv-scenario", "--edition", "standard", "--game", folder, "--code", code, "--difficulty", "1"},
        {"orv-battle", "--edition", "deluxe", "--game", folder, "--code", code},
        {"orv-random-play", "--edition", "standard", "--game", folder, "--new-game", std::string(code) + ":1"},
    };
    for (const std::vector<std::string>& run : runs) {
      const ProgramResult r = RunBuiltProgram(run[0], {run.begin() + 1, run.end()});
      EXPECT_EQ(r.exitCode, 2) << run[0] << "\n" << r.output;
      EXPECT_NE(r.output.find(" refused: it takes five numbers 0-99"), std::string::npos) << run[0] << "\n" << r.output;
    }
  }
}

}  // namespace
