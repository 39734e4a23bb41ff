// A game saved from the camp after a battle against the last of three
// groups loads from the title. The field removes the group it beat and
// leaves the index of the group met as it was, so part 06c holds an index
// that names no group any more (standard: "current 2, count 2"); the load
// takes it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/common/Fnv1a.h"
#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

using keycode::kEnter;

class BeatenGroupSaveRun : public SampleGameTest {};

constexpr int kEast = 'O', kAllOrders = 98, kKeypad1 = 97;

// Part 06c's group head: after the 53-byte party block, the next follower
// id, the follower count and its 21-byte entries, and the six allies (of
// 339 bytes a unit, standard 336), the index of the group met and the
// group count.
struct GroupHead {
  std::int32_t current = -1, count = -1;
};
GroupHead GroupHeadOf(const std::string& part, bool deluxe) {
  GroupHead head;
  std::int32_t followers = 0;
  if (part.size() < 61) return head;
  std::memcpy(&followers, part.data() + 57, 4);
  const std::size_t at = 61 + 21 * static_cast<std::size_t>(followers) + 6 * (deluxe ? 339 : 336);
  if (followers < 0 || part.size() < at + 8) return head;
  std::memcpy(&head.current, part.data() + at, 4);
  std::memcpy(&head.count, part.data() + at + 4, 4);
  return head;
}

// The dump without its line of part 06c's image: the field clears its map
// units, the groups, when play starts after a load.
std::string WithoutGroups(const std::string& dump) {
  std::string kept;
  std::size_t at = 0;
  while (at < dump.size()) {
    const std::size_t end = dump.find('\n', at);
    const std::string line = dump.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    if (line.rfind("06c ", 0) != 0) kept += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return kept;
}

TEST_P(BeatenGroupSaveRun, ASaveAfterTheLastOfThreeGroupsWasBeatenLoadsFromTheTitle) {
  InputScript s;
  // Three slimes beside the party on the world map (west, north, east),
  // strong members, and a step east onto the third; the battle by keys:
  // orders for everyone, attack, act, then act again each turn.
  s.At(100, "test level 30");
  for (int f : {110, 111, 112}) s.At(f, "test group 2");
  s.TapAt(120, kEast);
  s.TapAt(405, kAllOrders);
  s.TapAt(411, kKeypad1);
  s.TapAt(417, kKeypad1);
  for (int f = 705; f < 2000; f += 300) s.TapAt(f, kKeypad1);
  // The camp ("9"), its travel record ("8"): save ("1", "セーブする"),
  // Enter after "セーブしました。"; then "ゲーム終了" ("4"), "終了" ("1").
  const int save = 2200;
  s.At(save - 10, game.DumpLine("beaten.txt"));
  s.TapAt(save, Pad(9));
  s.TapAt(save + 40, Pad(8));
  s.TapAt(save + 80, Pad(1));
  s.TapAt(save + 110, Pad(1));
  s.TapAt(save + 170, kEnter);
  s.TapAt(save + 210, Pad(4));
  s.TapAt(save + 240, Pad(1));
  // At the title the slot again: scenario selection, slot "1", keypad 0 the
  // introduction's "ゲーム開始".
  const int title = save + 440;
  s.TapAt(title, Pad(1));
  s.TapAt(title + 30, Pad(1));
  s.TapAt(title + 110, Pad(0));
  s.At(title + 500, game.DumpLine("loaded.txt"));
  const OrvRun r =
      game.Run({"--frames", std::to_string(title + 520), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("cannot be loaded"), std::string::npos) << r.output;
  // The group east of the party was beaten: the party stands on its cell.
  const std::string beaten = game.Read("beaten.txt");
  EXPECT_NE(LineOf(beaten, "scene 6000, location 6000, world 9,55"), "") << LineOf(beaten, "scene ");
  // The slot holds the index of the beaten group, past the groups left.
  const GroupHead head = GroupHeadOf(ReadAll(game.SaveFolder() / "orv10006c"), Deluxe());
  EXPECT_EQ(head.current, 2);
  EXPECT_GE(head.count, 1);
  EXPECT_LE(head.count, 2);
  // Loaded from the title, the game is the one saved, on the field.
  const std::string loaded = game.Read("loaded.txt");
  EXPECT_NE(LineOf(loaded, "scene 6000, location 6000, world 9,55"), "") << LineOf(loaded, "scene ");
  EXPECT_EQ(WithoutGroups(loaded), WithoutGroups(beaten));
  // So does orv-scenario, and the parts it writes again are the slot's.
  const ProgramResult back = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  const std::string part = ReadAll(game.SaveFolder() / "orv10006c");
  char line[64];
  std::snprintf(line, sizeof line, "06c %zu bytes %016llx", part.size(),
                static_cast<unsigned long long>(Fnv1a(part.data(), part.size())));
  EXPECT_NE(back.output.find(line), std::string::npos) << line << "\n" << back.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, BeatenGroupSaveRun, ::testing::Values("deluxe", "standard"));

}  // namespace
