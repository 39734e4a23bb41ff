// What the party says on the field: the line in the speaker's style or his
// symbol, the message placed by the status display's mode, the narrations
// and the story texts with their name markers filled.

#include "field/messages/FieldAnnouncements.h"

#include <cstring>
#include <functional>
#include <string>

#include "engine/common/TaskScheduler.h"
#include "field/FieldTestScenario.h"
#include "field/HudScreenRig.h"
#include "ui/hud/FieldHud.h"
#include "field/messages/FieldMessages.h"
#include "field/story/StoryNarrations.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

using menutest::LookOf;

class FieldAnnouncementTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    rig_ = std::make_unique<hudtest::HudScreenRig>();
    ASSERT_TRUE(AllocCharaTable());
    Member(0, "アルス", 1);
    Member(1, "ザイン", 0);
    Member(7, "リナ", 0);
    SetPartySlot(0, 0);
    SetPartySlot(1, 7);
    HudModeB = HudBottomPanels;
  }
  void TearDown() override {
    KillAllTasks();
    rig_.reset();
    HudModeB = HudEnd;
    FieldScenario::TearDown();
  }
  static void Member(int id, const char* name, int talks) {
    UnitRecord& u = *GetCharaUnit(id);
    std::memset(&u, 0, sizeof u);
    std::strcpy(u.name, name);
    SetTplByte(u, tpl::Speech, static_cast<std::uint8_t>(talks));
  }
  // What the window shows a frame after a task started to say it.
  std::string Said(const std::function<void()>& say, int* frameY = nullptr) {
    StartTask([](std::uintptr_t f) { (*reinterpret_cast<const std::function<void()>*>(f))(); },
              reinterpret_cast<std::uintptr_t>(&say));
    rig_->Frame();
    if (frameY != nullptr) *frameY = LookOf(MessageFrameSprite()).y;
    const std::string text = LookOf(MessageTailSprite()).text;
    KillAllTasks();
    return text;
  }
  std::unique_ptr<hudtest::HudScreenRig> rig_;
};

bool TextHolds(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

TEST_F(FieldAnnouncementTest, LinesAndSymbols) {
  struct Case {
    void (*say)(int);
    const char* word;    // in the line of a member who talks
    const char* symbol;  // shown by one who does not ("": his own style's line)
  } cases[] = {
      {AnnouncePit, "落とし穴", "×"},       {AnnounceChest, "宝箱", "＄"},
      {AnnounceNoHarm, "被害", "♪♪♪♪♪♪♪"}, {AnnounceWarpEntered, "ワープ", "◎"},
      {AnnounceLeaving, "出ていく", "×××××××"}, {AnnounceMeeting, "", ""},
      {AnnounceWarpBack, "帰りのワープ", ""},
  };
  for (const Case& c : cases) {
    const std::string talker = Said([&] { c.say(0); });
    EXPECT_TRUE(TextHolds(talker, c.word)) << c.word;
    EXPECT_FALSE(TextHolds(talker, "②")) << talker;  // the speech style is applied
    const std::string silent = Said([&] { c.say(1); });
    if (c.symbol[0] != '\0') EXPECT_EQ(silent, c.symbol);
    else EXPECT_FALSE(silent.empty());
  }
  // Directions: words for a talker, arrows for the others.
  const char* words[] = {"西", "北", "東", "南"};
  const char* arrows[] = {"←", "↑", "→", "↓"};
  for (int d = 0; d < 4; ++d) {
    EXPECT_TRUE(TextHolds(Said([&] { AnnounceUnitNearby(0, d); }), words[d])) << d;
    EXPECT_EQ(Said([&] { AnnounceUnitNearby(1, d); }), arrows[d]);
  }
  const char* places[] = {"町", "迷宮", "洞窟", "遺跡", "塔"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_TRUE(TextHolds(Said([&] { AnnouncePlaceFound(0, k); }), places[k])) << k;
  }
  EXPECT_TRUE(TextHolds(Said([&] { AnnounceLeavingBecause(0, "ザイン"); }), "もうザインとは"));
  EXPECT_TRUE(TextHolds(Said([&] { AnnounceWallFell(0, 1); }), "道が現れた"));
  EXPECT_TRUE(TextHolds(Said([&] { AnnounceWallFell(0, 0); }), "壁が崩れ落ちた"));
  // Out-of-range kinds and empty slots say nothing.
  EXPECT_EQ(Said([&] {
              AnnounceTrapKind(0, 5);
              AnnouncePit(3);
            }),
            "");
}

TEST_F(FieldAnnouncementTest, MessagePlacedByTheDisplayMode) {
  const auto frameY = [&] {
    int y = 0;
    Said([&] { AnnouncePit(0); }, &y);
    return y;
  };
  const int overPanels = frameY();
  HudModeB = HudStatPanels;
  EXPECT_LT(frameY(), overPanels);  // above the taller panels of mode 4
}

TEST_F(FieldAnnouncementTest, NarrationsAndStoryTexts) {
  EXPECT_TRUE(TextHolds(Said([&] { NarrateTearOpening(); }), "アルスが、リネアの涙"));
  EXPECT_TRUE(TextHolds(Said([&] { NarrateGemClosing(); }), "光がおさまり、"));
  // A dialogue text with its markers: ★ the hero, ● the adversary.
  const std::string text = ComposeStoryText(StoryText::ShadowFromDarkness, 0);
  EXPECT_TRUE(TextHolds(text, "ザインは、闇の世界")) << text;
  EXPECT_TRUE(TextHolds(text, "アルス。あなたしか"));
  EXPECT_EQ(ComposeStoryText(StoryText::Count, 0), "");
  // As a member's line it does not wait; without a slot it is narration.
  EXPECT_TRUE(TextHolds(Said([&] { ShowStoryText(StoryText::FightTogether, 0, 0); }), "共に戦う"));
  EXPECT_TRUE(TextHolds(Said([&] { ShowStoryText(StoryText::FightTogether, 0, NoStorySlot); }), "共に戦う"));
}

}  // namespace
