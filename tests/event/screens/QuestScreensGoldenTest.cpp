// The quest screens as the player sees them: the three notices, the
// recruiting question, a facility page's message with its profile panel and
// a letter that arrives.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "event/screens/LetterView.h"
#include "event/screens/Notices.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/RecruitPrompt.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/SceneRequest.h"
#include "world/records/GameHeader.h"
#include "support/MenuTestKit.h"
#include "world/letters/Letters.h"
#include "world/state/Party.h"
#include "engine/input/KeyCodes.h"

namespace {

using namespace menutest;

constexpr const char* Golden = "tests/event/screens/golden";

std::string GoldenName(const std::string& what) { return std::string(IsDeluxe ? "deluxe-" : "standard-") + what; }

class QuestScreensGolden : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTaskScheduler();
    rig_ = std::make_unique<MenuScreenRig>(1);
  }
  void TearDown() override {
    KillAllTasks();
    HideProfilePanel();
    rig_.reset();
    ReleasePartyState();
  }
  void Frames(int n, const Messages& first = {}) {
    for (int i = 0; i < n; ++i) rig_->Frame(i == 0 ? first : Messages{});
  }
  void Tap(int vk) {
    rig_->Frame({KeyDown(vk)});
    rig_->Frame({KeyUp(vk)});
  }
  // Runs `body` in a task until it ends, tapping `key` every few frames
  // once the golden frame was taken.
  void Shot(const std::string& name, std::function<void()> body, int key) {
    struct Run {
      std::function<void()> body;
      bool done = false;
    } run{std::move(body)};
    StartTask([](std::uintptr_t argument) {
      auto* r = reinterpret_cast<Run*>(argument);
      r->body();
      r->done = true;
    }, reinterpret_cast<std::uintptr_t>(&run));
    Frames(6);
    ExpectGolden(Golden, GoldenName(name), rig_->LastFrameRgb());
    for (int i = 0; i < 200 && !run.done; ++i) {
      if (i % 4 == 0) Tap(key);
      else Frames(1);
    }
    EXPECT_TRUE(run.done) << name;
    // A task that did not end must not outlive the run it reads.
    if (!run.done) KillAllTasks();
  }
  std::unique_ptr<MenuScreenRig> rig_;
};

UnitRecord Stranger() {
  UnitRecord unit{};
  std::strcpy(unit.name, "旅の剣士");
  SetUnitLevelByte(unit, 7);
  unit.working[ValMaxHp] = 64;
  unit.working[ValHp] = 50;
  unit.working[ValMaxMp] = 12;
  unit.working[ValMp] = 3;
  return unit;
}

TEST_F(QuestScreensGolden, Notices) {
  for (int n = 1; n <= NoticeCount; ++n) {
    NoticeBlock block{n, 1};
    Shot("notice" + std::to_string(n), [&block] {
      ShowNotice(&block);
      while (block.running != 0) WaitFrames(1);
    }, Enter);
  }
}

TEST_F(QuestScreensGolden, RecruitingQuestion) {
  int answer = -1;
  Shot("recruit", [&answer] { answer = RecruitPrompt(6, 0, 0, nullptr, nullptr, nullptr); }, Keypad(2));
  EXPECT_EQ(answer, 0);
}

TEST_F(QuestScreensGolden, FacilityMessageWithProfilePanel) {
  UnitRecord unit = Stranger();
  Shot("facility-message", [&unit] {
    ShowProfilePanel(&unit, 0, 0);
    ShowScriptMessage(5, 1, 3, "よく来てくれた。\r\n頼みがあるんだ。");
    WaitScriptKey();
  }, Enter);
  EXPECT_EQ(IsProfilePanelShown(), 0);
  // A stranger's numbers are hidden.
  unit = Stranger();
  ShowProfilePanel(&unit, 1, 0);
  EXPECT_EQ(std::string(ProfilePanelLine(2)), std::string("HP ???") + "/" + "???");
  EXPECT_STREQ(ProfilePanelLine(1), "Lv??");
}

// The letter is drawn with the paper's bitmap: its texts and 閉じる lie on
// the paper.
TEST_F(QuestScreensGolden, ReceivedLetter) {
  rig_.reset();
  rig_ = std::make_unique<MenuScreenRig>(1, true);
  const std::int32_t serial = CreateLetter(-1, "勇者", "老人", "殿",
                                           "お元気ですか。村の皆も変わりなく暮らしております。"
                                           "どうか無理をなさらぬように。");
  ASSERT_GE(serial, 0);
  QueueSentLetter(serial);
  Shot("letter", [serial] { ShowReceivedLetter(serial); }, Keypad(9));
  EXPECT_EQ(GetSentLetterField(serial), 1);
  ResetLetters();
}

}  // namespace
