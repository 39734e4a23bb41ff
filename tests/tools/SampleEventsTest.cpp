#include "SampleEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SampleEvents, TheAuthoredQuestsPassTheGamesParser) {
  const auto quests = ReadSampleQuests(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data");
  ASSERT_FALSE(quests.empty());
  int first = 0, second = 0, third = 0;
  for (const SampleQuest& q : quests) {
    EXPECT_EQ(CheckSampleQuest(q), "") << q.File;
    (q.Number < 193 ? first : q.Number < 264 ? second : third) += 1;
  }
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
  EXPECT_GT(third, 0);
}

TEST(SampleEvents, TheCheckNamesEventPageScriptAndLine) {
  SampleQuest q;
  q.Number = 5;
  q.Pages.resize(2);
  q.Pages[0].First = "\\ms(0,hi)\r\n\\yn(2,0)\r\n";
  q.Pages[1].First = "\\fn\r\n";
  for (SampleQuestPage& page : q.Pages) page.Head.SceneKind = 5;  // met in the general store
  EXPECT_EQ(CheckSampleQuest(q), "");
  struct Case {
    int page;
    bool second;
    std::string script, fault;
  };
  const Case cases[] = {
      {0, false, "\\ms(0,a)\r\n\\yn(3,0)\r\n", "event 5 page 1 (first script) line 2: result 3 outside the pages in use"},
      {1, false, "\\ms(0,a,b)\r\n", "event 5 page 2 (first script) line 1: ASCII comma in a message text"},
      {1, true, "\\wk\r\n\\ms(12,a)\r\n", "event 5 page 2 (second script) line 2: speaker out of range"},
      {1, false, "", "event 5 page 2: no first script"},
      {0, false, "\\ev(-1)\r\n", "event 5 page 1 (first script) line 1: result -1 outside the pages in use"},
  };
  for (const Case& c : cases) {
    SampleQuest bad = q;
    (c.second ? bad.Pages[c.page].Second : bad.Pages[c.page].First) = c.script;
    EXPECT_EQ(CheckSampleQuest(bad), c.fault);
  }
}

TEST(SampleEvents, EveryPageCanBeLeftAndAQuestLendsAtMostFifty) {
  SampleQuest q;
  q.Number = 9;
  q.Pages.resize(3);
  q.Pages[0].First = "\\ev(2)\r\n";
  q.Pages[1].First = "\\ev(3)\r\n";
  q.Pages[2].First = "\\fn\r\n";
  for (SampleQuestPage& page : q.Pages) page.Head.DeadlineSwitch = 1;
  q.Pages[0].Head.SceneKind = 5;
  q.Pages[1].Head.SceneKind = 18;  // met where page 1 is
  q.Pages[2].Head = EventPageHead{};
  q.Pages[2].Head.PlaceKind = 7;   // run at once
  q.Pages[2].Head.SceneKind = 18;
  q.Pages[2].Head.DeadlineSwitch = 1;
  EXPECT_EQ(CheckSampleQuest(q), "");
  SampleQuest never = q;
  never.Pages[0].Head.SceneKind = 19;
  EXPECT_EQ(CheckSampleQuest(never), "event 9 page 1: the page can be neither met, run at once nor left by its deadline");
  never.Pages[0].Head.DeadlineSwitch = 0;  // its deadline leaves it
  EXPECT_EQ(CheckSampleQuest(never), "event 9 page 2: the page can be neither met, run at once nor left by its deadline");

  SampleQuest lender = q;
  for (int i = 0; i < 51; ++i) lender.Pages[0].First = "\\gt(0,470)\r\n" + lender.Pages[0].First;
  EXPECT_EQ(CheckSampleQuest(lender), "event 9: more than 50 lent items");
  lender.Pages[0].First = lender.Pages[0].First.substr(std::string("\\gt(0,470)\r\n").size());
  EXPECT_EQ(CheckSampleQuest(lender), "");
}

TEST(SampleEvents, AQuestImageHasItsScriptsAfterEachPageHead) {
  SampleQuest q;
  q.Number = 1;
  q.Head.PageCount = 1;
  q.Pages.resize(1);
  q.Pages[0].First = "\\fn\r\n";
  q.Pages[0].Second = "\\ev(0)\r\n";
  const std::string image = EncodeSampleQuest(q);
  EXPECT_EQ(image.size(), sizeof(EventHead) + EventPageCount * (sizeof(EventPageHead) + 2) + 5 + 8 + EventTailSize);
  EXPECT_EQ(image.substr(sizeof(EventHead) + sizeof(EventPageHead), 13), "\\fn\r\n\\ev(0)\r\n");
}

}  // namespace
