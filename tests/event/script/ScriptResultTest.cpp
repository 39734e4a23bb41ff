// What a script answers: the next page, 0 (the quest ends) or -1 (lost).

#include <sstream>
#include <string>
#include <vector>

#include "ScriptTestFixture.h"
#include "event/common/script/ScriptReport.h"
#include "event/screens/ScriptScreens.h"
#include "world/state/Party.h"

namespace {

using ScriptResultTest = ScriptTest;

TEST_F(ScriptResultTest, TheLastResultSetIsTheNextPage) {
  struct Case {
    const char* script;
    std::deque<int> keys;
    int result;
  };
  const std::vector<Case> cases = {
      {"\\gt(2,5)", {}, 1},                                   // a gain gives 1
      {"\\ms(0,こんにちは)\r\n\\wk", {}, 1},                   // no result set at all
      {"\\ev(3)\r\n\\ms(0,さて)\r\n\\wk", {}, 3},              // no \fn keeps the last
      {"\\ev(3)\r\n\\gt(2,1)", {}, 1},                        // \gt itself gives 1
      {"\\gt(2,1)\r\n\\ev(2)", {}, 2},
      {"\\ev(2)\r\n\\fn", {}, 0},
      {"\\fn", {}, 0},
      {"\\ev(2)\r\n\\ev(0)\r\n\\ev(3)", {}, 0},               // 0 stops the script
      {"\\ev(-1)\r\n\\ev(3)", {}, -1},
      {"\\zz(1)\r\n\\ev(2)", {}, 2},                          // no keyword: skipped
      {"\\ms(0,どうする？)\r\n\\yn(2,3)", {menutest::Keypad(1)}, 2},
      {"\\ms(0,どうする？)\r\n\\yn(2,3)", {menutest::Keypad(2)}, 3},
  };
  for (const Case& c : cases) {
    SetPage(1, 5, c.script);
    SetPage(2, 5, "\\fn");
    SetPage(3, 5, "\\fn");
    BeginQuest();
    EXPECT_EQ(RunScript(c.keys), c.result) << c.script;
    EXPECT_EQ(IsScriptMessageOpen(), 0) << c.script;
    ClearEventSlotTable();
  }
}

TEST_F(ScriptResultTest, AFaultyResultLineEndsTheQuestAndIsReportedOnce) {
  ForgetReportedScriptFaults();
  SetPage(1, 5, "\\ev(2)\r\n\\ev(x\r\n\\ev(3)");
  SetPage(2, 5, "\\fn");
  BeginQuest();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript(), 0);
  EXPECT_EQ(RunScript(), 0);
  // Only the game's own lines: a sanitizer build writes its warnings there too.
  std::string err;
  std::istringstream captured(testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(captured, line);)
    if (line.rfind("==", 0) != 0) err += line + "\n";
  EXPECT_EQ(err.find("Event.dat: event 7 page 1 (first script) line 2:"), 0u) << err;
  EXPECT_EQ(err.find("Event.dat", 1), std::string::npos) << "reported twice: " << err;
}

TEST_F(ScriptResultTest, ABattleOnAFacilityPageIsAFaultNotAWait) {
  ForgetReportedScriptFaults();
  SetPage(1, 5, "\\bt(2,3)");
  BeginQuest();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunScript(), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("battle"), std::string::npos);
  EXPECT_TRUE(seen_.states.empty());  // no map scene was staged
}

TEST_F(ScriptResultTest, BattlesOfAMapSceneGiveWonFledOrLost) {
  struct Case {
    int status;
    int result;
  };
  // Won and fled go on to the \ev after the battle; lost ends at once.
  for (const Case c : {Case{2, 9}, Case{3, 9}, Case{4, -1}}) {
    SetPage(1, 4, "\\ms(0,かかれ！)\r\n\\wk\r\n\\bt(4,5)\r\n\\ev(9)");
    BeginQuest();
    sceneBattleEnd_ = c.status;
    seen_ = SceneSeen{};
    const int groups = CountEncounterGroups();
    EXPECT_EQ(RunScript(), c.result) << c.status;
    EXPECT_EQ(seen_.states.count(SceneCodeBattle), 1u) << c.status;
    EXPECT_EQ(SceneTaskRunning(), 0);  // the scene ended with the script
    EXPECT_EQ(CurrentScene, ScenePlay);
    EXPECT_EQ(CountEncounterGroups(), groups);
    ClearEventSlotTable();
  }
  // Without a later \ev the battle's own result is the page.
  SetPage(1, 4, "\\bt(4,5)");
  BeginQuest();
  sceneBattleEnd_ = SceneStatusFled;
  EXPECT_EQ(RunScript(), 5);
}

}  // namespace
