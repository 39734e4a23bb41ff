// The tavern's rumours: every branch across seeded draws, the closing line,
// the quest-hint level and its map notes, the told-once site lines.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "world/notes/MapNotes.h"
#include "support/PartyItemsFixture.h"
#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "town/rumours/Rumours.h"
#include "town/tavern/TavernVisit.h"
#include "world/common/GameRandom.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/EventTable.h"
#include "world/tables/RandomMessage.h"

namespace {

constexpr int kRumourHintMessage = 7;
constexpr int kNoteKey = 42;
const char* const kSeenLine = "緑色の髪をした妖精を森の方で見かけた②。";
const char* const kLegendFirst = "【旅人】\r\nこの世界に宿る精霊を、召喚する事ができる魔法が存在しているらしいわ。";
const char* const kGeneralMale = "妖精の恋人に遭ったことがあ⑲？";
const char* const kGeneralFemale = "男性のエルフって見たことあ⑲？";
const char* const kCastle = "最近、お城のあたりに怪物が増えたみたい④。今では誰も寄りつかず、廃虚同然らしい②。";

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

class RumoursTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    std::memset(&g_GameHeader, 0, sizeof g_GameHeader);
    record_ = std::make_unique<EventRecord>();
    record_->Head.HintMessage = kRumourHintMessage;
    AllocRandomMessages(&RandomMessages, RandomMessageCount);
    RandomMessage& m = RandomMessages.Records[kRumourHintMessage];
    m.MessageId = kNoteKey;
    for (int t = 0; t < RandomMessageTextCount; ++t) std::snprintf(m.Texts[t], RandomMessageTextSize, "hint%d", t);
    ResetTavernVisit();
    for (int c = 0; c <= 20; ++c) {
      BlankMember(c);
      GetCharaRecord(c)->state = 0;
      GetCharaRecord(c)->subState = 0;
    }
    g_PartyRecord.slots[0] = 0;
    SetLeader(10);
    SetTplU16(*GetCharaUnit(11), tpl::Number, 7);  // the one character with a sighting line
  }
  void TearDown() override {
    FreeRandomMessages(&RandomMessages);
    PartyItemsFixture::TearDown();
  }
  void HoldQuest(int points) {
    g_EventSlots.Slots[0].EventIndex = 5;
    g_EventSlots.Slots[0].State = SlotUnderWay;
    g_EventSlots.Slots[0].HintCount = 0;
    g_EventSlotRecords[0] = record_.get();
    g_TavernVisit.infoPoints[0] = points;
  }
  static void SetLeader(int level) { SetTplByte(*GetCharaUnit(0), tpl::Level, static_cast<std::uint8_t>(level)); }

  std::unique_ptr<EventRecord> record_;
};

// Every branch shows up across seeds, and each answer fits its branch.
TEST_F(RumoursTest, EachBranchAcrossSeededDraws) {
  g_GameHeader.specialQuestKind = 2;
  std::map<RumourBranch, int> seen;
  for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
    HoldQuest(50);
    ClearMapNotes();
    ClearScenarioFlag(24);
    ClearScenarioFlag(66);
    GetCharaRecord(2)->subState = (seed % 2) != 0 ? 1 : 0;  // the castle line while odd
    SeedRandom(seed);
    const Rumour r = ChooseRumour();
    ++seen[r.branch];
    const std::string label = PatronAt(r.patron).label;
    const bool female = PatronAt(r.patron).kind == PatronKindFemale;
    switch (r.branch) {
      case RumourBranch::QuestHint:
        EXPECT_TRUE(StartsWith(r.text, "hint")) << seed;
        EXPECT_LE(g_EventSlots.Slots[0].HintCount, 1);
        break;
      case RumourBranch::Sighting: EXPECT_EQ(r.text, label + kSeenLine) << seed; break;
      case RumourBranch::SiteLore: ADD_FAILURE() << "no site is set, seed " << seed; break;
      case RumourBranch::Legend: EXPECT_TRUE(StartsWith(r.text, "【")) << seed; break;
      case RumourBranch::Story:
        ASSERT_TRUE(StartsWith(r.text, label)) << seed;
        if (seed % 2 != 0) {
          EXPECT_EQ(r.text, label + kCastle) << seed;
        }
        EXPECT_FALSE(StartsWith(r.text, label + (female ? kGeneralMale : kGeneralFemale))) << seed;
        EXPECT_EQ(TestScenarioFlag(24), seed % 2 != 0 ? 1 : 0) << seed;
        break;
      case RumourBranch::Silence: EXPECT_EQ(r.text, RumourSilenceLine) << seed; break;
    }
  }
  for (RumourBranch b : {RumourBranch::QuestHint, RumourBranch::Sighting, RumourBranch::Legend, RumourBranch::Story,
                         RumourBranch::Silence})
    EXPECT_GT(seen[b], 0) << static_cast<int>(b);
}

// With nothing to tell and no line drawn, the closing line comes without a
// patron's label; a legend line brings its own label.
TEST_F(RumoursTest, ClosingLineHasNoLabelAndLegendsKeepTheirOwn) {
  g_GameHeader.specialQuestFinished = 1;
  g_GameHeader.specialQuestKind = 2;
  SetTplU16(*GetCharaUnit(11), tpl::Number, 0);
  SetLeader(1);
  int silent = 0;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    const Rumour r = ChooseRumour();
    ASSERT_NE(r.branch, RumourBranch::Legend) << seed;  // the quest is finished
    if (r.branch != RumourBranch::Silence) continue;
    ++silent;
    EXPECT_EQ(r.text, "陽気に酒を飲んでいた人々は、おたがいの話をやめ、固く口を閉ざしてしまった。");
  }
  EXPECT_GT(silent, 0);
  g_GameHeader.specialQuestFinished = 0;
  bool legend = false;
  for (std::uint32_t seed = 1; seed <= 200 && !legend; ++seed) {
    SeedRandom(seed);
    const Rumour r = ChooseRumour();
    if (r.branch != RumourBranch::Legend) continue;
    legend = true;
    EXPECT_FALSE(StartsWith(r.text, PatronAt(r.patron).label));
  }
  EXPECT_TRUE(legend);
  for (int kind : {0, 6}) {
    g_GameHeader.specialQuestKind = static_cast<std::uint8_t>(kind);
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
      SeedRandom(seed);
      ASSERT_NE(ChooseRumour().branch, RumourBranch::Legend) << kind;
    }
  }
}

// Exact hints raise the slot's level one step a rumour up to 3; the deluxe
// edition notes each exact hint once.
TEST_F(RumoursTest, HintLevelRisesByOneAndStopsAtThree) {
  HoldQuest(InfoPointsMax);
  int previous = 0;
  int hints = 0;
  std::set<std::string> texts;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    SeedRandom(seed);
    const Rumour r = ChooseRumour();
    const int level = g_EventSlots.Slots[0].HintCount;
    EXPECT_LE(level, QuestHintLevelMax);
    EXPECT_LE(level - previous, 1);
    if (r.branch == RumourBranch::QuestHint) {
      ++hints;
      texts.insert(r.text);
      if constexpr (IsDeluxe) {
        EXPECT_EQ(level, previous + (previous < QuestHintLevelMax ? 1 : 0));
        EXPECT_EQ(r.text, "hint" + std::to_string(4 + level));
        EXPECT_EQ(HasMapNote(kNoteKey, 4 + level), 1);
      }
    } else {
      EXPECT_EQ(level, previous);
    }
    previous = level;
  }
  EXPECT_GT(hints, 4);
  if constexpr (IsDeluxe) {
    EXPECT_EQ(previous, QuestHintLevelMax);
    EXPECT_EQ(g_MapNotes.count, 3);  // levels 1-3, each noted once
    EXPECT_EQ(texts, (std::set<std::string>{"hint5", "hint6", "hint7"}));
  } else {
    EXPECT_EQ(previous, 0);  // the standard edition keeps no level and no notes
    EXPECT_EQ(g_MapNotes.count, 0);
    EXPECT_EQ(texts, (std::set<std::string>{"hint5", "hint6", "hint7"}));
  }
  // A level beyond the cap from a damaged save is not raised further.
  g_EventSlots.Slots[0].HintCount = 3;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    SeedRandom(seed);
    ChooseRumour();
    EXPECT_LE(g_EventSlots.Slots[0].HintCount, 3);
  }
}

// With no information points every hint is one of the five vague texts.
TEST_F(RumoursTest, NoPointsGiveVagueHints) {
  HoldQuest(0);
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed);
    const int before = g_MapNotes.count;
    const Rumour r = ChooseRumour();
    EXPECT_EQ(g_MapNotes.count, before) << seed;
    if (r.branch != RumourBranch::QuestHint) continue;
    EXPECT_TRUE(r.text >= "hint0" && r.text <= "hint4") << r.text;
  }
  EXPECT_EQ(g_EventSlots.Slots[0].HintCount, 0);
  EXPECT_EQ(g_MapNotes.count, 0);
}

// Site lore needs a leader above level 15; the first set site speaks, and
// the told-once lines give way to the next site once told.
TEST_F(RumoursTest, SiteLoreTellsOnceThenMovesOn) {
  SetScenarioFlag(54);  // site 4
  SetScenarioFlag(56);  // site 5 (the last of the list)
  const std::string first = "滝の精リネアの話を聞いたことがあ⑲？";
  const std::string last = "二つの月が重なる時期には";
  for (int level : {15, 16}) {
    SetLeader(level);
    std::vector<std::string> told;
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
      SeedRandom(seed);
      const Rumour r = ChooseRumour();
      if (r.branch == RumourBranch::SiteLore) told.push_back(r.text.substr(std::strlen(PatronAt(r.patron).label)));
    }
    if (level == 15) {
      EXPECT_TRUE(told.empty());
      continue;
    }
    ASSERT_EQ(told.size(), 2u);  // each is told once, then no site is left
    EXPECT_TRUE(StartsWith(told[0], first));
    EXPECT_TRUE(StartsWith(told[1], last));
    EXPECT_EQ(TestScenarioFlag(63), 1);
    EXPECT_EQ(TestScenarioFlag(65), 1);
  }
}

// Sighting: a character in the party is never the one seen.
TEST_F(RumoursTest, PartyMembersAreNotSighted) {
  g_PartyRecord.slots[1] = 11;
  for (std::uint32_t seed = 1; seed <= 300; ++seed) {
    SeedRandom(seed);
    EXPECT_NE(ChooseRumour().branch, RumourBranch::Sighting) << seed;
  }
}

}  // namespace
