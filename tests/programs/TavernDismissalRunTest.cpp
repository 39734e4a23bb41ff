// The tavern's dismissal pages in the whole program: the 仲間離別 list and
// the member's page with its question cover the room, and no figure of the
// room stands over them (golden frames of each page); the member's answer and
// the walk to a guest cell come over the room again. Both by the menu's
// 仲間離別 and by the room a full party makes for a recruit.

#include <gtest/gtest.h>

#include <string>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class TavernDismissalRun : public SampleGameTest {
 protected:
  // Scenario 1,2,3,4,5 at difficulty 1: the castle town's tavern door is
  // at (12, 28), standard (14, 19). The companions join on the field, the
  // clock is put at night and the party is warped below the door; it steps
  // in and the menu is up by frame 300.
  InputScript AtTheTavern(std::initializer_list<int> companions) const {
    InputScript s;
    int f = 40;
    for (const int c : companions) s.At(f++, "test join " + std::to_string(c));
    s.At(55, "test gold 1000");
    s.At(60, "test time 400");  // part of day 2: the tavern is open
    s.At(100, std::string("test warp town 0 ") + (Deluxe() ? "12 29" : "14 20"));
    s.TapAt(130, keycode::kNorth);
    return s;
  }
  void Play(const InputScript& s, int frames) {
    const OrvRun r = game.Run({"--frames", std::to_string(frames), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotsMatchGoldens(r, Edition() + "-tavern-");
  }
};

// 仲間離別 from the menu: the list, the member's page; "はい", the member's
// answer, and it is out of the party.
TEST_P(TavernDismissalRun, TheMenusDismissalPagesShowNoFigures) {
  InputScript s = AtTheTavern({kSampleCompanion});
  s.TapAt(300, '4');  // 仲間離別
  s.ShotAt(350, "dismissal-list");
  s.TapAt(360, '2');  // the companion in party slot 1
  s.ShotAt(410, "dismissal-page");
  s.TapAt(420, '1');  // はい
  s.TapAt(500, keycode::kEnter);  // its answer
  s.At(700, game.DumpLine("after.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 720));
  const std::string after = game.Read("after.txt");
  EXPECT_NE(LineOf(after, "scene ").find(Deluxe() ? "town 0 at 12,29" : "town 0 at 14,20"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 65535 65535 65535 65535") << after;
}

// With the hero alone there is nobody to part from: the menu's 仲間離別
// shows no key, and 4 opens no list (the menu stands as it was); 9 leaves.
TEST_P(TavernDismissalRun, AloneTheMenusDismissalRowHasNoKey) {
  InputScript s = AtTheTavern({});
  s.TapAt(300, '4');
  s.ShotAt(350, "menu-hero-alone");
  s.TapAt(360, '9');  // 外に出る
  s.At(480, game.DumpLine("after.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 500));
  const std::string after = game.Read("after.txt");
  EXPECT_NE(LineOf(after, "scene ").find(Deluxe() ? "town 0 at 12,29" : "town 0 at 14,20"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 65535 65535 65535 65535") << after;
}

// A full party recruits the willing guest (deluxe character 17, standard
// 14): "はい" opens the dismissal, whose list covers the room; the first
// companion goes, the guest joins at the end of the party.
TEST_P(TavernDismissalRun, TheRoomForARecruitIsMadeOnPagesWithoutFigures) {
  const bool deluxe = Deluxe();
  const int recruit = deluxe ? 17 : 14;
  InputScript s = deluxe ? AtTheTavern({7, 8, 9, 13}) : AtTheTavern({7, 8, 10, 12});
  s.TapAt(300, '2');  // 仲間募集: the hero calls
  s.TapAt(400, keycode::kEnter);
  s.TapAt(500, '1');  // はい: the party is full
  s.ShotAt(580, "make-room-list");
  s.TapAt(600, '2');  // the companion in party slot 1
  s.TapAt(660, '1');  // はい
  s.TapAt(760, keycode::kEnter);  // its answer
  s.At(1100, game.DumpLine("after.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1120));
  const std::string after = game.Read("after.txt");
  const std::string others = deluxe ? "8 9 13 " : "8 10 12 ";
  EXPECT_EQ(LineOf(after, "slots "), "slots 0 " + others + std::to_string(recruit)) << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 1000, members 5,", 0), 0u) << after;
}

INSTANTIATE_TEST_SUITE_P(Editions, TavernDismissalRun, ::testing::Values("deluxe", "standard"));

}  // namespace
