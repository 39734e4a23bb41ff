// The character epilogues: who is paired, who is loved, who is listed, the
// sentence each gets with the draws it takes, deaths and movie numbers, the
// typing, and the epilogue state of the ending run with a golden page.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "world/state/EpilogueTables.h"
#include "world/records/GameHeader.h"
#include "shell/ending/EndingScene.h"
#include "shell/ending/Epilogue.h"
#include "shell/ending/EpilogueRules.h"
#include "support/ToolkitTestKit.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "support/MilliClock.h"
#include "support/TempFolder.h"
#include "world/story/Ending.h"
#include "world/story/StoryLayout.h"
#include "world/story/StoryTextFixture.h"

using namespace toolkit;

namespace {

constexpr int kMan = 2, kWoman = 3;

struct Chara {
  int id, state, sub, variant = kMan, cls = 0, templ = 1, book = 100, flags = 0;
  std::uint32_t stamp = 0;
};

class EpilogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    InitPartyState();
    ResetEpilogueTables();
    ClearScenarioFlag(16);
    ClearScenarioFlag(17);
    g_GameHeader.clock = 1000000;
    g_GameHeader.daysPerMonth = 30;
    // Everybody gone unless a test brings them in.
    for (int c = 0; c < CharaCount; ++c) Set({c, 5, 0});
    Set({0, 0, 0});
    g_PartyRecord.slots[0] = 0;
  }
  void TearDown() override {
    KillAllTasks();
    ReleasePartyState();
    FreeCharaTable();
  }
  static void Set(const Chara& c) {
    CharaRecord* r = GetCharaRecord(c.id);
    r->state = static_cast<std::uint8_t>(c.state);
    r->subState = static_cast<std::uint8_t>(c.sub);
    r->timeStamp = c.stamp;
    UnitRecord& u = r->unit;
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(c.variant));
    SetTplByte(u, tpl::Class, static_cast<std::uint8_t>(c.cls));
    SetTplU16(u, tpl::Number, static_cast<std::uint16_t>(c.templ));
    SetTplU16(u, tpl::Portrait, static_cast<std::uint16_t>(c.book));
    SetTplByte(u, tpl::Personality, static_cast<std::uint8_t>(c.flags));
    std::snprintf(u.name, sizeof u.name, "N%d", c.id);
    std::memcpy(u.templ + tpl::Name, "Kind", 5);
    u.age = 20;
  }
  static void Love(int a, int b, int value) { GetCharaUnit(a)->relation[b] = static_cast<std::uint8_t>(value); }
  static void Join(int slot, int c) { g_PartyRecord.slots[slot] = c; }
};

// The first seed from 1 whose first draws satisfy `want`.
std::uint32_t SeedWhere(const std::function<bool(const std::vector<int>&)>& want) {
  for (std::uint32_t seed = 1;; ++seed) {
    SeedRandom(seed);
    std::vector<int> d;
    for (int i = 0; i < 4; ++i) d.push_back(Random());
    if (want(d)) return seed;
  }
}

TEST_F(EpilogueTest, HeroTiedToTheStory) {
  const struct {
    Chara c2, c4, c5;
    int tied;
  } cases[] = {
      {{2, 4, 4}, {4, 4, 4}, {5, 0, 0}, 1},
      {{2, 4, 4}, {4, 0, 5}, {5, 4, 4}, 1},
      {{2, 4, 4}, {4, 0, 2}, {5, 4, 4}, 0},
      {{2, 0, 0}, {4, 4, 4}, {5, 0, 3}, 1},
      {{2, 0, 0}, {4, 0, 2}, {5, 4, 4}, 1},
      {{2, 0, 0}, {4, 4, 4}, {5, 0, 4}, 0},
  };
  for (const auto& c : cases) {
    Set(c.c2);
    Set(c.c4);
    Set(c.c5);
    EXPECT_EQ(HeroTiedToStory(), c.tied) << c.c2.state << c.c4.sub << c.c5.sub;
  }
}

TEST_F(EpilogueTest, PartnersLoveEachOtherAndDiffer) {
  Set({7, 4, 0, kMan});
  Set({8, 4, 0, kWoman});
  Set({9, 4, 0, kMan});   // same variant as 7
  Set({10, 4, 0, kWoman, 2});  // a class that does not pair
  Love(7, 8, 180);
  Love(8, 7, 180);
  Love(9, 7, 200);
  Love(7, 9, 200);
  Love(7, 10, 250);
  Love(10, 7, 250);
  SeedRandom(5);
  PairPartners();
  EXPECT_EQ(g_Epilogue.partnerOf[7], 8);
  EXPECT_EQ(g_Epilogue.partnerOf[8], 7);
  EXPECT_EQ(g_Epilogue.partnerOf[9], EpilogueNone);
  EXPECT_EQ(g_Epilogue.partnerOf[10], EpilogueNone);

  // One-sided love is not a partnership but is a beloved.
  ResetEpilogueTables();
  Love(8, 7, 179);
  PairPartners();
  EXPECT_EQ(g_Epilogue.partnerOf[7], EpilogueNone);
  PickBeloved();
  EXPECT_EQ(g_Epilogue.belovedOf[7], 8);
  EXPECT_EQ(g_Epilogue.belovedOf[8], EpilogueNone);
}

TEST_F(EpilogueTest, ATieIsDrawn) {
  Set({7, 4, 0, kMan});
  Set({8, 4, 0, kWoman});
  Set({11, 4, 0, kWoman});
  for (int k : {8, 11}) {
    Love(7, k, 190);
    Love(k, 7, 190);
  }
  for (int pick : {0, 1}) {
    const std::uint32_t seed = SeedWhere([pick](const std::vector<int>& d) { return d[0] % 2 == pick; });
    ResetEpilogueTables();
    SeedRandom(seed);
    ResetRandomDrawCount();
    PairPartners();
    EXPECT_EQ(g_Epilogue.partnerOf[7], pick == 0 ? 8 : 11);
    EXPECT_EQ(RandomDrawCount(), 1u);  // the others found nobody left
  }
}

// The hero bound to a story character is nobody's candidate; choosing
// first, he still draws among those who love him, but stays unpaired, and
// the one he would have picked is free for the others.
TEST_F(EpilogueTest, TheHeroIsNotPairedWhileTiedAndTheStoryFlagsPairHim) {
  Set({0, 4, 0, kMan});
  Set({8, 4, 0, kWoman});
  Set({9, 4, 0, kMan});
  Love(0, 8, 200);
  Love(8, 0, 200);
  Love(8, 9, 190);
  Love(9, 8, 190);
  Set({2, 4, 4});
  Set({4, 4, 4, kWoman});
  ResetRandomDrawCount();
  PairPartners();
  EXPECT_EQ(RandomDrawCount(), 2u);  // the hero's draw, then 8's
  EXPECT_EQ(g_Epilogue.partnerOf[0], EpilogueNone);
  EXPECT_EQ(g_Epilogue.partnerOf[8], 9);
  EXPECT_EQ(g_Epilogue.partnerOf[9], 8);
  // Not bound, the hero is chosen as anybody is.
  Set({2, 0, 0});
  Set({4, 0, 0, kWoman});
  ResetEpilogueTables();
  PairPartners();
  EXPECT_EQ(g_Epilogue.partnerOf[0], 8);
  Set({2, 4, 4});
  Set({4, 4, 4, kWoman});
  SetScenarioFlag(16);
  SettleEpilogueTables();
  EXPECT_EQ(g_Epilogue.partnerOf[0], 4);
  EXPECT_EQ(g_Epilogue.partnerOf[4], 0);
  EXPECT_EQ(g_Epilogue.partnerOf[8], 9);
  ClearScenarioFlag(16);
  SetScenarioFlag(17);
  SettleEpilogueTables();
  EXPECT_EQ(g_Epilogue.partnerOf[0], 5);
}

TEST_F(EpilogueTest, TheList) {
  Set({1, 0, 0});
  Set({2, 4, 4});
  Set({3, 1, 1});  // fallen while 6 lives: left out
  Set({6, 0, 8});  // sub-state 8: left out
  Set({4, 4, 0, kWoman, 0, 1, 200, 0, 5});  // as a companion, in the party, stamped
  Set({7, 4, 0, kMan, 0, 1, 100, 0, 5});    // in the party and stamped: once
  Set({8, 4, 0, kMan, 0, 1, 100, 0, 0});    // neither: left out
  Set({9, 4, 0, kMan, 0, 1, 100, 0, 3});    // stamped only
  Join(1, 4);
  Join(2, 7);
  EXPECT_EQ(BuildEpilogueList(), (std::vector<int>{1, 2, 4, EntryChara4AsCompanion, EntryChara4AsCompanion, 7, 9, 0,
                                                   EpilogueListEnd}));
  // Character 3 is told when 6 is gone.
  Set({6, 5, 0});
  EXPECT_EQ(BuildEpilogueList()[2], 3);
  // The last companion of the edition is listed; nobody past it exists.
  Set({CharaCount - 1, 4, 0, kMan, 0, 1, 100, 0, 3});
  const std::vector<int> list = BuildEpilogueList();
  EXPECT_EQ(list[list.size() - 3] == CharaCount - 1, CharaCount - 1 <= 33);
}

TEST_F(EpilogueTest, SentencesAndTheirDraws) {
  const auto even = [](const std::vector<int>& d) { return d[0] % 10 % 2 == 0; };
  const auto chanceThen = [](int n, bool pass) {
    return [n, pass](const std::vector<int>& d) { return (d[0] % 100 < n) == pass; };
  };
  struct Case {
    const char* name;
    std::vector<Chara> charas;
    int entry;
    std::function<bool(const std::vector<int>&)> seed;
    const char* sentence;
    int draws;
    int partner = -1, beloved = -1;  // of the entry's character
  };
  const auto any = [](const std::vector<int>&) { return true; };
  const std::vector<Case> cases = {
      {"hero with 4, story restored", {{2, 4, 4}}, 0, any, "②と共に、国の再興の為、日夜奮闘している。", 0, 4},
      {"hero follows 5's trace", {{2, 0, 0}, {4, 4, 4}, {5, 0, 2}}, 0, any, "②と共に③の消息をたどる。", 0},
      {"hero married", {{8, 4, 0, kWoman}}, 0, even, "★⑥にて、⑧と幸せに暮らす。", 1, 8},
      {"hero alone", {}, 0, any, "⑥にて、今日も剣術の鍛練に余念がない。", 0},
      {"character 1", {{1, 0, 0}}, 1, any, "⑩にて、①の正義の刃に倒れる。", 0},
      {"3 fallen", {{3, 1, 1}}, 3, any, "④の襲撃をうけ、⑤にて死去。", 0},
      {"2 fallen", {{2, 1, 1}}, 2, any, "④の襲撃をうけ、⑤にて戦死。", 0},
      {"6 lost", {{6, 2, 2}}, 6, any, "未だ、消息は不明。", 0},
      {"4 in battle", {{4, 1, 12, kWoman, 0, 1, 30}}, 4, any, "④との戦いで戦死。", 0},
      {"4 the hero's wife", {{2, 4, 4}, {4, 4, 0, kWoman, 0, 1, 30}}, 4, even,
       "①の妻となり、その良妻ぶりは国民の評判となった。", 1, 0},
      {"5 searching for 4", {{4, 0, 2}, {5, 4, 0, kWoman, 0, 1, 315}}, 5, any,
       "②を捜して、今日も国中をさまよっている。", 0},
      {"4 as someone else", {{4, 4, 0, kWoman, 0, 1, 200}}, 4, any, "未だ、消息は不明。", 0},
      {"companion fallen", {{7, 1, 11}}, 7, any, "★⑦にて、戦死。", 0},
      {"two months away, a woman", {{7, 4, 0, kWoman, 0, 1, 100, 0, 1000000 - 48000}}, 7, any,
       "その後、彼女を見たものはいない。", 0},
      {"married man", {{7, 4, 0, kMan}, {8, 4, 0, kWoman}}, 7, [](const std::vector<int>& d) { return d[0] % 2 == 1; },
       "⑧を妻とし、★⑥に暮らす。", 1, 8},
      {"woman waiting", {{7, 4, 0, kWoman}, {8, 7, 0, kMan}}, 7, any, "⑪を慕っていた彼女は、⑥にて帰りを待つ。", 0, -1, 8},
      {"woman sworn", {{7, 4, 0, kWoman, 0, 1, 100, 0x10}, {8, 1, 0, kMan}}, 7, any,
       "⑪に生涯の愛を誓った彼女は、後に、聖職についた。", 0, -1, 8},
      {"spirit user", {{7, 4, 0, kMan, 0, 244}}, 7, chanceThen(20, false),
       "魔法の研究のために各地を渡り歩き、偉大な精霊使いとしてその名を広めた。", 0},
      {"tavern", {{7, 4, 0, kWoman, 0, 255}}, 7,
       [](const std::vector<int>& d) { return d[0] % 100 < 50 && d[1] % 10 % 2 == 0; }, "⑥の酒場にて、今日も働く。", 2},
      {"not the tavern, the lake", {{7, 4, 0, kWoman, 0, 255}}, 7,
       [](const std::vector<int>& d) { return d[0] % 100 >= 50 && d[1] % 100 < 70 && d[2] % 2 == 1; },
       "故郷の湖に帰り、静かに暮らす。", 3},
      {"class 0 settles", {{7, 4, 0, 0, 0, 1}}, 7,
       [](const std::vector<int>& d) { return d[0] % 100 >= 20 && d[1] % 90 < 30; }, "⑥にて、健在。", 2},
      {"class 5 vanishes", {{7, 4, 0, 0, 5, 1}}, 7, chanceThen(20, false), "その後、彼を見たものはいない。", 1},
      {"another variant byte vanishes as a woman", {{7, 4, 0, 5, 5, 1}}, 7, any, "その後、彼女を見たものはいない。", 1},
      {"a man adventures on", {{7, 4, 0, kMan, 5, 1}}, 7,
       [](const std::vector<int>& d) { return d[0] % 100 < 20 && d[1] % 2 == 1; }, "その後も、冒険を求めて旅をする。", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    for (const Chara& ch : c.charas) Set(ch);
    Join(1, 7);  // companions in the party unless a case says otherwise
    if (std::string(c.name).find("two months") != std::string::npos) Join(1, 0xffff);
    if (c.partner >= 0) {
      g_Epilogue.partnerOf[std::abs(c.entry)] = static_cast<std::uint8_t>(c.partner);
      g_Epilogue.partnerOf[c.partner] = static_cast<std::uint8_t>(std::abs(c.entry));
    }
    if (c.beloved >= 0) g_Epilogue.belovedOf[std::abs(c.entry)] = static_cast<std::uint8_t>(c.beloved);
    SeedRandom(SeedWhere(c.seed));
    ResetRandomDrawCount();
    EXPECT_STREQ(EpilogueSentence(c.entry), c.sentence);
    EXPECT_EQ(RandomDrawCount(), static_cast<std::uint64_t>(c.draws));
  }
}

TEST_F(EpilogueTest, DeathsAndMovies) {
  Set({4, 1, 11, kWoman, 0, 1, 30});
  GetCharaRecord(4)->truePortrait = 77;
  EXPECT_EQ(EpilogueIsDeath(4), 1);
  EXPECT_EQ(EpilogueIsDeath(EntryChara4AsCompanion), 1);
  EXPECT_EQ(EpilogueMovieNumber(4), 30);
  Set({4, 1, 3, kWoman, 0, 1, 200});
  GetCharaRecord(4)->truePortrait = 77;
  EXPECT_EQ(EpilogueIsDeath(4), 0);
  EXPECT_EQ(EpilogueMovieNumber(4), 77);  // the other face while sub-state 3
  EXPECT_EQ(EpilogueMovieNumber(EntryChara4AsCompanion), 200);
  Set({7, 6, 10});
  EXPECT_EQ(EpilogueIsDeath(7), 1);
  Set({7, 2, 2});
  EXPECT_EQ(EpilogueIsDeath(7), 0);
  Set({7, 1, 12});
  EXPECT_EQ(EpilogueIsDeath(7), 1);
}

TEST_F(EpilogueTest, PagesAndTyping) {
  Set({1, 0, 0});
  Set({7, 4, 0, kMan, 0, 244});
  Join(1, 7);
  const EpiloguePage first = ComposeEpiloguePage(1);
  EXPECT_EQ(first.name, "N1");
  EXPECT_EQ(first.age, "");  // no age for character 1
  const EpiloguePage page = ComposeEpiloguePage(7);
  EXPECT_EQ(page.kind, "Kind");
  EXPECT_EQ(page.age, "２０歳");
  // Wrapped at 26 bytes on characters.
  for (std::size_t at = 0, line = 0; at < page.sentence.size(); ++at, ++line) {
    if (page.sentence.compare(at, 2, "\r\n") == 0) line = 0, ++at;
    EXPECT_LE(line, 26u);
  }
  const std::string text = "Aア\r\nB";
  EXPECT_EQ(EpilogueShownBytes(text, 1), 1u);
  EXPECT_EQ(EpilogueShownBytes(text, 2), 5u);  // the line break with the character before it
  EXPECT_EQ(EpilogueShownBytes(text, 3), 6u);
}

using testclock::g_millis;
using testclock::TestClock;

TEST_F(EpilogueTest, TheStateShowsEachPageAndMovesOn) {
  Set({7, 4, 0, kMan, 0, 244, 100, 0, 5});
  Join(1, 7);
  g_millis = 0;
  SetMilliClockSource(TestClock);
  {
    ToolkitDisplay display({38501});
    ToolkitFrames frames;
    EndingState = EndingEpilogues;
    EpilogueSide = 0;
    EpilogueEntry = -100;
    ASSERT_TRUE(StartTask(EpilogueTask, 0));
    std::vector<int> entries;
    std::vector<int> sides;
    bool golden = false;
    for (int i = 0; i < 5000 && EndingState == EndingEpilogues; ++i) {
      g_millis += 16;
      frames.Frame();
      if (i % 10 == 0) display.RenderRgb();
      if (entries.empty() || entries.back() != EpilogueEntry) {
        entries.push_back(EpilogueEntry);
        sides.push_back(EpilogueSide);
      }
      if (!golden && EpilogueStep == EpilogueStepMovieEnded && EpilogueEntry == 7) {
        for (int k = 0; k < 200; ++k) {
          g_millis += 16;
          frames.Frame();
        }
        ExpectGolden("tests/shell/ending/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-epilogue",
                     display.RenderRgb());
        golden = true;
      }
    }
    EXPECT_EQ(EndingState, EndingSaveQuestion);
    EXPECT_EQ(entries, (std::vector<int>{7, 0}));
    EXPECT_EQ(sides, (std::vector<int>{0, 1}));
    EXPECT_TRUE(golden);
  }
  SetMilliClockSource(nullptr);
}

// What the player reads at the end agrees with what became of the family,
// for every fate the princesses can end in beside every fate of the king,
// the queen and the second queen: the ending's text and the princesses'
// epilogue pages (after the text) never tell one princess two ways. A
// princess the text lists as still lost gets the lost page, also where her
// father is free again (it said "後日、救出さる。" there), and every lost
// page is of one the text lists; the princess's return is told only where a
// princess is back, a rescued one is told home only while she is, and the
// reunion names no princess whose page tells her dead or lost.
class EndingAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    InitPartyState();
    WriteStoryFiles(folder_);
  }
  void TearDown() override {
    ReleasePartyState();
    FreeCharaTable();
  }
  TempFolder folder_;
};

TEST_F(EndingAgreement, TheTextAndThePrincessesPagesTellOneFate) {
  struct Fate {
    int state, sub;
    bool ownFace = true, rescued = false;
  };
  const std::vector<Fate> parents2 = {{1, 1}, {1, 2}, {2, 2}, {4, 4}, {4, 6}, {4, 7}};
  const std::vector<Fate> parents3 = {{1, 1}, {1, 2}, {2, 2}, {4, 4}, {4, 5}, {4, 7}, {6, 10}};
  const std::vector<Fate> princess = {{2, 2},          {3, 3, false},   {4, 4},          {4, 4, true, true},
                                      {4, 5},          {1, 11},         {1, 12},         {1, 12, true, true}};
  const std::vector<Fate> seconds = {{5, 0}, {4, 7}, {4, 8}};
  const std::string lost = "未だ、消息は不明。";
  const auto story = [](StoryPiece p) {
    static const std::string file = CompiledStoryFile("Orv1036b");
    const StoryPieceLayout& l = PieceLayout(p);
    return file.substr(static_cast<std::size_t>(l.index) * 2, static_cast<std::size_t>(l.length) * 2);
  };
  const auto living = [&](const std::string& page) {
    return page != lost && page.find("戦死") == std::string::npos && page.find("死去") == std::string::npos;
  };
  int cases = 0;
  for (const Fate& k : parents2)
    for (const Fate& q : parents3)
      for (const Fate& p1 : princess)
        for (Fate p2 : princess)
          for (const Fate& s : seconds)
            for (const bool second : {true, false}) {
              if (!second) p2 = {5, 0};
              FamilyMember fate[7] = {};
              fate[2] = {k.state, k.sub};
              fate[3] = {q.state, q.sub};
              fate[4] = {p1.state, p1.sub};
              fate[5] = {p2.state, p2.sub};
              fate[6] = {s.state, s.sub};
              MakeFamily(fate);
              const Fate* heirs[2] = {&p1, &p2};
              for (int h = 0; h < 2; ++h) {
                CharaRecord* r = GetCharaRecord(4 + h);
                if (!heirs[h]->ownFace) SetTplU16(r->unit, tpl::Portrait, 2);
                r->freed = heirs[h]->rescued ? 1 : 0;
              }
              ClearScenarioFlag(16);
              ClearScenarioFlag(17);
              SeedRandom(7);
              std::vector<char> buffer(EndingTextDefaultSize, '\0');
              ComposeEpilogue(buffer.data(), buffer.size());
              const std::string text(buffer.data());
              ResetEpilogueTables();
              ++cases;
              // The list of those still lost, and the passages that tell a return.
              std::string stillLost;
              const std::size_t end = text.find(story(StoryPiece::FatesStillLost));
              if (end != std::string::npos) {
                const std::size_t from = text.rfind(story(StoryPiece::FatesAndThen), end);
                ASSERT_NE(from, std::string::npos);
                stillLost = text.substr(from, end - from);
              }
              const bool peace = text.find(story(StoryPiece::PeacePrincess)) != std::string::npos;
              const bool reunion = text.find(story(StoryPiece::ReunionMet)) != std::string::npos;
              const std::size_t home = text.find(story(StoryPiece::FamilyReturned));
              bool anyBack = false;
              for (int c : {4, 5}) {
                if (GetCharaRecord(c)->state == CharaEmpty) continue;
                const std::string name = GetCharaDisplayName(c);
                const std::string page = EpilogueSentence(c);
                SCOPED_TRACE(Utf8(text) + "\npage of " + std::to_string(c) + ": " + Utf8(page));
                const bool listedLost = stillLost.find(name) != std::string::npos;
                EXPECT_EQ(listedLost, page == lost);
                EXPECT_TRUE(!reunion || living(page));
                const bool toldHome = home != std::string::npos && home >= name.size() &&
                                      text.compare(home - name.size(), name.size(), name) == 0;
                EXPECT_TRUE(!toldHome || living(page));
                anyBack = anyBack || living(page);
              }
              EXPECT_TRUE(!peace || anyBack) << Utf8(text);
              if (HasFailure()) return;
            }
  EXPECT_GT(cases, 10000);
}

}  // namespace
