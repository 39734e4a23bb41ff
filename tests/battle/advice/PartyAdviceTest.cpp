// Party lines in the message window: the 22 advice lines, encouragement,
// fear and confidence at the opening, the chant and the three answers to
// orders, each shown at the speaker's place in the party list.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>

#include "../BattleFixture.h"
#include "battle/advice/PartyAdvice.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/GameHeader.h"
#include "ui/SpeechStyle.h"
#include "ui/common/Cp932Text.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/state/Party.h"

namespace {

using menutest::LookOf;

class PartyAdviceTest : public BattleFixture {
 protected:
  void SetUp() override {
    BattleFixture::SetUp();
    g_GameHeader.options.battleMessageSpeed = 2;
  }
  void TearDown() override {
    KillAllTasks();
    frames_.Frames(1);
    BattleFixture::TearDown();
  }

  // A party member that speaks in a style.
  BattleUnit* Member(int k, int column) {
    BattleUnit* u = Put(k, column, 2);
    u->sourceIndex = k;
    UnitRecord* f = u->fighter;
    SetTplByte(*f, tpl::Speech, 1);
    SetTplByte(*f, tpl::Personality, 0x40);  // style 3 for a man
    SetTplByte(*f, tpl::Sex, 2);
    SetTplByte(*f, fighter::PersonalityTraits, 0);
    f->status = 0;
    return u;
  }
  static std::string Styled(int k, const std::string& line) {
    std::string out = ExpandSpeechFor(*Unit(k)->fighter, line.c_str(), line.size());
    FreeSpeechText();
    return out;
  }
  // Runs the call in a task for a few frames; the text shown then, or ""
  // when no window opened.
  std::string Shown(std::function<void()> call, int frames = 3) {
    // The test keeps every call until its tasks are killed (TearDown), so a
    // task still running one never outlives it.
    calls_.push_back(std::move(call));
    StartTask([](std::uintptr_t c) { (*reinterpret_cast<std::function<void()>*>(c))(); },
              reinterpret_cast<std::uintptr_t>(&calls_.back()));
    frames_.Frames(frames);
    if (!IsMessageWindowOpen()) return "";
    // The text as written, without the breaks the window wraps it at.
    std::string text = LookOf(MessageTailSprite()).text;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    return text;
  }
  void CloseAll() {
    for (int i = 0; i < 120 && IsMessageWindowOpen(); ++i) frames_.Frames(1);
    frames_.Frames(5);  // the caller goes on once the window is gone
    KillAllTasks();
    frames_.Frames(1);
  }

  toolkit::ToolkitDisplay display_{toolkit::MessageWindowCells()};
  toolkit::ToolkitFrames frames_;
  std::deque<std::function<void()>> calls_;
};

TEST_F(PartyAdviceTest, TheTwentyTwoAdviceLines) {
  const char* const weak[] = {"▲は火に弱い②！", "▲には冷気が有効④！", "▲には電撃が効果的④！",
                              "▲は聖なる武器に弱い②！", "▲は銀製の武器が苦手④！", "▲は鉄を嫌っている②！",
                              "▲にはブーメランが有効④！", "▲は飛び道具に弱い②！", "▲は鞭が苦手④！",
                              "▲には魔力も何もない武器が有効④！", "▲には魔法で鍛えられた武器が効果的④！"};
  const char* const strong[] = {"▲は火に強い②！", "▲は冷気に耐性がある②！", "▲に電撃は効き難いん④！",
                                "▲は聖なる武器に耐性がある②！", "▲は銀製の武器に耐性がある②！",
                                "▲には鉄製の武器は効果が薄い②！", "▲にはブーメランはあまり効果がないん④！",
                                "▲は飛び道具に強い②！", "▲には鞭はあまり有効でない②！",
                                "▲は通常の武器では倒し難い②！", "▲には魔法で鍛えられた武器では効果が薄い④！"};
  for (int i = 0; i < 11; ++i) {
    ASSERT_NE(AdviceLine(i), nullptr);
    ASSERT_NE(AdviceLine(16 + i), nullptr);
    EXPECT_STREQ(AdviceLine(i), weak[i]) << i;
    EXPECT_STREQ(AdviceLine(16 + i), strong[i]) << i;
  }
  for (int code : {-1, 11, 12, 15, 27, 255}) EXPECT_EQ(AdviceLine(code), nullptr) << code;
}

TEST_F(PartyAdviceTest, AdviceNamesTheMonsterInTheSpeakersStyle) {
  Member(0, 1);
  Member(2, 3);
  BuildPresentSlotLists();
  std::string line = "▲には冷気が有効④！";
  ReplaceMarker(line, "▲", "大鼠");
  // Slot 2 is the second entry of the party list.
  EXPECT_EQ(Shown([] { SayAdvice(2, 1, "大鼠"); }), Styled(2, line));
  EXPECT_EQ(AdviceListPosition(2), 1);
  // Timed: the window is gone after its 40 frames.
  frames_.Frames(50);
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  CloseAll();
  // No line for a code without one, nor for a speaker not in the list.
  EXPECT_EQ(Shown([] { SayAdvice(2, 12, "大鼠"); }), "");
  EXPECT_EQ(Shown([] { SayAdvice(4, 0, "大鼠"); }), "");
  EXPECT_EQ(Shown([] { SayAdvice(7, 0, "大鼠"); }), "");
}

TEST_F(PartyAdviceTest, WithMessageSpeedZeroTheLineWaitsForThePlayer) {
  Member(0, 1);
  BuildPresentSlotLists();
  g_GameHeader.options.battleMessageSpeed = 0;
  EXPECT_EQ(Shown([] { SayEncouragement(0); }), Styled(0, "頑張って③！"));
  frames_.Frames(200);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  frames_.Tap(toolkit::VkEnter);
  frames_.Frames(5);
  EXPECT_EQ(IsMessageWindowOpen(), 0);
}

// A window someone else holds open only redraws the line and never reports
// it closed: the speaker goes on after the line's own time all the same.
TEST_F(PartyAdviceTest, ALineInAWindowAlreadyOpenDoesNotWaitForItToClose) {
  Member(0, 1);
  BuildPresentSlotLists();
  MessageRequest held;
  ShowMessage(InitMessageRequest(&held, 1, 1, 0, "…", 0, 0, 1, nullptr));
  frames_.Frames(2);
  ASSERT_EQ(IsMessageWindowOpen(), 1);
  bool said = false;
  EXPECT_EQ(Shown([&said] {
              SayEncouragement(0);
              said = true;
            }),
            Styled(0, "頑張って③！"));
  frames_.Frames(50);
  EXPECT_TRUE(said);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  SetMessageHold(0);
  CloseAll();
}

TEST_F(PartyAdviceTest, TheChantAndTheAnswersToOrders) {
  Member(0, 1);
  Member(1, 2);
  BuildPresentSlotLists();
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(Shown([] { SayChant(1); }), Styled(1, "空を渡りし優しき風よ、私達に力を…。"));
  CloseAll();
#endif
  EXPECT_EQ(Shown([] { RemarkStayingBack(1, 1); }), Styled(1, "⑳⑥は後ろで控えているだけな⑭？"));
  CloseAll();
  EXPECT_EQ(Shown([] { RemarkNeedRest(1, 1); }), Styled(1, "⑪！少しは休ませて欲しい②。"));
  CloseAll();
  EXPECT_EQ(Shown([] { RemarkStillFighting(0, 0); }), Styled(0, "①はまだ戦える②！"));
  CloseAll();
  // A member who does not speak in a style shows crosses.
  SetTplByte(*Unit(1)->fighter, tpl::Speech, 2);
  for (auto remark : {RemarkStayingBack, RemarkNeedRest, RemarkStillFighting}) {
    EXPECT_EQ(Shown([remark] { remark(1, 1); }), "×××××××");
    CloseAll();
  }
  EXPECT_EQ(Shown([] { RemarkNeedRest(3, 0); }), "");  // an empty party slot
}

// The opening's draws: a seed whose first draw gives the wanted rand % m < n.
std::uint32_t SeedDrawingBelow(int m, int n) {
  for (std::uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    if (Random() % m < n) return seed;
  }
}

TEST_F(PartyAdviceTest, FearAndConfidenceWhenTheGroupIsStronger) {
  struct Case {
    int morale, traits46, speech, groupLevel, inTimeline;
    bool confident;
    const char* line;  // null: nothing shown
  } cases[] = {
      {50, 0, 1, 6, 1, false, "勝てる気がしない②。"},
      {50, 0, 2, 6, 1, false, "勝ち目がなさそう④。"},
      {51, 0, 1, 6, 1, false, nullptr},   // not frightened
      {50, 2, 1, 6, 1, false, nullptr},   // bold
      {50, 0, 1, 5, 1, false, nullptr},   // not stronger
      {50, 0, 1, 6, 0, false, nullptr},   // nobody in the timeline: no line
      {150, 2, 1, 6, 1, true, "ここで負けるわけにはいかない②。"},
      {150, 2, 2, 6, 1, true, "勝ち目がなさそう④。"},  // kept as written
      {149, 2, 1, 6, 1, true, nullptr},
      {150, 0, 1, 6, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line != nullptr ? c.line : "none");
    ResetBattleState();
    Member(0, 1);
    UnitRecord* f = Unit(0)->fighter;
    SetUnitLevelByte(*f, 5);
    f->morale = static_cast<std::uint8_t>(c.morale);
    SetTplByte(*f, fighter::PersonalityTraits, static_cast<std::uint8_t>(c.traits46));
    SetTplByte(*f, tpl::Speech, static_cast<std::uint8_t>(c.speech));
    for (int g = 5; g < 7; ++g) {
      Put(g, 10 + g, 10);
      SetUnitLevelByte(*Unit(g)->fighter, c.groupLevel);
      Unit(g)->inTimeline = c.inTimeline;
    }
    BuildPresentSlotLists();
    const std::uint32_t seed = SeedDrawingBelow(10, 4);
    SeedRandom(seed);
    const std::string shown =
        c.confident ? Shown([] { SayOpeningConfidence(); }) : Shown([] { SayOpeningFear(); });
    CloseAll();
    // The same draws: the chance, the member, then a silent member's symbols.
    SeedRandom(seed);
    Random();
    Random();
    EXPECT_EQ(shown, c.line != nullptr ? Styled(0, c.line) : "");
  }
}

TEST_F(PartyAdviceTest, ABoundMemberOrAFailedDrawSaysNothing) {
  Member(0, 1);
  Unit(0)->fighter->morale = 20;
  Put(5, 10, 10);
  SetUnitLevelByte(*Unit(5)->fighter, 30);
  Unit(5)->inTimeline = 1;
  BuildPresentSlotLists();
  // A draw of 4 or more out of ten.
  std::uint32_t seed = 1;
  for (;; ++seed) {
    SeedRandom(seed);
    if (Random() % 10 > 3) break;
  }
  SeedRandom(seed);
  EXPECT_EQ(Shown([] { SayOpeningFear(); }), "");
  Unit(0)->fighter->status = 128;
  SeedRandom(SeedDrawingBelow(10, 4));
  EXPECT_EQ(Shown([] { SayOpeningFear(); }), "");
}

TEST_F(PartyAdviceTest, TheOpeningAdviserNamesAWeaknessOrAResistance) {
  struct Case {
    int resist, weak;
    const char* line;
  } cases[] = {
      {1, 0, "▲は火に強い②！"},
      {0, 3, "▲には電撃が効果的④！"},
      {12, 8, "▲は飛び道具に弱い②！"},
      {0, 12, nullptr},
      {12, 0, nullptr},
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line != nullptr ? c.line : "none");
    ResetBattleState();
    Member(0, 1);
    UnitRecord* f = Unit(0)->fighter;
    SetTplByte(*f, fighter::PersonalityTraits, 0x40);
    f->working[ValIntelligence] = 50;
    Put(5, 10, 10);
    UnitRecord* foe = Unit(5)->fighter;
    std::strcpy(reinterpret_cast<char*>(foe->templ + tpl::Name), "大鴉");
    SetTplByte(*foe, fighter::ResistCode, static_cast<std::uint8_t>(c.resist));
    SetTplByte(*foe, fighter::WeakCode, static_cast<std::uint8_t>(c.weak));
    BuildPresentSlotLists();
    SeedRandom(SeedDrawingBelow(100, 5));
    BattleRequest request{};
    request.awakeSlot = NoAwakeSlot;
    std::string line = c.line != nullptr ? c.line : "";
    ReplaceMarker(line, "▲", "大鴉");
    EXPECT_EQ(Shown([&request] { RunBattleOpening(request); }), c.line != nullptr ? Styled(0, line) : "");
    CloseAll();
  }
}

TEST_F(PartyAdviceTest, TheOpeningLetsAFrightenedMemberSpeakInTheDeluxeEditionOnly) {
  Member(0, 1);
  UnitRecord* f = Unit(0)->fighter;
  SetUnitLevelByte(*f, 5);
  f->morale = 50;
  SetTplByte(*f, tpl::Speech, 1);
  for (int g = 5; g < 7; ++g) {
    Put(g, 10 + g, 10);
    SetUnitLevelByte(*Unit(g)->fighter, 6);
    Unit(g)->inTimeline = 1;
  }
  BuildPresentSlotLists();
  SeedRandom(SeedDrawingBelow(10, 4));
  BattleRequest request{};
  request.awakeSlot = NoAwakeSlot;
  EXPECT_EQ(Shown([&request] { RunBattleOpening(request); }), IsDeluxe ? Styled(0, "勝てる気がしない②。") : "");
  CloseAll();
}

TEST_F(PartyAdviceTest, EncouragementRaisesTheMoraleOfTheUnhurt) {
  Member(0, 1);
  Member(1, 2);
  Member(2, 3);
  SetTplByte(*Unit(0)->fighter, fighter::PersonalityTraits, 0x20);
  Unit(1)->fighter->status = 2;     // poisoned: no rise
  Unit(2)->fighter->status = 256;   // critical condition only: a rise
  for (int k = 0; k < 3; ++k) Unit(k)->fighter->morale = 100;
  BuildPresentSlotLists();
  SeedRandom(SeedDrawingBelow(100, 5));
  BattleRequest request{};
  request.awakeSlot = NoAwakeSlot;
  EXPECT_EQ(Shown([&request] { RunBattleOpening(request); }), Styled(0, "頑張って③！"));
  CloseAll();
  EXPECT_EQ(Unit(0)->fighter->morale, 101);
  EXPECT_EQ(Unit(1)->fighter->morale, 100);
  EXPECT_EQ(Unit(2)->fighter->morale, 101);
}

}  // namespace
