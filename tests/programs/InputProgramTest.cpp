// Whole-program runs of both editions with scripted input: the stand-in main
// menu quits when Esc is pressed (let go), read through the input device.

#include <gtest/gtest.h>

#include <string>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  bool ranToFrame100 = false;
};

ProgramRun RunWithInput(const char* edition, const std::string& script) {
  TempFolder folder;
  folder.Write("input.txt", script);
  const std::string shot = "100:" + (folder.Path() / "frame100.png").string();
  const ProgramResult r =
      RunBuiltProgram("orv-run", {"--edition", edition, "--game", folder.Path().string(), "--frames", "200",
                                  "--input", (folder.Path() / "input.txt").string(), "--shot", shot});
  return ProgramRun{r.exitCode, folder.Exists("frame100.png")};
}

TEST(InputProgram, EscapeQuitsAtTheMainMenuWhenLetGo) {
  struct Case {
    const char* name;
    const char* script;
    bool deluxeQuits;
    bool standardQuits;
  } cases[] = {
      {"tapped", "10 key tap 27\n", true, true},
      {"held down, never let go", "10 key down 27\n", false, false},
      {"another key", "10 key tap 13\n", false, false},
      // The deluxe program reads no input while its window is inactive; the
      // standard one reads on.
      {"tapped while inactive", "5 focus lost\n10 key tap 27\n", false, true},
      {"tapped after the focus came back", "5 focus lost\n20 focus gained\n30 key tap 27\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* edition : {"deluxe", "standard"}) {
      SCOPED_TRACE(edition);
      const bool quits = std::string(edition) == "deluxe" ? c.deluxeQuits : c.standardQuits;
      const ProgramRun run = RunWithInput(edition, c.script);
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.ranToFrame100, !quits);
    }
  }
}

}  // namespace
