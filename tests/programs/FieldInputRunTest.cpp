// The field's input at the edges: a window that loses the focus while a key
// is held, and a pointer in full screen with the game's mouse speed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class FieldInputRun : public SampleGameTest {};

// The party's place in a dump ("world X,Y").
std::string WorldPlace(const std::string& dump) {
  const std::string line = LineOf(dump, "scene ");
  const std::size_t at = line.find("world ");
  return at == std::string::npos ? line : line.substr(at, line.find(' ', at + 6) - at);
}

// East held on the world map, then the focus goes: nobody is at the keys,
// the party stops. The key still held when the focus comes back does not
// walk on, nor does its release count; a fresh press walks again.
TEST_P(FieldInputRun, AKeyHeldWhenTheFocusGoesLetsThePartyStop) {
  if (!Deluxe()) GTEST_SKIP() << "the standard edition reads its input whatever the focus";
  constexpr int kEast = 'O';
  InputScript s;
  s.At(120, game.DumpLine("start.txt"));
  s.At(130, "key down " + std::to_string(kEast));
  s.At(136, "focus lost");
  s.At(400, game.DumpLine("away.txt"));
  s.At(420, "focus gained");
  s.At(500, game.DumpLine("back.txt"));
  s.At(520, "key up " + std::to_string(kEast));
  s.At(600, game.DumpLine("released.txt"));
  s.TapAt(620, kEast);
  s.At(680, game.DumpLine("pressed.txt"));
  const OrvRun r = game.Run({"--frames", "700", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(WorldPlace(game.Read("start.txt")), "world 8,55");
  // At most the step that began before the focus went.
  const std::string away = WorldPlace(game.Read("away.txt"));
  EXPECT_TRUE(away == "world 8,55" || away == "world 9,55") << away;
  EXPECT_EQ(WorldPlace(game.Read("back.txt")), away);
  EXPECT_EQ(WorldPlace(game.Read("released.txt")), away);
  EXPECT_NE(WorldPlace(game.Read("pressed.txt")), away);
}

// In full screen play runs with the game's mouse speed. A pointer that
// places itself (a tablet, a remote desktop, a scripting tool) still acts
// exactly where it is; a mouse's motion gets the speed.
TEST_P(FieldInputRun, APlacedPointerActsWhereItIsAndAMouseGetsTheSpeed) {
  constexpr int kF12 = 123;
  InputScript s;
  if (!Deluxe()) s.TapAt(110, kF12);  // the standard edition's mouse mode
  s.At(120, game.DumpLine("start.txt"));
  // East of the party's cell (488, 320), by an absolute pointer.
  s.At(130, "mouse down left 580 344");
  s.At(131, "mouse up left");
  s.At(160, game.DumpLine("placed.txt"));
  // On the party's own cell, then a mouse moves 14 counts east: past the
  // speed's threshold of 7 that is 28 pixels, off the party's cell, so the
  // press walks east (14 pixels would still be on the party).
  s.At(170, "move 498 330");
  s.At(171, "nudge 14 0");
  s.At(172, "mouse down left");
  s.At(173, "mouse up left");
  s.At(200, game.DumpLine("moved.txt"));
  const OrvRun r = game.Run({"--frames", "220", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(WorldPlace(game.Read("start.txt")), "world 8,55");
  EXPECT_EQ(WorldPlace(game.Read("placed.txt")), "world 9,55");
  EXPECT_EQ(WorldPlace(game.Read("moved.txt")), "world 10,55");
}

// Taps quicker than the party walks: a key pressed while the party is still
// walking the step before is answered once that step is over, each tap a
// step (by the keypad and by the letter pad); a key held since before a step
// is no second step.
TEST_P(FieldInputRun, EveryWalkingTapIsAStepThoughTheStepBeforeStillRuns) {
  struct Case {
    const char* name;
    int key, taps, every;  // `taps` taps of `key`, one every `every` frames from frame 120
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"six keypad taps, eight frames apart", 102, 6, 8, "world 14,55"},
      {"six letter-pad taps, eight frames apart", 'O', 6, 8, "world 14,55"},
      {"three taps, a step's time apart", 102, 3, 18, "world 11,55"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScript s;
    for (int i = 0; i < c.taps; ++i) s.TapAt(120 + i * c.every, c.key);
    s.At(320, game.DumpLine("walked.txt"));
    const OrvRun r = game.Run({"--frames", "330", "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(WorldPlace(game.Read("walked.txt")), c.expected);
  }
  // Held for less than a step's time: one step, its release no second one.
  InputScript held;
  held.At(120, "key down 102");
  held.At(124, "key up 102");
  held.At(320, game.DumpLine("held.txt"));
  const OrvRun r = game.Run({"--frames", "330", "--new-game", kSampleNewGame, "--no-encounters"}, held);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(WorldPlace(game.Read("held.txt")), "world 9,55");
}

// After F5 the line "セーブしました。" shows for the message time. A key the
// field answers, pressed while it shows, is the field's: 9 opens the camp,
// a walking key walks; Enter closes the line and does nothing more.
TEST_P(FieldInputRun, AKeyPressedDuringTheSaveLineIsTheFields) {
  if (!Deluxe()) GTEST_SKIP() << "the standard edition saves from the camp only";
  struct Case {
    const char* name;
    int key;
    const char* scene;  // the dump's "scene ..." line begins so
  };
  const std::vector<Case> cases = {
      {"9: the camp", 105, "scene 5000, location 6000, world 8,55 "},
      {"east: a step", 'O', "scene 6000, location 6000, world 9,55 "},
      {"Enter: the line closes", 13, "scene 6000, location 6000, world 8,55 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScript s;
    s.TapAt(60, 116);  // F5
    s.TapAt(90, c.key);
    s.At(200, game.DumpLine("after.txt"));
    const OrvRun r = game.Run({"--frames", "210", "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(LineOf(game.Read("after.txt"), "scene ").rfind(c.scene, 0), 0u) << LineOf(game.Read("after.txt"), "scene ");
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, FieldInputRun, ::testing::Values("deluxe", "standard"));

}  // namespace
