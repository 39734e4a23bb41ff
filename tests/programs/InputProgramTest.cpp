// Whole-program runs of both editions with scripted input: the main menu
// quits through keypad 9 (let go) and the question's keypad 1 ("はい"), read
// through the input device.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int exitCode = -1;
  bool ranToFrame100 = false;
  std::string output;
};

ProgramRun RunWithInput(const char* edition, const std::string& script) {
  TempFolder folder;
  InputScript s;
  s.Raw(script);
  s.ShotAt(100, "frame100");
  const OrvRun r = RunOrv(edition, folder.Path(), folder.Path(), {"--frames", "200"}, s);
  return ProgramRun{r.exitCode, fs::exists(r.Shot("frame100")), r.output};
}

// Keypad 1 answers the quit question "はい".
constexpr const char* kAnswerYes = "60 key tap 97\n";

TEST(InputProgram, QuitKeyIsTakenAtTheMainMenuWhenLetGo) {
  struct Case {
    const char* name;
    const char* script;
    bool deluxeQuits;
    bool standardQuits;
  } cases[] = {
      {"tapped", "10 key tap 105\n", true, true},
      // Down and up between two polls: the press is not lost.
      {"pressed and let go within a frame", "10 key press 105\n", true, true},
      {"within a frame, after another key", "10 key press 13\n10 key press 105\n", true, true},
      {"held down, never let go", "10 key down 105\n", false, false},
      {"another key", "10 key tap 13\n", false, false},
      // The deluxe program reads no input while its window is inactive; the
      // standard one reads on.
      {"tapped while inactive", "5 focus lost\n10 key tap 105\n", false, true},
      {"tapped after the focus came back", "5 focus lost\n20 focus gained\n30 key tap 105\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* edition : {"deluxe", "standard"}) {
      SCOPED_TRACE(edition);
      const bool quits = std::string(edition) == "deluxe" ? c.deluxeQuits : c.standardQuits;
      const ProgramRun run = RunWithInput(edition, std::string(c.script) + kAnswerYes);
      // A program that quit never reached the shot's frame: orv-run says so.
      EXPECT_EQ(run.exitCode, quits ? 3 : 0) << run.output;
      EXPECT_EQ(run.ranToFrame100, !quits);
    }
  }
}

TEST(InputProgram, RunRefusesAMalformedScriptBeforeItStarts) {
  struct Case {
    const char* script;
    const char* says;
  } cases[] = {
      {"10 key tap 27\n12 jump 3\n", "line 2: unknown event 'jump'"},
      {"# a comment\n\nx key tap 27\n", "line 3: expected a frame number"},
      {"5 key tap 300\n", "line 1: expected: key down|up|tap|press <vk>"},
      {"2147483647 key tap 27\n", "line 1: frame 2147483647 is beyond"},
      {"5 mouse click nose\n", "line 1: expected: mouse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    TempFolder folder;
    InputScript s;
    s.Raw(c.script);
    s.ShotAt(1, "frame1");
    const OrvRun r = RunOrv("deluxe", folder.Path(), folder.Path(), {}, s);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find(r.input.string() + ": " + c.says), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(r.Shot("frame1")));  // the program never ran
  }
}

}  // namespace
