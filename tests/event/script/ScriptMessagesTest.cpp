// What a script's message lines show: each line is read before the next
// replaces it, a question with its menu under its own line.

#include <string>
#include <vector>

#include "ScriptTestFixture.h"
#include "event/screens/ScriptScreens.h"
#include "ui/NextCursor.h"
#include "ui/message/MessageWindow.h"

namespace {

// With the message window's sprites, to read what it shows.
class ScriptMessagesTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    rig_.reset();
    rig_ = std::make_unique<menutest::MenuScreenRig>(1);
  }
};

// The texts the message window showed, in order, and whether each showed
// with the wait sign at some frame.
struct Shown {
  std::string text;
  bool waitSign = false;
};

TEST_F(ScriptMessagesTest, LinesInARowAreEachReadAndTheQuestionKeepsItsLine) {
  struct Case {
    const char* name;
    const char* script;
    std::deque<int> keys;
    std::vector<std::string> marks;  // a piece of each text shown, in order
    int result;
  };
  const std::vector<Case> cases = {
      {"two lines, then the question", "\\ms(0,旅の方、指輪を預けてあるのです。)\r\n\\ms(0,受け取ってきてくださいませんか？)\r\n\\yn(2,3)",
       {Enter, menutest::Keypad(2)}, {"預けて", "受け取って"}, 3},
      {"three lines, then a key", "\\ms(0,一の行)\r\n\\ms(0,二の行)\r\n\\ms(0,三の行)\r\n\\wk", {Enter, Enter, Enter},
       {"一の行", "二の行", "三の行"}, 1},
      {"a line alone before the question", "\\ms(0,どうする？)\r\n\\yn(2,3)", {menutest::Keypad(1)}, {"どうする"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPage(1, 7, c.script);
    SetPage(2, 7, "\\fn");
    SetPage(3, 7, "\\fn");
    BeginQuest();
    std::vector<Shown> shown;
    onFrame_ = [&shown] {
      if (!IsMessageWindowOpen()) return;
      const std::string text = menutest::LookOf(MessageTailSprite()).text;
      if (text.empty()) return;
      if (shown.empty() || shown.back().text != text) shown.push_back({text, false});
      if (NextCursorSprite() != nullptr) shown.back().waitSign = true;
    };
    EXPECT_EQ(RunScript(c.keys), c.result);
    onFrame_ = nullptr;
    ASSERT_EQ(shown.size(), c.marks.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_NE(shown[i].text.find(c.marks[i]), std::string::npos) << shown[i].text;
      // A line that another follows waits for the key with its sign.
      if (i + 1 < shown.size()) {
        EXPECT_TRUE(shown[i].waitSign) << shown[i].text;
      }
    }
    EXPECT_EQ(IsScriptMessageOpen(), 0);
    ClearEventSlotTable();
  }
}

}  // namespace
