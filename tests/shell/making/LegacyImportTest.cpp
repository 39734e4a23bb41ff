// Taking companions over from the earlier game: where its folder comes from,
// its slots read from fixture folders (missing files, wrong sizes, members
// skipped), the wizard's candidates, the hand-over to the roster, and the
// folder left untouched.

#include "shell/making/LegacyImport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "SampleData.h"
#include "shell/making/LegacyCandidates.h"
#include "support/TempFolder.h"
#include "support/SampleScenarioFixture.h"
#include "world/gen/roster/Roster.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope of a test.
struct EnvScope {
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvScope() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }
  const char* name_;
  std::string old_;
  bool had_ = false;
};

class LegacyImport : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    earlier_ = folder_.Path() / "earlier";
    ASSERT_TRUE(WriteEarlierGame(earlier_.string()));
  }
  fs::path earlier_;
};

TEST_F(LegacyImport, FinishedSlotsBecomeCandidatesAndHandTheirFirstFourOver) {
  EnvScope dir("ORV_LEGACY_DIR", earlier_.string().c_str());
  PrepareLegacyCandidates();
  EXPECT_EQ(AnyLegacyUsable(), 1);
  const LegacyCandidate& first = g_LegacyCandidates[0];
  EXPECT_EQ(first.usable, 1);
  EXPECT_STREQ(first.title, "北の王国");
  EXPECT_STREQ(first.heroName, "レオン");
  EXPECT_EQ(first.level, 30);
  EXPECT_EQ(first.code[4], 5);
  EXPECT_EQ(g_LegacyCandidates[1].usable, 1);
  EXPECT_EQ(g_LegacyCandidates[2].usable, 0);  // not finished
  EXPECT_STREQ(g_LegacyCandidates[2].heroName, "カイ");
  EXPECT_EQ(g_LegacyCandidates[3].heroName[0], '\0');  // no scenario file: not read
  EXPECT_EQ(g_LegacyCandidates[6].usable, 0);

  // Six can be taken from slot 0: the first four in file order, never the
  // member of kind 28 or the unnamed one; a 20-byte name keeps 18 bytes.
  const LegacyScenario& s = g_LegacyScenarios[0];
  ASSERT_EQ(s.companionCount, 4);
  EXPECT_STREQ(s.companions[0].name, "森の弓手");
  EXPECT_EQ(s.companions[0].variant, 3);
  EXPECT_STREQ(s.companions[1].name, "森の賢者");
  EXPECT_STREQ(s.companions[2].name, "流れの傭兵");
  EXPECT_STREQ(s.companions[3].name, "アルスランベルクの");
  EXPECT_EQ(s.companions[3].templateNumber, 32);

  HandOverLegacyCompanions(0);
  ASSERT_EQ(ImportedCompanionCount(), 4);
  int templ = 0, variant = 0;
  const char* name = nullptr;
  ASSERT_EQ(GetImportedCompanion(1, &templ, &variant, &name), 1);
  EXPECT_EQ(templ, 25);
  EXPECT_EQ(variant, 2);
  EXPECT_STREQ(name, "森の賢者");
  FreeImportedCompanions();
}

TEST_F(LegacyImport, BadFilesClearTheirSlotAndTheFolderStaysUntouched) {
  // Slot 1's party file one byte too long: the slot is not usable, and
  // nothing read of it before the party file is kept.
  {
    std::ofstream(earlier_ / "save" / "orv10120c", std::ios::binary | std::ios::app) << 'x';
  }
  // Slot 0's member count past the records: only the records before the
  // count byte are read.
  {
    std::fstream f(earlier_ / "save" / "orv10020c", std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(1892);
    f.put(static_cast<char>(255));
  }
  const auto stamp = fs::last_write_time(earlier_ / "save" / "orv10001c");
  EnvScope dir("ORV_LEGACY_DIR", earlier_.string().c_str());
  PrepareLegacyCandidates();
  EXPECT_EQ(g_LegacyCandidates[1].usable, 0);
  EXPECT_EQ(g_LegacyCandidates[1].title[0], '\0');
  EXPECT_EQ(g_LegacyCandidates[1].code[4], 0);
  EXPECT_EQ(g_LegacyCandidates[1].heroName[0], '\0');
  EXPECT_EQ(g_LegacyScenarios[1].finished, 0);
  EXPECT_EQ(g_LegacyScenarios[1].companionCount, 0);
  EXPECT_EQ(g_LegacyCandidates[0].usable, 1);
  EXPECT_EQ(g_LegacyScenarios[0].companionCount, 4);
  EXPECT_EQ(fs::last_write_time(earlier_ / "save" / "orv10001c"), stamp);
  int files = 0;
  for (const auto& e : fs::directory_iterator(earlier_ / "save")) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 11);

  // A later import that cannot find the folder leaves no candidate behind.
  EnvScope gone("ORV_LEGACY_DIR", (earlier_ / "nowhere").string().c_str());
  PrepareLegacyCandidates();
  EXPECT_EQ(AnyLegacyUsable(), 0);
  EXPECT_EQ(g_LegacyCandidates[0].title[0], '\0');
}

TEST_F(LegacyImport, TheFolderComesFromTheVariableElseTheConfigFile) {
  const fs::path config = folder_.Path() / "config";
  fs::create_directories(config / "orv");
  EnvScope xdg("XDG_CONFIG_HOME", config.string().c_str());
  EnvScope none("ORV_LEGACY_DIR", nullptr);
  EXPECT_EQ(LegacyFolder(), "");  // no file
  std::ofstream(config / "orv" / "orv.conf") << "# earlier game\n  legacy-folder =  " << earlier_.string() << "  \n";
  EXPECT_EQ(LegacyFolder(), earlier_.string());
  {
    EnvScope dir("ORV_LEGACY_DIR", "/somewhere/else");
    EXPECT_EQ(LegacyFolder(), "/somewhere/else");
  }
  const struct {
    std::string line;
    bool refused;
  } cases[] = {
      {"legacy-folder = relative/path\n", true},
      {"legacy-folder = /" + std::string(5000, 'a') + "\n", true},
      {"other = /x\n", false},
      {std::string(70000, '\1') + "\nlegacy-folder = /late\n", false},  // past what is read
  };
  for (const auto& c : cases) {
    std::ofstream(config / "orv" / "orv.conf", std::ios::trunc) << c.line;
    std::string why;
    EXPECT_EQ(LegacyFolder(&why), "");
    EXPECT_EQ(!why.empty(), c.refused) << why;
  }
  EnvScope bad("ORV_LEGACY_DIR", "not/absolute");
  std::string why;
  EXPECT_EQ(LegacyFolder(&why), "");
  EXPECT_NE(why.find("ORV_LEGACY_DIR"), std::string::npos);
}

}  // namespace
