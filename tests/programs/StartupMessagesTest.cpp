// What the programs say on standard error when they start without what they
// need; they run on as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"

namespace {

struct Case {
  const char* what;
  const char* edition;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
  std::vector<std::string> says;
};

TEST(StartupMessages, MissingOrForeignDataIsNamed) {
  const std::string someBytes(100, 'x');
  const Case cases[] = {
      {"an empty folder", "deluxe", {},
       {"OrvDeluxe: no game data: the folder Data_p was not found in the working folder ",
        "orv-sample-data --edition deluxe --out DIR"}},
      {"an empty folder", "standard", {}, {"OrvStandard: no game data: the folder Data was not found"}},
      {"the standard edition's folder", "deluxe", {{"Data/Chara.dat", someBytes}},
       {"holds the standard edition's data (Data), not the deluxe edition's (Data_p); start OrvStandard"}},
      {"the deluxe edition's folder", "standard", {{"DATA_P/CHARA.DAT", someBytes}, {"Data/seen.bin", someBytes}},
       {"holds the deluxe edition's data (Data_p), not the standard edition's (Data); start OrvDeluxe"}},
      {"files missing and short", "deluxe", {{"Data_p/Chara.dat", someBytes}, {"Data_p/Event.dat", ""}},
       {"game data incomplete in ", "/Data_p: missing Weapon.dat, item.dat, Chara.tbl, CharaA.tbl, RandMsg.dat;",
        "short or damaged Chara.dat, Event.dat;", "orv-sample-data --edition deluxe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.edition);
    TempFolder folder;
    for (const auto& [path, bytes] : c.files) folder.Write(path, bytes);
    const OrvRun r = RunOrv(c.edition, folder.Path(), folder.Path(), {"--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& part : c.says) EXPECT_NE(r.output.find(part), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(folder.Path().string()), std::string::npos) << r.output;
  }
}

}  // namespace
