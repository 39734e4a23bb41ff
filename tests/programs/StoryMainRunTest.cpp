// The main story of a generated scenario played through orv-run, one run an
// edition: the first audience (the guard at the castle gate lets the party
// in, the king speaks in the hall and gives the kingdom's arms and 100 Ｇ),
// a captive princess rescued by warping onto her cell, the adversary's
// guardian group on floor 0 of the last dungeon (the final dialogue, where
// the rescued princess accuses him and he replies, then the battle won by
// keys), and the other princess freed on the final chest,
// where the ending begins. Every cell comes from orv-scenario's records of
// the same scenario; state dumps between the stages show story flag 0, the
// royal family's states, the trip state, the party and the belongings.
//
// The party meets the guardians at level 1: `test level 60` before the last
// stage lets it win the battle by keys through the real battle code.
//
// A second run an edition fills the party before the rescue, so that the
// princess follows it and accuses the adversary beside her profile panel.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/SampleFolderCache.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"
#include "support/KeyCodes.h"

namespace {

namespace fs = std::filesystem;

using keycode::kEnter;
using keycode::kKeypad1;
using keycode::kKeypad2;
using keycode::kNorth;
using keycode::kSouth;
using keycode::kWest;
using keycode::kEast;
constexpr int kFirstChild = 4, kSecondChild = 5;

// Where a character is kept: its state pair and, in a dungeon, the place.
struct Keeping {
  std::string state;  // "4/4", "2/2" ...
  int dungeon = -1, floor = -1;
  GridCell cell;
  std::string place;  // the whole place line (age, level, HP)
};

// Character `id` as orv-scenario (or a test dump) lists it: the line
// " N kind template ... state a/b (...)" and its place line below.
Keeping KeepingOf(const std::string& dump, int id) {
  std::istringstream in(dump);
  std::string line;
  char head[8];
  std::snprintf(head, sizeof head, "%2d ", id);
  bool inCharacters = false;
  Keeping k;
  while (std::getline(in, line)) {
    if (line.rfind('[', 0) == 0) inCharacters = line == "[characters]";
    if (!inCharacters || line.rfind(head, 0) != 0) continue;
    const std::size_t at = line.find(" state ");
    if (at == std::string::npos) return k;
    k.state = line.substr(at + 7, line.find(' ', at + 7) - at - 7);
    if (std::getline(in, line) && (k.place = line, true))
      std::sscanf(line.c_str(), " place dungeon %*d/%d/%d site %*d cell %d,%d", &k.dungeon, &k.floor, &k.cell.x,
                  &k.cell.y);
    return k;
  }
  return k;
}

// The rows of a map drawn under the line that starts with `head` (each row
// indented by four spaces).
std::vector<std::string> GridUnder(const std::string& dump, const std::string& head) {
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line) && line.rfind(head, 0) != 0) {
  }
  std::vector<std::string> rows;
  while (std::getline(in, line) && line.rfind("    ", 0) == 0) rows.push_back(line.substr(4));
  return rows;
}

GridCell FindMark(const std::vector<std::string>& rows, char mark) {
  for (std::size_t y = 0; y < rows.size(); ++y) {
    const std::size_t x = rows[y].find(mark);
    if (x != std::string::npos) return {static_cast<int>(x), static_cast<int>(y)};
  }
  return {};
}

// The scenario the run plays, read from orv-scenario's dump.
struct StoryPlan {
  std::string code;
  GridCell gate, hallDoor;             // town 0's castle gate and hall door
  int lastDungeon = -1;            // where the adversary waits, floor 0
  GridCell guardian;                   // his cell
  GridCell approach;                   // a plain floor cell beside it
  int towardGuardian = 0;          // the key that steps from there onto it
  int captive = -1;                // the princess held elsewhere
  Keeping held;                    // ... and where
  int chestCaptive = -1;           // the princess held on floor 0
  GridCell chest;
  std::vector<int> freeCast;       // cast characters free to join (4/4)
};

// A plan when the king and queen are at home (the guard lets the party
// in), one princess is held in some dungeon and the other on the last
// dungeon's floor 0.
bool PlanFrom(const std::string& dump, StoryPlan& plan) {
  if (KeepingOf(dump, 2).state != "4/4" || KeepingOf(dump, 3).state != "4/4") return false;
  const Keeping adversary = KeepingOf(dump, 1);
  if (adversary.state != "4/4" || adversary.floor != 0) return false;
  plan.lastDungeon = adversary.dungeon;
  plan.guardian = adversary.cell;
  for (int child : {kFirstChild, kSecondChild}) {
    const Keeping k = KeepingOf(dump, child);
    if (k.state != "2/2" || k.dungeon < 0) continue;
    if (k.dungeon == plan.lastDungeon && k.floor == 0) {
      plan.chestCaptive = child;
      plan.chest = k.cell;
    } else if (plan.captive < 0) {
      plan.captive = child;
      plan.held = k;
    }
  }
  if (plan.captive < 0 || plan.chestCaptive < 0) return false;
  for (int id = 7; id < 32; ++id) {
    char head[16];
    std::snprintf(head, sizeof head, "\n%2d cast ", id);
    if (dump.find(head) != std::string::npos && KeepingOf(dump, id).state == "4/4") plan.freeCast.push_back(id);
  }
  const std::vector<std::string> town = GridUnder(dump, "town 0 id ");
  plan.gate = FindMark(town, '4');
  plan.hallDoor = FindMark(town, '8');
  // Floor 0's grid: the first floor 0 after the last dungeon's line.
  const std::size_t dungeon = dump.find("\ndungeon " + std::to_string(plan.lastDungeon) + " id ");
  const std::vector<std::string> rows =
      dungeon == std::string::npos ? std::vector<std::string>{} : GridUnder(dump.substr(dungeon + 1), "  floor 0 ");
  const auto plain = [&](int x, int y) {
    return y >= 0 && y < static_cast<int>(rows.size()) && x >= 0 && x < static_cast<int>(rows[y].size()) &&
           rows[y][x] == '.';
  };
  const int gx = plan.guardian.x, gy = plan.guardian.y;
  const std::pair<GridCell, int> sides[] = {
      {{gx, gy - 1}, kSouth}, {{gx - 1, gy}, kEast}, {{gx + 1, gy}, kWest}, {{gx, gy + 1}, kNorth}};
  for (const auto& [cell, key] : sides)
    if (plain(cell.x, cell.y)) {
      plan.approach = cell;
      plan.towardGuardian = key;
      break;
    }
  return plan.gate.x >= 0 && plan.hallDoor.x >= 0 && plan.approach.x >= 0;
}

class StoryMainRun : public ::testing::TestWithParam<const char*> {
 protected:
  bool Deluxe() const { return std::string(GetParam()) == "deluxe"; }
};

std::string At(const char* place, int index, int floorOrNone, const GridCell& c) {
  std::ostringstream s;
  s << place << " " << index;
  if (floorOrNone >= 0) s << " floor " << floorOrNone;
  s << " at " << c.x << "," << c.y;
  return s.str();
}

// The sample game written into `game`, and the first code N,2,3,4,5 whose
// story has everything the runs visit.
void WriteGameAndPlan(const char* edition, const fs::path& game, StoryPlan& plan) {
  std::string why;
  ASSERT_TRUE(WriteSampleGameFolder(edition, game, why)) << why;
  for (int n = 1; n < 60 && plan.code.empty(); ++n) {
    const std::string code = std::to_string(n) + ",2,3,4,5";
    const ProgramResult s = RunBuiltProgram(
        "orv-scenario", {"--edition", edition, "--game", game.string(), "--code", code, "--difficulty", "1"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    StoryPlan p;
    if (PlanFrom(s.output, p)) {
      plan = p;
      plan.code = code;
    }
  }
  ASSERT_FALSE(plan.code.empty()) << "no code holds a princess captive away from the last dungeon";
}

void ExpectShotsMatch(const char* edition, const fs::path& out,
                      const std::vector<std::pair<int, std::string>>& shots) {
  for (const auto& [frame, name] : shots) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((out / (name + ".png")).string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", std::string(edition) + "-story-" + name, rgb);
  }
}

TEST_P(StoryMainRun, FromTheFirstAudienceToTheFinalDialogue) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  StoryPlan plan;
  ASSERT_NO_FATAL_FAILURE(WriteGameAndPlan(GetParam(), game, plan));

  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  std::ostringstream script;
  const auto tap = [&](int frame, int vk) { script << frame << " key tap " << vk << "\n"; };
  const auto dump = [&](int frame, const char* name) {
    script << frame << " test dump " << (out / name).string() << "\n";
  };
  // The gate: the guard's line, then the party stands below the hall door;
  // in the hall "1" (talk), the king's speech and the four rewards.
  dump(100, "start.txt");
  script << "101 test warp town 0 " << plan.gate.x << " " << plan.gate.y + 1 << "\n";
  tap(130, kNorth);
  tap(260, kEnter);
  dump(290, "let-in.txt");
  tap(300, kNorth);
  tap(470, '1');
  for (int f = 570; f <= 1070; f += 100) tap(f, kEnter);
  dump(1090, "audience.txt");
  // The captive: found on her cell, she joins; the chest she stood on is
  // taken (its lines are read with Enter).
  script << "1100 test warp dungeon " << plan.held.dungeon << " " << plan.held.floor << " " << plan.held.cell.x << " "
         << plan.held.cell.y << "\n";
  for (int f = 1250; f <= 1400; f += 50) tap(f, kEnter);
  dump(1450, "rescued.txt");
  // Floor 0 of the last dungeon: beside the adversary, a step onto him:
  // a member's warning, his opening line; the rescued princess in the
  // party accuses him (two lines: where is her sister?) and he replies;
  // his closing line, then the battle: all orders, attack, act, and act
  // again until it is won.
  script << "1500 test warp dungeon " << plan.lastDungeon << " 0 " << plan.approach.x << " " << plan.approach.y << "\n"
         << "1520 test level 100\n"
         << "1530 test level 60\n";
  dump(1540, "floor0.txt");
  tap(1560, plan.towardGuardian);
  tap(1700, kEnter);
  constexpr int kOpeningShot = 1850, kAccusationShot = 1990, kReplyShot = 2190, kClosingShot = 2290;
  for (int f = 1900; f <= 2300; f += 100) tap(f, kEnter);  // opening, two accusations, reply, closing
  constexpr int kLater = 300;  // the battle and the ending come after the three lines more
  tap(kLater + 2250, kKeypad2);
  tap(kLater + 2260, kKeypad1);
  tap(kLater + 2270, kKeypad1);
  for (int f = kLater + 2500; f <= kLater + 5500; f += 300) tap(f, kKeypad1);  // the last ones read the gold won
  dump(kLater + 5700, "won.txt");
  // The other princess on the final chest: freed, then the ending.
  script << kLater + 5800 << " test warp dungeon " << plan.lastDungeon << " 0 " << plan.chest.x << " " << plan.chest.y
         << "\n";
  for (int f = kLater + 5950; f <= kLater + 6450; f += 100) tap(f, kEnter);
  dump(kLater + 6700, "ending.txt");

  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script.str();
  const std::vector<std::pair<int, std::string>> shots = {{kOpeningShot, "final-opening"},
                                                          {kAccusationShot, "final-accusation"},
                                                          {kReplyShot, "final-reply"},
                                                          {kClosingShot, "final-closing"}};
  std::vector<std::string> args = {"--edition",  GetParam(),      "--game",     game.string(),
                                   "--frames",   std::to_string(kLater + 6720), "--new-game", plan.code + ":1",
                                   "--no-encounters", "--input", scriptFile.string()};
  for (const auto& [frame, name] : shots)
    args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (out / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Only the level out of range is refused.
  EXPECT_NE(r.output.find("\"level 100\" ignored: expected: level L with L 1-99"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("ignored"), r.output.rfind("ignored")) << r.output;

  const std::string start = ReadAll(out / "start.txt"), letIn = ReadAll(out / "let-in.txt"),
                    audience = ReadAll(out / "audience.txt"), rescued = ReadAll(out / "rescued.txt"),
                    floor0 = ReadAll(out / "floor0.txt"), won = ReadAll(out / "won.txt"),
                    ending = ReadAll(out / "ending.txt");
  const std::string captive = std::to_string(plan.captive), other = std::to_string(plan.chestCaptive);
  const auto family = [](const std::string& d) {
    std::string s;
    for (int id = 1; id <= 5; ++id) {
      if (id > 1) s += ' ';
      s += KeepingOf(d, id).state;
    }
    return s;
  };
  const auto flag0 = [](const std::string& d) {
    return (LineOf(d, "story flags set") + " ").find(" 0 ") != std::string::npos;
  };
  const auto trip = [&](const std::string& d) {
    return Deluxe() ? LineOf(d, "trip state ").substr(0, 13) : LineOf(d, "no summoning");
  };
  const std::string noTrip = Deluxe() ? "trip state 0," : "no summoning, no trip";
  const auto where = [](const std::string& d) { return LineOf(d, "scene "); };

  // Before: no audience, no arms, nothing given.
  EXPECT_FALSE(flag0(start)) << LineOf(start, "story flags set");
  EXPECT_EQ(LineOf(start, "gold ").rfind("gold 0, members 1,", 0), 0u) << LineOf(start, "gold ");
  EXPECT_EQ(LineOf(start, "  bag ("), "");
  EXPECT_EQ(trip(start), noTrip);
  // The adversary, the king, the queen and both princesses (held).
  EXPECT_EQ(family(start), "4/4 4/4 4/4 2/2 2/2");

  // The guard let the party in: it stands below the hall door.
  EXPECT_NE(where(letIn).find(At("town", 0, -1, {plan.hallDoor.x, plan.hallDoor.y + 1})), std::string::npos)
      << where(letIn);
  EXPECT_FALSE(flag0(letIn));

  // The hall: flag 0, the kingdom's sword, shield and armour and 100 Ｇ; the
  // party back below the castle gate.
  EXPECT_TRUE(flag0(audience)) << LineOf(audience, "story flags set");
  EXPECT_EQ(LineOf(audience, "gold ").rfind("gold 100, members 1,", 0), 0u) << LineOf(audience, "gold ");
  const std::string arms = LineOf(audience, "  bag (3):");
  for (const char* row : {" #452 ", " #453 ", " #454 "}) EXPECT_NE(arms.find(row), std::string::npos) << audience;
  EXPECT_NE(where(audience).find(At("town", 0, -1, {plan.gate.x, plan.gate.y + 1})), std::string::npos)
      << where(audience);
  EXPECT_EQ(family(audience), family(start));
  EXPECT_EQ(trip(audience), noTrip);

  // The captive is free and in the party; her sister is still held.
  EXPECT_NE(where(rescued).find(At("dungeon", plan.held.dungeon, plan.held.floor, plan.held.cell)),
            std::string::npos)
      << where(rescued);
  EXPECT_EQ(KeepingOf(rescued, plan.captive).state, "4/4");
  EXPECT_EQ(KeepingOf(rescued, plan.chestCaptive).state, "2/2");
  EXPECT_EQ(LineOf(rescued, "slots "), "slots 0 " + captive + " 65535 65535 65535");
  EXPECT_TRUE(flag0(rescued));
  EXPECT_EQ(trip(rescued), noTrip);
  // The arms are kept; her cell's chest added to them.
  const std::string bag = LineOf(rescued, "  bag (");
  for (const char* row : {" #452 ", " #453 ", " #454 "}) EXPECT_NE(bag.find(row), std::string::npos) << bag;

  // Beside the adversary, who waits free.
  EXPECT_NE(where(floor0).find(At("dungeon", plan.lastDungeon, 0, plan.approach)), std::string::npos)
      << where(floor0);
  EXPECT_EQ(KeepingOf(floor0, 1).state, "4/4");
  EXPECT_NE(KeepingOf(rescued, 0).place.find(" level 1 "), std::string::npos) << KeepingOf(rescued, 0).place;
  for (int id : {0, plan.captive})
    EXPECT_NE(KeepingOf(floor0, id).place.find(" level 60 "), std::string::npos) << KeepingOf(floor0, id).place;

  // Won: the adversary is sent away (1/11), the party stands on his cell
  // with the battle's gold; nobody else changed.
  EXPECT_NE(where(won).find(At("dungeon", plan.lastDungeon, 0, plan.guardian)), std::string::npos) << where(won);
  EXPECT_EQ(KeepingOf(won, 1).state, "1/11") << family(won);
  EXPECT_EQ(LineOf(won, "slots "), "slots 0 " + captive + " 65535 65535 65535");
  const auto gold = [](const std::string& d) { return std::atoi(LineOf(d, "gold ").c_str() + 5); };
  EXPECT_GT(gold(won), gold(floor0));
  EXPECT_EQ(KeepingOf(won, plan.chestCaptive).state, "2/2");
  EXPECT_EQ(trip(won), noTrip);

  // The final chest: the sister joins, the ending scene begins.
  EXPECT_EQ(where(ending).rfind("scene 2000,", 0), 0u) << where(ending);
  EXPECT_EQ(KeepingOf(ending, plan.chestCaptive).state, "4/4");
  EXPECT_EQ(LineOf(ending, "slots "), "slots 0 " + captive + " " + other + " 65535 65535");
  EXPECT_TRUE(flag0(ending));
  EXPECT_EQ(trip(ending), noTrip);

  ExpectShotsMatch(GetParam(), out, shots);
}

// With the party full (four free cast characters brought in by `test join`)
// the rescued princess travels as a follower: at the final dialogue she
// accuses the adversary beside her profile panel, and he replies. The run
// ends before the battle.
TEST_P(StoryMainRun, AFollowingPrincessAccusesTheAdversary) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  StoryPlan plan;
  ASSERT_NO_FATAL_FAILURE(WriteGameAndPlan(GetParam(), game, plan));
  ASSERT_GE(plan.freeCast.size(), 4u);

  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  std::ostringstream script;
  for (int i = 0; i < 4; ++i) script << 100 + i << " test join " << plan.freeCast[i] << "\n";
  script << "110 test dump " << (out / "full.txt").string() << "\n"
         << "120 test warp dungeon " << plan.held.dungeon << " " << plan.held.floor << " " << plan.held.cell.x << " "
         << plan.held.cell.y << "\n";
  for (int f = 270; f <= 420; f += 50) script << f << " key tap " << kEnter << "\n";
  script << "470 test dump " << (out / "rescued.txt").string() << "\n"
         << "500 test warp dungeon " << plan.lastDungeon << " 0 " << plan.approach.x << " " << plan.approach.y << "\n"
         << "530 test level 60\n"
         << "540 test dump " << (out / "floor0.txt").string() << "\n"
         << "560 key tap " << plan.towardGuardian << "\n";
  for (int f = 700; f <= 1300; f += 100) script << f << " key tap " << kEnter << "\n";
  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script.str();
  const std::vector<std::pair<int, std::string>> shots = {{990, "follower-accusation"}, {1190, "follower-reply"}};
  std::vector<std::string> args = {"--edition", GetParam(),      "--game",          game.string(),
                                   "--frames",  "1320",          "--new-game",      plan.code + ":1",
                                   "--input",   scriptFile.string(), "--no-encounters"};
  for (const auto& [frame, name] : shots)
    args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (out / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;

  const std::string full = ReadAll(out / "full.txt"), rescued = ReadAll(out / "rescued.txt"),
                    floor0 = ReadAll(out / "floor0.txt");
  std::ostringstream slots;
  slots << "slots 0";
  for (int i = 0; i < 4; ++i) slots << ' ' << plan.freeCast[i];
  const std::string members = slots.str();
  EXPECT_EQ(LineOf(full, "slots "), members);
  // Freed, she follows the full party.
  EXPECT_EQ(KeepingOf(rescued, plan.captive).state, "4/4");
  EXPECT_EQ(LineOf(rescued, "slots "), members);
  EXPECT_NE(LineOf(rescued, "gold ").find(", members 5, followers 1"), std::string::npos) << LineOf(rescued, "gold ");
  EXPECT_NE(LineOf(floor0, "gold ").find(", followers 1"), std::string::npos) << LineOf(floor0, "gold ");
  EXPECT_EQ(KeepingOf(floor0, 1).state, "4/4");

  ExpectShotsMatch(GetParam(), out, shots);
}

INSTANTIATE_TEST_SUITE_P(Editions, StoryMainRun, ::testing::Values("deluxe", "standard"));

}  // namespace
