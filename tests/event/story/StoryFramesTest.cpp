// Golden frames of the story scenes on a made scenario: the guard's line at
// the castle gate, the riddle statue's first question, a royal child's
// accusation before the final battle (in the party, and following it beside
// her profile panel) and (deluxe) the fairy court.

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/ScriptValues.h"
#include "event/story/FixedEventLines.h"
#include "event/story/SageQuestScenes.h"
#include "event/story/SageQuestState.h"
#include "event/story/StoryEvents.h"
#include "event/story/StoryRules.h"
#include "event/screens/Notices.h"
#include "world/records/GameHeader.h"
#include "support/MenuTestKit.h"
#include "support/SampleScenarioFixture.h"
#include "world/items/ItemContainers.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "support/KeyCodes.h"

namespace {

using keycode::kEnter;
constexpr int kHoldFrames = 40;
constexpr int kStoryFrameLimit = 4000;

class StoryFramesTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    ResetTaskScheduler();
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    g_GameHeader.options.messageSpeed = 4;
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
  }
  void TearDown() override {
    KillAllTasks();
    SampleScenarioFixture::TearDown();
  }
  static void Set(int id, int state, int sub) {
    GetCharaRecord(id)->state = static_cast<std::uint8_t>(state);
    GetCharaRecord(id)->subState = static_cast<std::uint8_t>(sub);
  }
  // Runs the body in a task on a drawing rig, a key every four frames (Enter
  // and the digit `answer` by turns). The first time the
  // script message shows a text containing `needle` no key comes for a
  // while; the frame then is the answer (empty when the text never came).
  // `onShown`, when given, runs on the frame taken (the scene still waits).
  static std::string FrameShowing(std::function<void()> body, const std::string& needle, int answer = kEnter,
                                  const std::function<void()>& onShown = {}) {
    menutest::MenuScreenRig rig(1);
    struct Box {
      std::function<void()> body;
      bool done = false;
    } box{std::move(body)};
    StartTask(
        [](std::uintptr_t a) {
          auto* b = reinterpret_cast<Box*>(a);
          b->body();
          b->done = true;
        },
        reinterpret_cast<std::uintptr_t>(&box));
    std::string frame;
    int hold = -1;
    for (int i = 0; i < kStoryFrameLimit && !box.done; ++i) {
      if (hold < 0 && frame.empty() && IsScriptMessageOpen()) {
        const char* text = LastScriptMessage().Text;
        if (text != nullptr && std::string(text).find(needle) != std::string::npos) hold = kHoldFrames;
      }
      if (hold > 0) {
        rig.Frame();
        if (--hold == 0) {
          frame = rig.LastFrameRgb();
          if (onShown) onShown();
        }
        continue;
      }
      if (i % 4 == 3) {
        const int vk = i % 8 == 3 ? kEnter : answer;
        rig.Frame({menutest::KeyDown(vk)});
        rig.Frame({menutest::KeyUp(vk)});
      } else {
        rig.Frame();
      }
    }
    if (!box.done) KillAllTasks();
    return frame;
  }
  static std::string Edition() { return IsDeluxe ? "deluxe" : "standard"; }
};

TEST_F(StoryFramesTest, TheGuardKeepsTheGateShut) {
  // The king away on the king's own orders (sub-state 7), the first audience
  // over: the guard turns the party back.
  for (int id : {3, 4, 5, 6}) Set(id, 4, 4);
  Set(2, 4, 7);
  SetScenarioFlag(0);
  StoryTaskBlock block{};
  const std::string frame = FrameShowing(
      [&] {
        StartCastleAudience(&block);
        while (block.state != 0) WaitFrames(1);
      },
      "王様のご命令で通すわけにいかん。");
  ASSERT_FALSE(frame.empty());
  EXPECT_EQ(block.value, 0);
  ExpectGolden("tests/event/story/golden", Edition() + "-gate-guard", frame);
}

TEST_F(StoryFramesTest, TheStatueAsksItsFirstQuestion) {
  AddPartyItem(NewInstanceOf(InstanceKindOf(293, 0), 293));
  StoryTaskBlock block{};
  const std::string frame = FrameShowing(
      [&] {
        StartRiddleStatue(&block);
        while (block.state != 0) WaitFrames(1);
      },
      "それでは、", '2');
  ASSERT_FALSE(frame.empty());
  ExpectGolden("tests/event/story/golden", Edition() + "-riddle-question", frame);
}

TEST_F(StoryFramesTest, ARoyalChildAccusesTheAdversary) {
  // The younger princess travels with the party; her parents at home.
  SetTplByte(GetCharaRecord(5)->unit, tpl::Class, 14);
  for (int id : {2, 3, 4, 5, 6}) Set(id, 4, 4);
  PartyAdd(1, 5);
  ASSERT_EQ(FinalDialogueChild(), 5);
  const StoryLines accusation = ChildAccusation(FinalSituationChild(5));
  ASSERT_GT(accusation.count, 0u);
  // The accusation's last line, which no marker changes at its end.
  const std::string text = accusation.lines[accusation.count - 1].text;
  const std::string needle = text.substr(text.size() > 6 ? text.size() - 6 : 0);
  const std::string frame = FrameShowing([] { RunBattleStoryScene(1); }, needle);
  ASSERT_FALSE(frame.empty()) << "the accusation never showed";
  ExpectGolden("tests/event/story/golden", Edition() + "-child-accusation", frame);
}

TEST_F(StoryFramesTest, AFollowingRoyalChildAccusesBesideHerProfilePanel) {
  // The elder princess follows the party (not in a slot); her sister is
  // held captive, her parents at home.
  SetTplByte(GetCharaRecord(4)->unit, tpl::Class, 14);
  for (int id : {2, 3, 4, 6}) Set(id, 4, 4);
  Set(5, 2, 2);
  AddFollower(4);
  ASSERT_EQ(FinalDialogueChild(), 4);
  const StoryLines accusation = ChildAccusation(FinalSituationChild(4));
  ASSERT_GT(accusation.count, 0u);
  const std::string text = accusation.lines[accusation.count - 1].text;
  const std::string needle = text.substr(text.size() > 6 ? text.size() - 6 : 0);
  bool panel = false;
  std::string name;
  const std::string frame = FrameShowing([] { RunBattleStoryScene(1); }, needle, kEnter, [&] {
    panel = IsProfilePanelShown() != 0;
    name = ProfilePanelLine(0);
  });
  ASSERT_FALSE(frame.empty()) << "the accusation never showed";
  EXPECT_TRUE(panel);
  EXPECT_EQ(name, ShownUnitName(&GetCharaRecord(4)->unit));
  EXPECT_EQ(IsProfilePanelShown(), 0) << "the panel outlived the dialogue";
  ExpectGolden("tests/event/story/golden", Edition() + "-follower-accusation", frame);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(StoryFramesTest, TheFairyCourtTellsWhereTheirHeroServes) {
  // The fairies' hero was beaten in the first town and went with them.
  SpecialQuestState& q = g_SpecialQuestState;
  q.returnKind = LocationTown;
  q.returnPlace = 0;
  q.fairyStage = 1;
  const std::string frame = FrameShowing([] { RunFairyCourt(); }, "わたし達の国で女王様");
  ASSERT_FALSE(frame.empty()) << "the court never spoke";
  EXPECT_EQ(q.fairyStage, 2);
  ExpectGolden("tests/event/story/golden", "deluxe-fairy-court", frame);
}
#endif

}  // namespace
