#include "SampleEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/NameFits.h"
#include "event/common/script/ScriptParser.h"
#include "support/TempFolder.h"

namespace {

TEST(SampleEvents, TheAuthoredQuestsPassTheGamesParser) {
  const auto quests = ReadSampleQuests(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data");
  ASSERT_FALSE(quests.empty());
  int first = 0, second = 0, third = 0;
  for (const SampleQuest& q : quests) {
    EXPECT_EQ(CheckSampleQuest(q), "") << q.File;
    (q.Number < 193 ? first : q.Number < 264 ? second : third) += 1;
  }
  // Enough quests in each slot's range that a game's draws find some.
  EXPECT_GE(first, 16);
  EXPECT_GE(second, 6);
  EXPECT_GE(third, 6);
}

// What the quests use, by feature: the quest numbers that use it.
using Features = std::map<std::string, std::set<int>>;

Features FeaturesOf(const std::vector<SampleQuest>& quests) {
  Features used;
  for (const SampleQuest& q : quests) {
    auto use = [&](const std::string& feature) { used[feature].insert(q.Number); };
    use("start " + std::to_string(q.Head.StartConditionKind));
    for (const SampleQuestPage& page : q.Pages) {
      const EventPageHead& h = page.Head;
      const int scene = h.SceneKind;
      use("scene " + std::to_string(scene));
      use("condition " + std::to_string(h.ConditionKind));
      use("place " + std::to_string(h.PlaceKind));
      use("role " + std::to_string(h.RoleKind));
      use("deadline switch " + std::to_string(h.DeadlineSwitch));
      const int level = h.LevelCode;
      use(level >= 1 && level <= 10 ? "level direct" : level == 0 || (level >= 11 && level <= 13) ? "level drawn"
                                                                                                 : "level relative");
      for (const EventUnitEntry& e : h.Entries)
        if (e.Kind != 0 && e.Kind != 255) use("unit " + std::to_string(e.Kind));
      if (scene >= 1 && scene <= 3) use("trigger 101");
      if (scene == 4) use("trigger 102");
      if (scene >= 5 && scene <= 10) use("trigger 104");
      if (scene >= 11 && scene <= 17) use("trigger 105");
      if (h.ConditionKind == 11) use("trigger 106");
      if ((scene == 5 || scene == 7) && h.ConditionKind == 15) use("trigger 108");
      if (h.PlaceKind == 7 && scene == 18 && h.ConditionKind == 0) use("immediate page");
      if (!page.Second.empty()) use("second script");
      for (const std::string* script : {&page.First, &page.Second}) {
        std::istringstream lines(*script);
        for (std::string line; std::getline(lines, line);) {
          if (!line.empty() && line.back() == '\r') line.pop_back();
          if (line.empty()) continue;
          use("command " + std::to_string(LineCommandCode(line)));
          for (const char* v : {"$ar(", "$po(", "$c1(", "$c2(", "$c3(", "$c4(", "$c5(", "$nm("})
            if (line.find(v) != std::string::npos) use(std::string("variable ") + std::string(v, 3));
        }
      }
    }
  }
  return used;
}

// Every feature the game knows of.
std::vector<std::string> AllFeatures() {
  std::vector<std::string> all;
  auto range = [&](const char* name, int first, int last) {
    for (int i = first; i <= last; ++i) all.push_back(std::string(name) + " " + std::to_string(i));
  };
  range("command", 0, 15);
  for (const char* v : {"$ar", "$po", "$c1", "$c2", "$c3", "$c4", "$c5", "$nm"}) all.push_back(std::string("variable ") + v);
  for (int t : {101, 102, 104, 105, 106, 108}) all.push_back("trigger " + std::to_string(t));
  range("scene", 0, 19);
  range("condition", 0, 15);
  range("start", 0, 11);
  range("place", 1, 7);
  for (int r : {0, 1, 2, 3, 4, 5, 7, 8}) all.push_back("role " + std::to_string(r));
  range("unit", 1, 13);
  for (const char* l : {"level direct", "level drawn", "level relative", "deadline switch 0", "deadline switch 1",
                        "second script", "immediate page"})
    all.push_back(l);
  return all;
}

TEST(SampleEvents, TheCoverageTableSaysWhichQuestUsesWhat) {
  const std::string dir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  const Features used = FeaturesOf(ReadSampleQuests(dir));
  // The table: feature, the quests that use it (or "-" and why none does).
  std::map<std::string, std::string> table;
  std::ifstream in(dir + "/events/coverage.tsv");
  ASSERT_TRUE(in) << "events/coverage.tsv";
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    std::string feature, quests, why;
    std::getline(cells, feature, '\t');
    std::getline(cells, quests, '\t');
    std::getline(cells, why);
    table[feature] = quests == "-" ? "- " + why : quests;
  }
  std::string expected;
  for (const std::string& feature : AllFeatures()) {
    std::string quests;
    if (auto it = used.find(feature); it != used.end())
      for (int n : it->second) quests += (quests.empty() ? "" : ",") + std::to_string(n);
    const auto row = table.find(feature);
    if (quests.empty()) {
      EXPECT_TRUE(row != table.end() && row->second.size() > 2) << feature << ": used by no quest and no reason given";
    } else {
      EXPECT_TRUE(row != table.end() && row->second == quests) << feature << ": the table says "
                                                               << (row == table.end() ? "nothing" : row->second);
    }
    expected += feature + "\t" + (quests.empty() ? "-\t" : quests) + "\n";
    if (row != table.end()) table.erase(row);
  }
  EXPECT_TRUE(table.empty()) << "rows for no feature: " << table.begin()->first;
  if (HasFailure()) std::cout << "What the quests use:\n" << expected;
}

// Every quest carries its footprint; the reader takes it within its record's
// limits and names the file and line of what does not fit.
// The gold a quest gives or takes fits the level of the place where it is
// given: a gift at least a night at the inn of that level's town (5 Ｇ a
// level for one), a gift or a loss at most the price of the ordinary long sword that the heroes who go
// there wield (60 Ｇ x (t + 1)(t + 2) / 2 for level t + 1, t = 2P - 1).
// Level-scaled gold follows the leader's level (its average over the draw
// at each level the heroes may have there, 2P - 3 to 2P + 1): it grows with
// the seventh power of the level, pays nothing at level 1, and a quest of
// the first slot may be drawn again at any level, so no authored quest
// uses it. The sweep prints each reward with its place levels.
struct PlaceLevels {
  int low = 1, high = 10;
};

PlaceLevels LevelsOfPage(int code, const PlaceLevels& leading) {
  if (code >= 1 && code <= 10) return {code, code};
  switch (code) {
    case 0: return {1, 10};
    case 11: return {1, 3};
    case 12: return {4, 6};
    case 13: return {7, 9};
    default: {
      const int shift = code - 23;
      return {std::clamp(leading.low + shift, 1, 10), std::clamp(leading.high + shift, 1, 10)};
    }
  }
}

double AverageLevelGold(int leaderLevel, int n) {
  const long long span = static_cast<long long>(leaderLevel) * leaderLevel * leaderLevel * n / 2;
  const double averageDraw = span > 0 ? (static_cast<double>(span) - 1) / 2 : 0;
  const double l1 = leaderLevel + 1;
  return averageDraw * l1 * l1 * l1 * l1 * n * 0.005;
}

TEST(SampleEvents, EveryQuestsGoldFitsTheLevelOfItsPlace) {
  const auto quests = ReadSampleQuests(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data");
  const std::regex gold(R"(\\(gt|lo)\(([23]),(-?\d+)\))");
  int rewards = 0;
  for (const SampleQuest& q : quests) {
    PlaceLevels leading;
    for (std::size_t p = 0; p < q.Pages.size(); ++p) {
      const PlaceLevels levels = LevelsOfPage(q.Pages[p].Head.LevelCode, leading);
      leading = levels;
      const std::string scripts = q.Pages[p].First + "\n" + q.Pages[p].Second;
      for (auto m = std::sregex_iterator(scripts.begin(), scripts.end(), gold); m != std::sregex_iterator(); ++m) {
        const bool scaled = (*m)[2] == "3";
        const bool gift = (*m)[1] == "gt";
        const int n = std::stoi((*m)[3]);
        ++rewards;
        for (int place = levels.low; place <= levels.high; ++place) {
          const double least = gift ? 5.0 * place : 0.0;
          const int t = 2 * place - 1;
          const double most = 60.0 * (t + 1) * (t + 2) / 2;
          for (int leader = std::max(1, 2 * place - 3); leader <= 2 * place + 1; ++leader) {
            const double amount = scaled ? AverageLevelGold(leader, n) : n;
            EXPECT_GE(amount, least) << q.File << " page " << p + 1 << " " << (*m)[0] << " at place level " << place
                                     << ", leader level " << leader;
            EXPECT_LE(amount, most) << q.File << " page " << p + 1 << " " << (*m)[0] << " at place level " << place
                                    << ", leader level " << leader;
          }
        }
        std::cout << "[ sweep ] " << q.File.substr(q.File.find_last_of('/') + 1) << " page " << p + 1 << " "
                  << (*m)[0] << " place levels " << levels.low << "-" << levels.high << "\n";
      }
    }
  }
  EXPECT_GT(rewards, 0);
}

// An errand that never leaves one of the first two towns and fights nothing
// pays no more than a few of the first battles (0-16 Ｇ each) would: a night
// at the inn costs 5 Ｇ there, and a walk down the street is not worth weeks
// of them.
TEST(SampleEvents, AnErrandInOneOfTheFirstTownsPaysLikeTheFirstBattles) {
  constexpr int kMostGold = 30;
  const std::regex gold(R"(\\gt\(2,(\d+)\))");
  int errands = 0;
  for (const SampleQuest& q : ReadSampleQuests(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data")) {
    const int town = q.Pages.front().Head.LevelCode;
    bool errand = town == 1 || town == 2;
    std::string scripts;
    for (const SampleQuestPage& page : q.Pages) {
      errand = errand && page.Head.PlaceKind == 3 && page.Head.LevelCode == town;
      scripts += page.First + page.Second;
    }
    if (!errand || scripts.find("\\bt(") != std::string::npos) continue;
    ++errands;
    for (auto m = std::sregex_iterator(scripts.begin(), scripts.end(), gold); m != std::sregex_iterator(); ++m)
      EXPECT_LE(std::stoi((*m)[1]), kMostGold) << q.File << ": " << (*m)[0];
  }
  EXPECT_GT(errands, 0);
}

// The townspeople of the quests (unit entry kinds 2-10, whose entry names
// their picture) each show the face pictures.tsv gives their kind: a
// person's, no template's own and no other kind's, so a shopkeeper never
// wears an ant's face nor a priest a shop boy's.
TEST(SampleEvents, EveryTownspersonShowsTheFaceOfItsKind) {
  const std::string source = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  std::map<int, int> faceOfKind;  // entry kind -> picture
  std::ifstream in(source + "/tables/pictures.tsv");
  ASSERT_TRUE(in);
  const std::regex townsperson(R"((\d+)\t.*entry kind (\d+) .*)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (line.empty() || line[0] == '#' || !std::regex_match(line, m, townsperson)) continue;
    EXPECT_TRUE(faceOfKind.emplace(std::stoi(m[2]), std::stoi(m[1])).second) << line;
  }
  SampleTarget target;
  target.sourceDir = source;
  std::map<int, SamplePictureBeing> beings;
  for (const SamplePictureBeing& b : SamplePictureBeings(target)) beings.emplace(b.picture, b);
  std::set<int> ownFaces, faces;
  for (const SampleTemplatePortrait& t : SampleTemplatePortraits(target)) ownFaces.insert(t.portrait);
  for (int kind = 2; kind <= 10; ++kind) {
    SCOPED_TRACE("entry kind " + std::to_string(kind));
    ASSERT_TRUE(faceOfKind.count(kind));
    const int face = faceOfKind[kind];
    EXPECT_TRUE(faces.insert(face).second);
    EXPECT_FALSE(ownFaces.count(face));
    ASSERT_TRUE(beings.count(face));
    EXPECT_TRUE(art::IsPeoplePreset(beings.at(face).preset)) << beings.at(face).preset;
  }
  int townspeople = 0;
  for (const SampleQuest& q : ReadSampleQuests(source)) {
    for (std::size_t p = 0; p < q.Pages.size(); ++p)
      for (const EventUnitEntry& e : q.Pages[p].Head.Entries) {
        if (e.Kind < 2 || e.Kind > 10) continue;
        ++townspeople;
        EXPECT_EQ(e.A, faceOfKind[e.Kind]) << q.File << " page " << p + 1 << ": entry kind " << int(e.Kind);
      }
  }
  EXPECT_GT(townspeople, 0);
}

// A quest's words (its rumours, footprint and lines) name only the monster
// kinds its battles bring (a kind's name inside the name of one that is
// fought counts: the 女盗賊 is a 盗賊). The monsters take, family by family,
// the template numbers that templates.tsv leaves free.
TEST(SampleEvents, AQuestsWordsNameOnlyTheMonstersItFights) {
  const std::string source = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  auto rows = [&](const std::string& table) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(source + "/tables/" + table);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::vector<std::string> cells;
      std::istringstream split(line);
      for (std::string cell; std::getline(split, cell, '\t');) cells.push_back(cell);
      out.push_back(cells);
    }
    return out;
  };
  std::map<int, std::string> nameOf;
  for (const auto& r : rows("templates.tsv")) nameOf[std::stoi(r.at(0))] = r.at(1);
  std::vector<std::string> monsters;
  int free = 0;
  for (const auto& r : rows("monsters.tsv")) {
    std::istringstream kinds(r.at(3));
    for (std::string kind; std::getline(kinds, kind, ',');) {
      while (nameOf.count(free)) ++free;
      nameOf[free++] = kind;
      monsters.push_back(kind);
    }
  }
  ASSERT_GT(monsters.size(), 100u);
  int named = 0;
  for (const SampleQuest& q : ReadSampleQuests(source)) {
    std::ifstream in(source + "/events/quests/" + q.File);
    std::ostringstream words;
    for (std::string line; std::getline(in, line);)
      if (line.rfind("entry ", 0) != 0) words << line << '\n';
    std::vector<std::string> fought;
    for (const SampleQuestPage& page : q.Pages)
      for (const EventUnitEntry& e : page.Head.Entries)
        if (e.Kind == 1 && nameOf.count(e.A)) fought.push_back(nameOf.at(e.A));
    for (const std::string& kind : monsters) {
      if (words.str().find(kind) == std::string::npos) continue;
      ++named;
      EXPECT_TRUE(std::any_of(fought.begin(), fought.end(),
                              [&](const std::string& f) { return f.find(kind) != std::string::npos; }))
          << q.File << " names " << kind << " but fights no such kind";
    }
  }
  EXPECT_GT(named, 0);
}

TEST(SampleEvents, FootprintsAreReadBesideTheirQuestsWithinTheirLimits) {
  const std::string source = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  for (const SampleQuest& q : ReadSampleQuests(source)) {
    EXPECT_FALSE(q.FootprintTitle.empty()) << q.File;
    EXPECT_FALSE(q.FootprintLines.empty()) << q.File;
  }
  std::ifstream in(source + "/events/quests/012-lost-ring.quest");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string quest = text.str();
  const std::string title = "footprint title 落とした指輪\n";
  ASSERT_NE(quest.find(title), std::string::npos);
  const struct {
    std::string replacement;  // for the title line
    std::string fault;        // "" reads
  } cases[] = {
      {title + "footprint line 六\nfootprint line 七\nfootprint line 八\nfootprint line 九\n", ""},
      {"", "a footprint title and line missing"},
      {"footprint title " + std::string(17, 'x') + "一二三四五六七八\n", "a footprint title over 32 bytes"},
      {title + "footprint kinds 7,x\n", "footprint kind \"x\" is no template number"},
      {title + "footprint kinds 1,2,3,4,5,6\n", "more than five footprint kinds"},
      {title + "footprint line " + std::string(77, 'y') + "\n", "a footprint line over 76 bytes"},
      {title + "footprint line a\nfootprint line b\nfootprint line c\nfootprint line d\nfootprint line e\n",
       "more than six footprint lines"},
      {title + "footprint colour red\n", "footprint takes title, kinds or line"},
      {title + title, "a second footprint title"},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    std::string bad = quest;
    bad.replace(bad.find(title), title.size(), c.replacement);
    folder.Write("events/quests/012-lost-ring.quest", bad);
    std::string fault;
    try {
      ReadSampleQuests(folder.Path().string());
    } catch (const std::exception& e) {
      fault = e.what();
    }
    if (c.fault.empty()) EXPECT_EQ(fault, "") << c.replacement;
    else EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
  }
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
