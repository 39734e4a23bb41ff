// The castle of a scenario whose king was carried off before the game began,
// at difficulty 3, while the opening told of a kingdom at peace: the gate
// stands empty ("城門には、誰もいない。"), yet it lets the party in, and the
// court left behind after the disaster receives it in the audience hall,
// gives the kingdom's arms and 100 Ｇ and marks the first audience done. The
// player who read "nobody is there" is not stopped at the gate.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

using keycode::kEnter;
using keycode::kNorth;

class CastleGateRun : public SampleGameTest {};

struct GateCell {
  int x = -1, y = -1;
};

// The rows of a grid that follows the line starting with `head` (each row
// indented by four spaces), and the first cell holding `mark`.
GateCell GateMarkUnder(const std::string& dump, const std::string& head, char mark) {
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line) && line.rfind(head, 0) != 0) {
  }
  for (int y = 0; std::getline(in, line) && line.rfind("    ", 0) == 0; ++y) {
    const std::size_t x = line.find(mark, 4);
    if (x != std::string::npos) return {static_cast<int>(x) - 4, y};
  }
  return {};
}

// The state pair "S/T" of character `id` in a dump's character list.
std::string GateCharaState(const std::string& dump, int id) {
  std::ostringstream head;
  head << (id < 10 ? " " : "") << id << " ";
  std::istringstream in(dump);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(head.str(), 0) != 0) continue;
    const std::size_t at = line.find(" state ");
    if (at == std::string::npos) continue;
    const std::size_t end = line.find(' ', at + 7);
    return line.substr(at + 7, end - at - 7);
  }
  return {};
}

std::string GateWhere(int x, int y) { return "town 0 at " + std::to_string(x) + "," + std::to_string(y); }

TEST_P(CastleGateRun, TheEmptyGateOfACapturedKingLetsThePartyIntoTheCourt) {
  constexpr int kKing = 2;
  std::string code;
  GateCell gate, hallDoor;
  for (int n = 1; n < 80 && code.empty(); ++n) {
    const std::string c = std::to_string(n) + ",7,1,8,2";
    const ProgramResult s = game.Scenario({"--code", c, "--difficulty", "3"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    // The king held captive, and the opening of the peaceful kingdom.
    if (GateCharaState(s.output, kKing) != "2/2" || s.output.find("[prologue]\nkind 1,") == std::string::npos)
      continue;
    gate = GateMarkUnder(s.output, "town 0 id ", '4');
    hallDoor = GateMarkUnder(s.output, "town 0 id ", '8');
    if (gate.x >= 0 && hallDoor.x >= 0) code = c;
  }
  ASSERT_FALSE(code.empty()) << "no code holds the king captive behind a peaceful opening";

  // Below the gate, a step onto it; its line read with Enter; a step into
  // the hall, "1" (talk) and the court's lines and the rewards read.
  InputScript script;
  script.At(100, game.DumpLine("start.txt"));
  script.At(101, "test warp town 0 " + std::to_string(gate.x) + " " + std::to_string(gate.y + 1));
  script.TapAt(130, kNorth);
  script.TapAt(260, kEnter);
  script.At(290, game.DumpLine("let-in.txt"));
  script.TapAt(300, kNorth);
  script.TapAt(470, '1');
  for (int f = 570; f <= 1770; f += 100) script.TapAt(f, kEnter);
  script.At(1850, game.DumpLine("court.txt"));
  const OrvRun r = game.Run({"--frames", "1860", "--new-game", code + ":3", "--no-encounters"}, script);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string start = game.Read("start.txt"), letIn = game.Read("let-in.txt"), court = game.Read("court.txt");
  const auto flag0 = [](const std::string& d) {
    return (LineOf(d, "story flags set") + " ").find(" 0 ") != std::string::npos;
  };
  EXPECT_EQ(GateCharaState(start, kKing), "2/2") << code;
  EXPECT_FALSE(flag0(start));
  // Let in: the party stands below the hall door, no audience yet.
  EXPECT_NE(LineOf(letIn, "scene ").find(GateWhere(hallDoor.x, hallDoor.y + 1)), std::string::npos)
      << code << "\n" << LineOf(letIn, "scene ");
  EXPECT_FALSE(flag0(letIn));
  // The court: the first audience is done, the arms and the gold given, the
  // party back below the gate.
  EXPECT_TRUE(flag0(court)) << code << "\n" << LineOf(court, "story flags set");
  EXPECT_EQ(LineOf(court, "gold ").rfind("gold 100, members 1,", 0), 0u) << LineOf(court, "gold ");
  const std::string arms = LineOf(court, "  bag (3):");
  for (const char* row : {" #452 ", " #453 ", " #454 "}) EXPECT_NE(arms.find(row), std::string::npos) << court;
  EXPECT_NE(LineOf(court, "scene ").find(GateWhere(gate.x, gate.y + 1)), std::string::npos) << LineOf(court, "scene ");
}

// A king who came back after his queen was lost (4/7) with the queen at
// home (4/4): at the first visit she herself comes to the gate. The
// narration tells of a member of the royal house, as her figure and her
// panel show, without a bracket left at a line's end; then she speaks, the
// kingdom's arms and 100 Ｇ are given and the first audience is done
// (golden frames of the narration and of her words).
TEST_P(CastleGateRun, TheQueenWhoComesToTheGateIsTheOneTheNarrationTells) {
  constexpr int kKing = 2, kQueen = 3, kSecondQueen = 6;
  std::string code;
  GateCell gate;
  for (int n = 1; n < 80 && code.empty(); ++n) {
    const std::string c = std::to_string(n) + ",2,3,4,5";
    const ProgramResult s = game.Scenario({"--code", c, "--difficulty", "1"});
    ASSERT_EQ(s.exitCode, 0) << s.output;
    if (GateCharaState(s.output, kKing) != "4/7" || GateCharaState(s.output, kQueen) != "4/4" ||
        GateCharaState(s.output, kSecondQueen) != "5/0")
      continue;
    gate = GateMarkUnder(s.output, "town 0 id ", '4');
    if (gate.x >= 0) code = c;
  }
  ASSERT_FALSE(code.empty()) << "no code has the queen at home beside a king who came back";

  InputScript script;
  script.At(60, "test warp town 0 " + std::to_string(gate.x) + " " + std::to_string(gate.y + 1));
  script.TapAt(100, kNorth);
  script.ShotAt(190, "queen-at-the-gate");
  script.TapAt(200, kEnter);  // the narration
  script.ShotAt(230, "queen-speaks");
  for (int f = 240; f <= 640; f += 50) script.TapAt(f, kEnter);  // her words and the rewards
  script.At(700, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", "720", "--new-game", code + ":1", "--no-encounters"}, script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-gate-");

  const std::string after = game.Read("after.txt");
  EXPECT_EQ(LineOf(after, "story flags set").rfind("story flags set 0 ", 0), 0u) << code << "\n" << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 100, members 1,", 0), 0u) << LineOf(after, "gold ");
  EXPECT_NE(LineOf(after, "scene ").find(GateWhere(gate.x, gate.y + 1)), std::string::npos) << LineOf(after, "scene ");
}

INSTANTIATE_TEST_SUITE_P(Editions, CastleGateRun, ::testing::Values("deluxe", "standard"));

}  // namespace
