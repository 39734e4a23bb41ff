// The meeting menu played through the keys: joining on its own, greeting,
// dislike, refusal, fight, the "nobody" line, insight and charm cast by a
// member who knows them, talk, and recruiting into a full party through the
// dismissal screen (cancelled and done).

#include <algorithm>
#include <string>
#include <vector>

#include "battle/input/InputRig.h"
#include "battle/meeting/MeetGroup.h"
#include "battle/meeting/MeetRules.h"
#include "battle/request/BattleRequest.h"
#include "battle/spells/SpellRules.h"
#include "world/groups/EncounterGroup.h"
#include "edition/Edition.h"
#include "town/rumours/Rumours.h"
#include "ui/SpeechStyle.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

using namespace inputrig;
using menutest::LookOf;

using toolkit::VkEnter;

class MeetGroupTest : public InputRig {
 protected:
  void SetUp() override {
    InputRig::SetUp();
    SetControlMode(1);
    block_ = MeetingBlock{};
  }
  void TearDown() override {
    KillAllTasks();
    frames->Frame();
    InputRig::TearDown();
  }

  // `members` party members (characters 0 up) who speak, and the met
  // character in slot 5 whose liking of each is `liking`.
  UnitRecord* Stage(int members, int liking, int heroCharm, int metCharm) {
    for (int k = 0; k < members; ++k) {
      UnitRecord* f = Member(k, 3 + 3 * k, 12)->fighter;
      SetTplByte(*f, tpl::Speech, 1);
      f->working[ValCharm] = static_cast<std::uint16_t>(k == 0 ? heroCharm : 10);
      f->status = 0;
    }
    UnitRecord* met = Member(MetSlot, 9, 3)->fighter;
    SetTplByte(*met, tpl::Speech, 1);
    met->working[ValCharm] = static_cast<std::uint16_t>(metCharm);
    for (int id = 0; id < CharaCount; ++id) met->relation[id] = static_cast<std::uint8_t>(liking);
    return met;
  }

  void Start() {
    StartMeetGroup(&block_);
    Watch(6);
  }
  void Watch(int n) {
    for (int i = 0; i < n; ++i) {
      frames->Frame();
      Note();
    }
  }
  void Give(const Input& input) {
    for (const Frame& f : input) {
      frames->Frame(f);
      Note();
    }
    Watch(6);
  }
  void Note() {
    if (!IsMessageWindowOpen()) return;
    std::string text = LookOf(MessageTailSprite()).text;
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
    if (said_.empty() || said_.back() != text) said_.push_back(text);
  }
  // The frames of a cast: its messages and effect, until the menu is back.
  void WatchUntilMenu() {
    for (int i = 0; i < 600 && !MenuOpen(); ++i) Watch(1);
  }
  // Closes the message on screen with Enter.
  void Close() { Give(Tap(VkEnter)); }
  static bool MenuOpen() {
    const CommandButton& b = g_InputWidgets.buttons[0];
    return !IsRowFree(0) && b.label == "加える";
  }
  static std::string Styled(int k, const char* line) {
    std::string out = ExpandSpeechFor(*Unit(k)->fighter, line);
    FreeSpeechText();
    return out;
  }
  std::string Last() const { return said_.empty() ? std::string() : said_.back(); }

  MeetingBlock block_;
  std::vector<std::string> said_;
  toolkit::ToolkitDisplay display_{toolkit::MessageWindowCells()};
};

TEST_F(MeetGroupTest, AScoreAbove180JoinsAtOnceOnlyIntoARoomyParty) {
  // 100 + 100 - 39 + 20 = 181.
  Stage(4, 100, 100, 39);
  EXPECT_EQ(MeetScore(), 181);
  Start();
  EXPECT_EQ(Last(), Styled(MetSlot, "①もついて行く②！"));
  EXPECT_FALSE(MenuOpen());
  Close();
  EXPECT_EQ(block_.menuDone, 1);
  EXPECT_EQ(block_.meetResult, MeetJoins);

  // The fifth member: a greeting and the menu instead.
  KillAllTasks();
  said_.clear();
  block_ = MeetingBlock{};
  Stage(5, 100, 100, 39);
  Start();
  EXPECT_EQ(Last(), Styled(MetSlot, "①も一緒に冒険したい②！"));
  Close();
  EXPECT_TRUE(MenuOpen());
  EXPECT_EQ(block_.menuDone, 0);
  Give(Tap(Keypad(9)));
  EXPECT_EQ(block_.menuDone, 1);
  EXPECT_EQ(block_.meetResult, MeetPart);
}

// The meeting ends under its menu (its task killed): the menu, its caption
// and its window go with it, the meeting counts as parted, and the menu
// opened again starts from the main rows and answers the keys.
TEST_F(MeetGroupTest, KilledWhileItsMenuIsUpItLeavesNothingAndOpensAfresh) {
  Stage(2, 70, 10, 60);  // score 40: straight to the menu
  Start();
  ASSERT_TRUE(MenuOpen());
  Give(Tap(Keypad(4)));  // 眼識: the caster menu is up
  ASSERT_FALSE(MenuOpen());
  KillAllTasks();
  EXPECT_EQ(block_.menuDone, 1);
  EXPECT_EQ(block_.meetResult, MeetPart);
  EXPECT_TRUE(IsRowFree(0));
  EXPECT_EQ(IsMessageWindowOpen(), 0);

  block_ = MeetingBlock{};
  Start();
  ASSERT_TRUE(MenuOpen());
  Give(Tap(Keypad(3)));  // 戦う
  EXPECT_EQ(block_.menuDone, 1);
  EXPECT_EQ(block_.meetResult, MeetFight);
}

TEST_F(MeetGroupTest, ACharacterThatDislikesOneMemberNeitherGreetsNorAccepts) {
  UnitRecord* met = Stage(3, 150, 150, 10);
  met->relation[2] = 10;
  ASSERT_EQ(DislikesParty(), 1);
  Start();
  EXPECT_TRUE(said_.empty());  // no greeting
  EXPECT_TRUE(MenuOpen());
  Give(Tap(Keypad(1)));        // 加える
  const char* const refusals[] = {"仲間になると、別れが辛い②。", "①は、①のやりたいようにやる②。", "①の好きにさせて③！",
                                  "指図されるのは、ごめん④！", "悪いけど、一人にしといて③。"};
  bool refused = false;
  for (const char* r : refusals) refused = refused || Last() == Styled(MetSlot, r);
  EXPECT_TRUE(refused) << Last();
  Close();
  EXPECT_TRUE(MenuOpen());
  EXPECT_EQ(PartyCount(), 3);
  EXPECT_EQ(block_.menuDone, 0);

  // A silent character refuses with crosses.
  SetTplByte(*met, tpl::Speech, 0);
  Give(Tap(Keypad(1)));
  EXPECT_EQ(Last(), Crosses);
  Close();
  EXPECT_TRUE(MenuOpen());
}

TEST_F(MeetGroupTest, TheDislikeTestByTheAverage) {
  struct Case {
    int members, liking;
    int dislikes;
  } const cases[] = {{2, 50, 1}, {2, 51, 0}, {1, 50, 0}, {1, 11, 0}, {1, 10, 1}};
  for (const Case& c : cases) {
    ResetBattleState();
    for (int k = 0; k < FirstGroupSlot; ++k) SetPartySlot(k, NoChara);
    Stage(c.members, c.liking, 50, 50);
    EXPECT_EQ(DislikesParty(), c.dislikes) << c.members << " " << c.liking;
  }
}

TEST_F(MeetGroupTest, FightingLowersItsLikingOfEachMemberAndTheCharacterKeepsIt) {
  for (const int provoked : {0, 1}) {
    KillAllTasks();
    block_ = MeetingBlock{};
    block_.leaderChara = 20;
    block_.provoked = provoked;
    UnitRecord* met = Stage(2, 70, 10, 60);  // score 40: no greeting
    met->relation[1] = 20;
    Start();
    ASSERT_TRUE(MenuOpen());
    Give(Tap(Keypad(3)));  // 戦う
    EXPECT_EQ(block_.meetResult, MeetFight);
    const int drop = provoked ? 30 : 50;
    EXPECT_EQ(met->relation[0], 70 - drop);
    EXPECT_EQ(met->relation[1], std::max(0, 20 - drop));
    EXPECT_EQ(met->relation[5], 70);  // not a member
    EXPECT_EQ(GetCharaRecord(20)->unit.relation[0], 70 - drop);
  }
}

TEST_F(MeetGroupTest, WithNobodyAbleToCastInsightAndCharmBringOnlyTheNobodyLine) {
  Stage(2, 40, 30, 30);
  Start();
  for (int key : {4, 5}) {
    said_.clear();
    Give(Tap(Keypad(key)));
    ASSERT_FALSE(said_.empty()) << key;
    EXPECT_TRUE(Last() == Styled(0, NobodyCanCastLine) || Last() == Styled(1, NobodyCanCastLine)) << Last();
    Close();
    EXPECT_TRUE(MenuOpen()) << key;
    EXPECT_EQ(block_.menuDone, 0);
    EXPECT_EQ(block_.provoked, 0);
  }
}

TEST_F(MeetGroupTest, AMemberWhoKnowsInsightAndCharmCastsThemOnTheMetCharacter) {
  constexpr int InsightRow = 156;
  constexpr int CharmRow = 77;
  constexpr int MindFlag = 48;  // template byte: the mind can be swayed
  AllocItemTable(&Items, 200);
  for (int i = 0; i < 200; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
  struct Spell {
    int row, kind, target;
  } const spells[] = {{InsightRow, InsightEffectKind, 5}, {CharmRow, CharmEffectKind, 4}};
  for (const Spell& sp : spells) {
    ItemRecord& r = Items.Rows[sp.row];
    r.EffectKind = static_cast<std::uint8_t>(sp.kind);
    r.TargetClass = static_cast<std::uint8_t>(sp.target);
    r.ScrollFlag = 1;
    r.EffectPower = 30;  // above the met character's level: the insight always sees
    r.CostKind = 1;
    r.CostAmount = 5;
  }
  ASSERT_TRUE(AllocMetBits(2));
  SetPlaceContext(4);  // in battle, outdoors

  // Score 60: no greeting. The second member knows both spells; the met
  // character's mind is open and empty (intelligence 0): the charm holds.
  UnitRecord* met = Stage(2, 40, 30, 30);
  met->templ[MindFlag] = 1;
  met->working[ValIntelligence] = 0;
  UnitRecord* caster = Unit(1)->fighter;
  for (std::int32_t& slot : caster->slot16) slot = -1;
  for (std::int32_t& slot : caster->slot32) slot = -1;
  caster->slot16[0] = InsightRow;
  caster->slot16[1] = CharmRow;
  caster->working[ValMp] = 50;
  caster->working[ValCharm] = 10;
  Start();
  ASSERT_TRUE(MenuOpen());

  Give(Tap(Keypad(4)));  // 眼識: the only able member casts at once
  EXPECT_EQ(Last(), Styled(1, CastingLine));
  Close();
  WatchUntilMenu();
  ASSERT_TRUE(MenuOpen());
  EXPECT_EQ(TestMetBit(UnitTemplateNumber(*met), UnitPortrait(*met)), 1);
  EXPECT_EQ(caster->working[ValMp], 45);
  EXPECT_EQ(g_InputWidgets.buttons[3].disabled, 1);

  Give(Tap(Keypad(5)));  // 魅了
  Close();
  WatchUntilMenu();
  ASSERT_TRUE(MenuOpen());
  EXPECT_NE(met->status & StatusCharm, 0);
  // Its liking of the caster rises by (10 + 2) / 3; of the other member not.
  EXPECT_EQ(met->relation[1], 44);
  EXPECT_EQ(met->relation[0], 40);
  EXPECT_EQ(block_.provoked, 0);
  EXPECT_EQ(g_InputWidgets.buttons[4].disabled, 1);
  EXPECT_EQ(block_.menuDone, 0);

  KillAllTasks();
  SetPlaceContext(0);
  FreeScenarioBits();
  FreeItemTable(&Items);
}

TEST_F(MeetGroupTest, RecruitingIntoAFullPartyOpensTheDismissalScreen) {
  // Friendly (score 100) with five members.
  Stage(5, 60, 60, 40);
  Start();
  Close();  // the greeting
  ASSERT_TRUE(MenuOpen());
  Give(Tap(Keypad(1)));  // 加える: the camp's screen over the hidden field
  EXPECT_FALSE(MenuOpen());
  Give(Tap(Keypad(9)));  // cancelled
  Watch(4);
  EXPECT_TRUE(MenuOpen());
  EXPECT_EQ(block_.menuDone, 0);
  EXPECT_EQ(PartyCount(), 5);

  // Now member 2 (party slot 1) goes: chosen, confirmed, and answers.
  GetCharaUnit(1)->relation[0] = 50;
  Give(Tap(Keypad(1)));
  Give(Tap(Keypad(2)));
  Give(Tap(Keypad(1)));  // はい
  for (int i = 0; i < 10 && block_.menuDone == 0; ++i) Close();
  EXPECT_EQ(block_.menuDone, 1);
  EXPECT_EQ(block_.meetResult, MeetJoins);
  EXPECT_EQ(PartyCount(), 4);
}

TEST_F(MeetGroupTest, TalkingToANonInformantWithNoQuestTellsARumour) {
  Stage(1, 40, 30, 30);
  SetTplU16(*Unit(MetSlot)->fighter, tpl::Number, 7);
  Start();
  Give(Tap(Keypad(2)));  // 話す
  ASSERT_FALSE(said_.empty());
  bool rumour = false;
  for (int n = 11; n <= 19; ++n)
    if (n != 14) rumour = rumour || Last() == Styled(MetSlot, RumourLine(n));
  EXPECT_TRUE(rumour) << Last();
  Close();
  EXPECT_TRUE(MenuOpen());
}

}  // namespace
