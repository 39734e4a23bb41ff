// Who speaks, who joins, who follows and who leaves.

#include <cstring>
#include <string>

#include "ScriptTestFixture.h"
#include "event/screens/ProfilePanel.h"
#include "event/screens/ScriptScreens.h"
#include "event/script/ScriptValues.h"
#include "world/letters/Letters.h"

namespace {

using ScriptPeopleTest = ScriptTest;

constexpr int Template = 20;
constexpr int InPlace = 4;  // a map scene

TEST_F(ScriptPeopleTest, APartySpeakerIsTheNearestMemberBelowWhoCanSpeak) {
  struct Case {
    int speechOfSecond;
    int speechOfLeader;
    int speaker;
  };
  // Speaker 4 in a party of two: slot 2, else slot 1, else the number given (capped).
  for (const Case c : {Case{1, 1, 2}, Case{0, 1, 1}, Case{0, 0, 2}}) {
    SetParty({0, 6});
    SetSpeech(6, c.speechOfSecond);
    SetSpeech(0, c.speechOfLeader);
    SetPage(1, InnScene, "\\ms(4,よろしく)\r\n\\ev(2)");
    BeginQuest();
    RunScript();
    EXPECT_EQ(LastScriptMessage().Speaker, c.speaker);
    EXPECT_EQ(LastScriptMessage().Kind, 0);  // a party speaker over a facility
    ClearEventSlotTable();
  }
}

TEST_F(ScriptPeopleTest, ASceneMemberSpeaksWithItsPanelOnAFacilityPageAndOnTheFieldInAMapScene) {
  EventPage& page = SetPage(1, InnScene, "\\ms(6,ようこそ)\r\n\\ev(2)");
  SetEntry(page, 1, EntryTemplate, Template);
  BeginQuest();
  std::strcpy(SlotAt(Slot).EntryNames[0][0], "旅人");
  bool panelSeen = false;
  box_ = ScriptBox{};
  StartTask(
      [](std::uintptr_t a) {
        auto* box = reinterpret_cast<ScriptBox*>(a);
        box->result = RunEventPageScript(Slot, ScriptWhichFirst, 0);
        box->done = true;
      },
      reinterpret_cast<std::uintptr_t>(&box_));
  Drive([&] {
    panelSeen = panelSeen || (IsProfilePanelShown() && std::strcmp(ProfilePanelLine(0), "旅人") == 0);
    return box_.done;
  }, {});
  EXPECT_TRUE(panelSeen);
  EXPECT_EQ(LastScriptMessage().Kind, 5);
  EXPECT_EQ(LastScriptMessage().SizeFlag, 3);
  EXPECT_EQ(LastScriptMessage().Speaker, 1);
  EXPECT_EQ(IsProfilePanelShown(), 0);

  ClearEventSlotTable();
  page.Head.SceneKind = InPlace;
  BeginQuest();
  RunScript();
  EXPECT_EQ(LastScriptMessage().Kind, 2);
  EXPECT_EQ(LastScriptMessage().Speaker, 1);
}

// A member goes by the name the status page shows first (the unit's), never
// by his template's: in $nm's every form, in a message, in a letter's sender
// and body, and for a page's person who joined, by the entry's name.
TEST_F(ScriptPeopleTest, NamesAreTheMembersOwnNotTheirTemplates) {
  const auto name = [](int id, const char* shown, const char* templ) {
    UnitRecord* u = GetCharaUnit(id);
    std::strcpy(u->name, shown);
    std::strcpy(reinterpret_cast<char*>(u->templ + tpl::Name), templ);
  };
  SetParty({0, 6});
  name(0, "アラン", "勇者");
  name(6, "ベス", "剣士");
  name(8, "カイ", "魔術師");
  SetPage(1, InnScene, "\\ms(0,$nm(1)たちは礼金を受け取った。)\r\n\\wk\r\n\\lt($nm(2),$nm($)と$nm(0)へ)\r\n\\ev(2)");
  EventPage& second = SetPage(2, InnScene, "\\ms(6,連れていって)\r\n\\pt(1,3,0)");
  SetEntry(second, 1, EntryTemplate, Template);
  BeginQuest();
  EventSlot& s = SlotAt(Slot);
  s.FocusChara = 6;
  s.LeftCompanion = 8;
  s.LeftCompanionUnit = *GetCharaUnit(8);
  std::strcpy(s.EntryNames[1][0], "旅人");

  struct Case {
    int n;
    const char* name;
  };
  for (const Case c : {Case{ScriptFocusArg, "ベス"}, Case{0, "カイ"}, Case{1, "アラン"}, Case{2, "ベス"},
                       Case{16, "ベス"}})  // past the party: its last member
    EXPECT_EQ(EventCharaName(c.n, Slot), c.name) << c.n;

  std::string said;
  onFrame_ = [&said] {
    if (IsScriptMessageOpen() && LastScriptMessage().Text != nullptr) said = LastScriptMessage().Text;
  };
  const int before = BeginSentLetters();
  EXPECT_EQ(RunScript({Enter, menutest::Keypad(9)}), 2);
  onFrame_ = nullptr;
  EXPECT_NE(said.find("アランたちは礼金を受け取った。"), std::string::npos) << said;
  ASSERT_EQ(BeginSentLetters(), before + 1);
  const std::int32_t letter = SentLetterAt(before);
  EXPECT_STREQ(GetLetterSenderName(letter), "ベス");
  EXPECT_NE(std::strstr(GetLetterBody(letter), "ベスとカイへ"), nullptr) << GetLetterBody(letter);

  SetCurrentPage(Slot, 2);
  EXPECT_EQ(RunScript({menutest::Keypad(1)}), 3);
  ASSERT_EQ(PartyCount(), 3);
  EXPECT_EQ(EventCharaName(3, Slot), "旅人");
}

// The people of a quest go by their entries' names on the battle field's
// panel too: a townsperson by the fixed name of its kind, with the picture its
// entry names; a person of a template that draws names by the name the
// quest's texts use.
TEST_F(ScriptPeopleTest, ASceneMemberIsShownByItsEntrysName) {
  const struct {
    int kind, a;
    const char* name;  // "" the name drawn when the quest was set up
  } cases[] = {
      {2, 304, "店主"},   {3, 306, "店主の娘"},     {4, 307, "店主の息子"}, {5, 308, "医師"},
      {6, 310, "神官"},   {7, 311, "占い師"},       {8, 272, "小妖精の女王"}, {9, 312, "酒場の客"},
      {10, 314, "ウェイトレス"}, {11, 0, "ファルコン"}, {EntryTemplate, 213, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ClearEventSlotTable();
    EventPage& page = SetPage(1, InPlace, "\\ms(6,こんにちは)\r\n\\ev(0)");
    SetEntry(page, 1, c.kind, c.a);
    BeginQuest();
    const std::string name = c.name[0] != '\0' ? c.name : SlotAt(Slot).EntryNames[0][0];
    ASSERT_FALSE(name.empty());
    BuildFirstScriptGroup(Slot);
    const UnitRecord& unit = g_SceneGroup[0].Unit;
    EXPECT_EQ(ShownUnitName(&unit), name);
    if (c.kind >= EntryShopkeeper && c.kind < EntryFalcon) {
      EXPECT_EQ(UnitPortrait(unit), c.a);
    }
  }
}

TEST_F(ScriptPeopleTest, RecruitingAsksAndMakesRoomInAFullParty) {
  EventPage& page = SetPage(1, InnScene, "\\ms(6,仲間にして)\r\n\\pt(1,2,3)");
  SetEntry(page, 1, EntryTemplate, Template);
  SetParty({0});
  BeginQuest();
  EXPECT_EQ(RunScript({menutest::Keypad(2)}), 3);
  EXPECT_EQ(PartyCount(), 1);
  EXPECT_EQ(RunScript({menutest::Keypad(1)}), 2);
  ASSERT_EQ(PartyCount(), 2);
  const int joined = PartyMember(1);
  EXPECT_EQ(GetCharaRecord(joined)->state, CharaPresent);
  EXPECT_EQ(UnitTemplateNumber(*GetCharaUnit(joined)), Template);

  // A full party: the dismissal screen is cancelled once (the question is
  // asked again), then member 5 is sent away.
  SetParty({0, 1, 2, 3, 6});
  g_ScriptServiceAnswers.dismissCancels = 1;
  g_ScriptServiceAnswers.dismissSlot = 4;
  EXPECT_EQ(RunScript({menutest::Keypad(1), menutest::Keypad(1)}), 2);
  EXPECT_EQ(g_ScriptServiceAnswers.dismissScreens, 2);
  EXPECT_EQ(PartyCount(), 5);
  EXPECT_EQ(FindPartySlot(6), NoPartySlot);
}

TEST_F(ScriptPeopleTest, AMemberWhoLeavesForTheQuestComesBackAtItsEnd) {
  SetParty({0});
  SetPage(1, InPlace, "\\by(2)\r\n\\ev(2)");
  SetPage(2, InnScene, "\\fn");
  BeginQuest();
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(PartyCount(), 1);  // a one-member party keeps its member
  EXPECT_EQ(SlotAt(Slot).LeftCompanion, -1);

  // Character 6 is held by the quest in slot 1: that quest is given up.
  SetParty({0, 6});
  EventSlot& other = SlotAt(1);
  other.EventIndex = 8;
  other.State = SlotUnderWay;
  other.EventListC[0] = 6;
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(PartyCount(), 1);
  EXPECT_EQ(SlotAt(Slot).LeftCompanion, 6);
  EXPECT_EQ(seen_.states.count(SceneCodeWalkOff), 1u);
  EXPECT_EQ(other.EventCommand, EventCommandFinish);
  other.EventIndex = -1;

  EndEvent(Slot, false);
  EXPECT_EQ(GetCharaRecord(6)->state, 5);
}

TEST_F(ScriptPeopleTest, TheCompanionWhoLeftComesBackIntoALaterScene) {
  SetParty({0, 6});
  SetPage(1, InPlace, "\\by($)\r\n\\by(2)\r\n\\ev(2)");
  EventPage& second = SetPage(2, InPlace, "\\ms(0,おや)\r\n\\wk\r\n\\cb(0)\r\n\\ms(6,ただいま)\r\n\\wk\r\n\\ev(0)");
  SetEntry(second, 1, EntryLeftCompanion, 0);
  BeginQuest();
  const std::int32_t serial = GetCharaUnit(6)->serial;
  EXPECT_EQ(RunScript(), 2);  // the focus character is nobody: only \by(2) acts
  SetCurrentPage(Slot, 2);
  EXPECT_EQ(RunScript(), 0);
  EXPECT_EQ(seen_.groupSerials.count(serial), 1u);  // he stood on the scene's field
  EXPECT_EQ(g_SceneGroup[0].Unit.serial, serial);
  EXPECT_EQ(LastScriptMessage().Kind, 2);
}

TEST_F(ScriptPeopleTest, AMemberWhoLeavesForGoodTakesHisItems) {
  SetParty({0, 6});
  SetPage(1, InnScene, "\\re(5)\r\n\\ev(2)");
  BeginQuest();
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(PartyCount(), 1);
  EXPECT_EQ(SlotAt(Slot).LeftCompanion, -1);
  EXPECT_EQ(GetCharaRecord(6)->state, CharaGone);
}

TEST_F(ScriptPeopleTest, ASceneMemberFollowsUntilTheNextFirstScript) {
  EventPage& page = SetPage(1, InnScene, "\\np(1)\r\n\\ev(2)");
  SetEntry(page, 1, EntryTemplate, Template);
  SetPage(2, InnScene, "\\ev(1)");
  BeginQuest();
  const int followers = FollowerCount();
  EXPECT_EQ(RunScript(), 2);
  EXPECT_EQ(FollowerCount(), followers + 1);
  const EventFollower& f = SlotAt(Slot).EventFollowerSlot[0];
  EXPECT_NE(f.FollowerId, -1);
  EXPECT_EQ(FindEventFollowerUnit(Quest, 1, 1), &SlotAt(Slot).EventFollowerSlot[0].Unit);
  BuildFirstScriptGroup(Slot);
  EXPECT_EQ(FollowerCount(), followers);
  EXPECT_EQ(SlotAt(Slot).EventFollowerSlot[0].FollowerId, -1);
}

}  // namespace
