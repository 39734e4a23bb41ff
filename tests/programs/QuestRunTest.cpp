// A quest played through the real program: a code whose first quest slot
// draws quest 1 (two towns: the request on arriving in the first, the
// delivery on arriving in the second), the story flag that lets quests
// begin, a step, then warps to each page's town; the request is accepted
// and the delivery rewarded.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

constexpr int kQuest = 1;
constexpr int kReward = 150;
struct Shot {
  int frame;
  const char* name;
};
constexpr Shot kShots[] = {{400, "quest-request"}, {650, "quest-delivery"}};

struct TownSpot {
  int town = -1;
  int x = -1;
  int y = -1;
};

// The first town of the level in orv-scenario's [towns] section, with a
// street cell that has street to its east.
TownSpot FindTown(const std::string& summary, int level) {
  std::istringstream in(summary);
  std::string line;
  bool inTowns = false;
  TownSpot found;
  int row = -1;
  while (std::getline(in, line)) {
    if (line.rfind('[', 0) == 0) {
      inTowns = line == "[towns]";
      continue;
    }
    if (!inTowns) continue;
    if (line.rfind("town ", 0) == 0) {
      if (found.x >= 0) return found;
      int n = -1, l = -1;
      const std::size_t at = line.find(" level ");
      if (std::sscanf(line.c_str(), "town %d", &n) == 1 && at != std::string::npos &&
          std::sscanf(line.c_str() + at, " level %d", &l) == 1 && l == level) {
        found.town = n;
        row = 0;
      } else {
        found.town = -1;
      }
      continue;
    }
    if (found.town < 0 || found.x >= 0 || line.rfind("    ", 0) != 0) continue;
    const std::string cells = line.substr(4);
    const std::size_t x = cells.find("..");
    if (x != std::string::npos) {
      found.x = static_cast<int>(x);
      found.y = row;
    }
    ++row;
  }
  return found.x >= 0 ? found : TownSpot{};
}

int NumberAfter(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key);
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
}

class QuestRun : public SampleGameTest {};

TEST_P(QuestRun, AQuestIsOfferedAcceptedAndRewarded) {
  // A code whose new game puts the quest into slot 0.
  std::string code, summary;
  for (int i = 1; i < 400 && code.empty(); ++i) {
    const std::string c = std::to_string(i % 100) + "," + std::to_string(i / 100 + 1) + ",3,4,5";
    const ProgramResult s = game.Scenario({"--code", c, "--difficulty", "1"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    if (LineOf(s.output, "slot 0 event ").rfind("slot 0 event " + std::to_string(kQuest) + " ", 0) == 0) {
      code = c;
      summary = s.output;
    }
  }
  ASSERT_FALSE(code.empty()) << "no code draws the quest";
  // Page 1 is met in a town of level 0, page 2 in one of level 1.
  const TownSpot ask = FindTown(summary, 0);
  const TownSpot deliver = FindTown(summary, 1);
  ASSERT_GE(ask.town, 0);
  ASSERT_GE(deliver.town, 0);

  constexpr int kEnter = 13, kEast = 102, kYes = '1';  // keypad 6 walks east
  std::string dumps[2][3];
  OrvRun first;
  for (int run = 0; run < 2; ++run) {
    const std::string out = "run" + std::to_string(run) + "/";
    InputScript s;
    const auto warp = [&](int frame, const TownSpot& t) {
      s.At(frame, "test warp town " + std::to_string(t.town) + " " + std::to_string(t.x) + " " + std::to_string(t.y));
    };
    s.At(100, game.DumpLine(out + "start.txt"));
    s.At(101, "test flag 0");
    warp(110, ask);
    s.TapAt(150, kEast);  // a step: the quest begins
    s.At(200, game.DumpLine(out + "stepped.txt"));
    warp(220, deliver);
    warp(300, ask);  // arriving again: the request
    s.TapAt(420, kYes);
    s.At(520, game.DumpLine(out + "accepted.txt"));
    warp(540, deliver);  // the delivery
    for (int f : {660, 700, 740, 780}) s.TapAt(f, kEnter);
    s.At(900, game.DumpLine(out + "done.txt"));
    // The scenes on the battle field: the request asked, the delivery said.
    if (run == 0)
      for (const auto& [frame, name] : kShots) s.ShotAt(frame, name);
    const OrvRun r = game.Run({"--frames", "920", "--new-game", code + ":1", "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (run == 0) first = r;
    dumps[run][0] = game.Read(out + "start.txt");
    dumps[run][1] = game.Read(out + "accepted.txt");
    dumps[run][2] = game.Read(out + "done.txt");
    // The party stepped east of the warp's cell.
    const std::string stepped = game.Read(out + "stepped.txt");
    const std::string at = "town " + std::to_string(ask.town) + " at " + std::to_string(ask.x + 1) + "," +
                           std::to_string(ask.y);
    EXPECT_NE(LineOf(stepped, "scene ").find(at), std::string::npos) << LineOf(stepped, "scene ");
  }
  const std::string& start = dumps[0][0];
  const std::string& accepted = dumps[0][1];
  const std::string& done = dumps[0][2];
  EXPECT_EQ(LineOf(start, "slot 0 event ").rfind("slot 0 event 1 state 0", 0), 0u) << LineOf(start, "slot 0 ");
  EXPECT_EQ(LineOf(accepted, "slot 0 event ").rfind("slot 0 event 1 state 2 page 2", 0), 0u)
      << LineOf(accepted, "slot 0 ");
  // The reward came and the slot drew its next quest.
  const int before = NumberAfter(LineOf(start, "gold "), "gold ");
  EXPECT_EQ(NumberAfter(LineOf(done, "gold "), "gold "), before + kReward) << LineOf(done, "gold ");
  const std::string after = LineOf(done, "slot 0 event ");
  EXPECT_EQ(after.rfind("slot 0 event 1 ", 0), std::string::npos) << after;
  EXPECT_NE(after, "");
  // The same script gives the same game.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(dumps[0][i], dumps[1][i]) << "dump " << i;
  ExpectShotsMatchGoldens(first, Edition() + "-");
}

// A quest's lines name a member by the name he goes by, not by his
// template's: the hero of a new game is アレン (his template is 勇者), and
// quest 12 (slot 2 of these codes) pays him as "アレンたちは礼金を受け取った。".
// The request comes in the castle town's tavern at night, the payment in
// its general store the next morning.
TEST_P(QuestRun, APaymentLineNamesTheHeroByHisOwnName) {
  struct Town {
    const char* code;
    TownSpot tavern;  // the cell below the tavern's door
    TownSpot store;   // the cell below the general store's door
  };
  const Town t = Deluxe() ? Town{"3,2,3,4,5", {0, 12, 29}, {0, 15, 20}} : Town{"2,2,3,4,5", {0, 14, 20}, {0, 8, 29}};
  const auto warp = [](const TownSpot& spot) {
    return "test warp town 0 " + std::to_string(spot.x) + " " + std::to_string(spot.y);
  };
  constexpr int kNorth = 104, kEast = 102, kWest = 100, kEnter = 13, kYes = 97;
  InputScript s;
  s.At(50, "test flag 0");
  s.At(60, "test time 400");  // night: the tavern is open
  s.At(70, "test warp town 0 10 21");
  for (int f = 100; f <= 250; f += 60) {  // steps: the drawn quests begin
    s.TapAt(f, kEast);
    s.TapAt(f + 30, kWest);
  }
  s.At(300, warp(t.tavern));
  s.TapAt(330, kNorth);
  s.ShotAt(550, "quest-request-first-line");
  s.TapAt(560, kEnter);  // the request's first line read: its question follows
  s.ShotAt(610, "quest-request-question");
  s.TapAt(620, kYes);
  s.At(800, game.DumpLine("accepted.txt"));
  s.At(840, "test time 500");  // morning: the store is open
  s.At(850, warp(t.store));
  s.TapAt(880, kNorth);
  for (int f = 1050; f <= 1350; f += 100) s.TapAt(f, kEnter);
  s.ShotAt(1200, "quest-payment");
  s.At(1550, game.DumpLine("paid.txt"));
  const OrvRun r = game.Run({"--frames", "1570", "--new-game", std::string(t.code) + ":1", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string accepted = game.Read("accepted.txt"), paid = game.Read("paid.txt");
  EXPECT_NE(LineOf(accepted, " 0 hero template ").find("\"" + Utf8(u8"アレン") + "\""), std::string::npos)
      << LineOf(accepted, " 0 hero template ");
  EXPECT_EQ(LineOf(accepted, "slot 2 event ").rfind("slot 2 event 12 state 2 page 2 ", 0), 0u)
      << LineOf(accepted, "slot 2 ");
  // Paid in the store: the gold came, the quest is over.
  const std::string store = "town 0 at " + std::to_string(t.store.x) + "," + std::to_string(t.store.y);
  EXPECT_NE(LineOf(paid, "scene ").find(store), std::string::npos)
      << LineOf(paid, "scene ");
  EXPECT_GT(NumberAfter(LineOf(paid, "gold "), "gold "), NumberAfter(LineOf(accepted, "gold "), "gold "));
  EXPECT_EQ(LineOf(paid, "slot 2 event ").rfind("slot 2 event 12 ", 0), std::string::npos) << LineOf(paid, "slot 2 ");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

INSTANTIATE_TEST_SUITE_P(Editions, QuestRun, ::testing::Values("deluxe", "standard"));

}  // namespace
