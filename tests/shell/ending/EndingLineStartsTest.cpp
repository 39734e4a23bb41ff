// The ending's scrolling text and the prologue, wrapped at their 48 bytes a
// line, never start a line with a closing mark, in scenarios of every
// difficulty made from the sample tables and story files.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SampleData.h"
#include "edition/Edition.h"
#include "shell/ending/EndingScene.h"
#include "shell/intro/NewGameIntro.h"
#include "shell/save/SaveFixture.h"
#include "support/LineStarts.h"
#include "world/story/Prologue.h"

namespace {

class EndingLineStarts : public SaveFixture {};

TEST_F(EndingLineStarts, NoLineOfTheEndingOrThePrologueStartsWithAMark) {
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = std::filesystem::current_path().string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  ASSERT_TRUE(WriteSampleStory(target));
  for (int seed = 1; seed <= 9; ++seed) {
    MakeScenario(0, 1 + seed % 3, seed);
    const std::string ending = EndingScreenText();
    ASSERT_FALSE(ending.empty()) << seed;
    EXPECT_EQ(LinesStartingWithAMark(ending), std::vector<std::string>{}) << seed << "\n" << ending;
    int length = 0;
    ASSERT_TRUE(ReadPrologueLength(&length)) << seed;
    std::vector<char> prologue(static_cast<std::size_t>(length) + 1, '\0');
    ASSERT_TRUE(ReadPrologueText(length, prologue.data())) << seed;
    const std::string shown = PrologueScreenText(prologue.data());
    EXPECT_EQ(LinesStartingWithAMark(shown), std::vector<std::string>{}) << seed << "\n" << shown;
  }
}

}  // namespace
