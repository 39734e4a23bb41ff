// The special quests of the crown, the scythe and the spirits played to
// their ends through orv-run, both editions, in the new game of code
// 1,2,3,4,5 at difficulty 1. Each run takes its quest from the sage of the
// first town (his cell from orv-scenario's [story] line), gives the quest
// weapon to a companion in the camp's equipment screen and then plays what
// the quest asks, with test instruments only where playing would take hours:
// a young dragon recruited, levels raised, days passed, a member wounded and
// the spirits' calls counted.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"

namespace {

using keycode::kEnter;
constexpr int kKeypadWest = 100, kKeypadEast = 102;  // keypad 4 and 6 walk
// The first free character record: a recruited monster takes it.
constexpr int kRecruit = 31;
// The companion who carries the spirits' sword: a common adventurer, whom
// the sword allows (the sample scenario's first one: character 7, in the
// standard edition character 8).
constexpr int kAdventurer = 7, kStandardAdventurer = 8;
// A hills cell of the sample world, east of the cell where the battles are
// fought; the dragon king is crowned on hills or mountains.
constexpr int kHillsX = 15, kHillsY = 55;
constexpr int kBattleX = kHillsX - 1, kBattleY = kHillsY;

class SpecialQuestRun : public SampleGameTest {
 protected:
  // The sage's cell in the first town.
  GridCell Sage() {
    const ProgramResult made = game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "1"});
    EXPECT_EQ(made.exitCode, 0) << made.output;
    const std::string line = LineOf(made.output, "special quest type ");
    GridCell c;
    const auto at = line.find("sage at ");
    if (at == std::string::npos || std::sscanf(line.c_str() + at, "sage at %d %d", &c.x, &c.y) != 2)
      ADD_FAILURE() << line;
    return c;
  }

  OrvRun Play(const InputScript& s, int frames) {
    return game.Run({"--frames", std::to_string(frames), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  }
};

// The sage's offer from frame 100: a step onto his cell from the west, his
// three lines, the quest's key, his answer and the weapon's caption.
void TakeQuest(InputScript& s, GridCell sage, int quest) {
  s.At(100, "test warp town 0 " + std::to_string(sage.x - 1) + " " + std::to_string(sage.y));
  s.TapAt(140, kKeypadEast);
  s.TapAt(200, kEnter);
  s.TapAt(240, kEnter);
  s.TapAt(280, Pad(quest));
  s.TapAt(330, kEnter);
  s.TapAt(370, kEnter);
}

// From frame 420: the camp, 装備, the second member, 武装, the slot, the
// first item of the list and 装備する; then back to the field. The last key
// is pressed at 820.
void EquipSecondMember(InputScript& s, int slot) {
  s.TapAt(420, Pad(9));
  s.TapAt(460, Pad(2));
  s.TapAt(500, Pad(2));
  s.TapAt(540, Pad(1));
  s.TapAt(580, Pad(slot));
  s.TapAt(620, Pad(1));
  s.TapAt(660, Pad(1));
  for (int f = 700; f <= 820; f += 40) s.TapAt(f, Pad(9));
}

// A group of one unit of the template put west of the party at `t`, stepped
// onto and fought by keys: the orders for everyone are to attack, then each
// turn the party acts; after the battle Enter answers the announcements and
// the item's window. The battle has `frames` frames.
void FightWest(InputScript& s, int t, int templateNumber, int frames, int level = 0) {
  s.At(t, "test group " + std::to_string(templateNumber) + (level > 0 ? " " + std::to_string(level) : ""));
  s.TapAt(t + 5, kKeypadWest);
  s.TapAt(t + 285, Pad(2));
  s.TapAt(t + 291, Pad(1));
  s.TapAt(t + 297, Pad(1));
  for (int f = t + 585; f < t + frames - 600; f += 300) s.TapAt(f, Pad(1));
  for (int f = t + frames - 550; f < t + frames - 50; f += 100) s.TapAt(f, kEnter);
}

std::string Id(int chara) { return (chara < 10 ? " " : "") + std::to_string(chara) + " "; }

// The crown: a young dragon wears it; each of the eight guardians, beaten,
// leaves its stone, handed out after the battle; with all eight the dragon
// is crowned on the hills and becomes the dragon king.
TEST_P(SpecialQuestRun, TheDragonKingIsCrownedWithTheEightStones) {
  const GridCell sage = Sage();
  constexpr int kGuardians[] = {62, 159, 205, 157, 82, 89, 86, 140};
  constexpr int kStart = 900, kBattle = 2500;
  InputScript s;
  TakeQuest(s, sage, 4);
  s.At(400, "test recruit 228");
  EquipSecondMember(s, 5);  // 装具
  s.At(800, game.DumpLine("equipped.txt"));
  s.At(830, "test level 60");
  s.At(840, "test warp world " + std::to_string(kBattleX) + " " + std::to_string(kBattleY));
  int t = kStart;
  for (const int guardian : kGuardians) {
    FightWest(s, t, guardian, kBattle);
    t += kBattle;
  }
  s.At(t - 20, game.DumpLine("stones.txt"));
  s.At(t, "test warp world " + std::to_string(kBattleX) + " " + std::to_string(kBattleY));
  s.TapAt(t + 40, kKeypadEast);  // onto the hills
  for (int f = t + 100; f < t + 800; f += 40) s.TapAt(f, kEnter);
  s.At(t + 900, game.DumpLine("crowned.txt"));
  // The first stone in the item window; the crown and stones gone to dust.
  s.ShotAt(kStart + 1800, "dragon-stone");
  s.ShotAt(t + 260, "dragon-king");
  const OrvRun r = Play(s, t + 920);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string equipped = game.Read("equipped.txt");
  EXPECT_EQ(LineOf(equipped, "slots "), "slots 0 " + std::to_string(kRecruit) + " 65535 65535 65535");
  EXPECT_NE(LineOf(equipped, Id(kRecruit)).find("template 228 "), std::string::npos) << LineOf(equipped, Id(kRecruit));
  EXPECT_EQ(LineOf(equipped, "crown: "), "crown: bearer " + std::to_string(kRecruit) + ", stones found 0 0 0 0 0 0 0 0");
  // Every guardian left its stone, and all eight are in the bag.
  const std::string stones = game.Read("stones.txt");
  EXPECT_EQ(LineOf(stones, "crown: "), "crown: bearer " + std::to_string(kRecruit) + ", stones found 1 1 1 1 1 1 1 1");
  const std::string bag = LineOf(stones, "  bag (");
  EXPECT_EQ(bag.rfind("  bag (8): ", 0), 0u) << bag;
  for (int row = 263; row <= 270; ++row) EXPECT_NE(bag.find("#" + std::to_string(row) + " "), std::string::npos) << row;
  // On the hills the dragon became the dragon king; the crown and the stones
  // are gone and the quest is over.
  const std::string crowned = game.Read("crowned.txt");
  EXPECT_NE(LineOf(crowned, Id(kRecruit)).find("template 246 "), std::string::npos) << LineOf(crowned, Id(kRecruit));
  EXPECT_EQ(LineOf(crowned, "special quest type "), "special quest type 4 active 0 done 1, sage at " +
                                                         std::to_string(sage.x) + " " + std::to_string(sage.y));
  EXPECT_EQ(LineOf(crowned, "chosen type "), "chosen type 4, finished 1");
  EXPECT_EQ(LineOf(crowned, "  bag ("), "");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// The scythe: its bearer, a lake wizard wounded to 1 HP whose wages have
// grown past 1000, is beaten in a battle against a wyvern lord; the reaper's
// chance (at most one in two) decides there whether he rises as the undead
// reaper. Each attempt is a new game in which the hero's level differs, so
// that the battle draws differently; one of levels 2 to 16 must see him
// rise. The wyvern lord is made strong enough to outlast the first rounds
// (at the place's own level the party beats it before it reaches the
// bearer), not so strong that it fells the whole party.
TEST_P(SpecialQuestRun, TheReaperRisesInTheBattleWhereTheBearerFalls) {
  const GridCell sage = Sage();
  constexpr int kWyvernLord = 93, kWyvernLevel = 25, kStart = 900, kBattle = 3000;
  bool rose = false;
  for (int heroLevel = 2; heroLevel <= 16 && !rose; ++heroLevel) {
    SCOPED_TRACE(heroLevel);
    InputScript s;
    TakeQuest(s, sage, 3);
    s.At(395, "test level " + std::to_string(heroLevel));
    s.At(400, "test recruit 109 15");
    EquipSecondMember(s, 1);  // 武器１
    for (int day = 0; day < 5; ++day) s.At(801 + day, "test time 800");
    s.At(815, "test hp " + std::to_string(kRecruit) + " 1");
    s.At(820, game.DumpLine("armed.txt"));
    s.At(840, "test warp world " + std::to_string(kBattleX) + " " + std::to_string(kBattleY));
    FightWest(s, kStart, kWyvernLord, kBattle, kWyvernLevel);
    s.At(kStart + kBattle, game.DumpLine("fought.txt"));
    const OrvRun r = Play(s, kStart + kBattle + 20);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const std::string armed = game.Read("armed.txt");
    ASSERT_EQ(LineOf(armed, "scythe: "), "scythe: bearer " + std::to_string(kRecruit) + ", battles 0");
    const std::string fought = game.Read("fought.txt");
    rose = LineOf(fought, Id(kRecruit)).find("template 245 ") != std::string::npos;
    if (!rose) continue;
    // He fell once, rose as the reaper and still stands in the party.
    EXPECT_EQ(LineOf(fought, "scythe: "), "scythe: bearer " + std::to_string(kRecruit) + ", battles 1");
    EXPECT_EQ(LineOf(fought, "chosen type "), "chosen type 3, finished 1");
    EXPECT_NE(LineOf(fought, "special quest type ").find(" done 1,"), std::string::npos);
    EXPECT_EQ(LineOf(fought, "slots "), "slots 0 " + std::to_string(kRecruit) + " 65535 65535 65535");
  }
  EXPECT_TRUE(rose) << "the reaper never rose";
}

// The spirits: the sword's bearer, once the battles have called three
// spirits ten times each, meets them after the next battle and becomes the
// spirit knight with their three gifts.
TEST_P(SpecialQuestRun, TheSpiritsComeAfterABattle) {
  const GridCell sage = Sage();
  const int adventurer = Deluxe() ? kAdventurer : kStandardAdventurer;
  constexpr int kSlime = 1, kStart = 900, kBattle = 2500;
  InputScript s;
  TakeQuest(s, sage, 2);
  s.At(400, "test join " + std::to_string(adventurer));
  EquipSecondMember(s, 1);  // 武器１
  s.At(790, "test level 30");
  for (int spirit = 20; spirit <= 22; ++spirit) s.At(780 + spirit, "test spirits " + std::to_string(spirit) + " 10");
  s.At(820, game.DumpLine("armed.txt"));
  s.At(840, "test warp world " + std::to_string(kBattleX) + " " + std::to_string(kBattleY));
  // After the battle the Enter keys are field steps too: the first runs the
  // spirits' scene, the others answer its lines.
  FightWest(s, kStart, kSlime, kBattle);
  for (int f = kStart + kBattle; f < kStart + kBattle + 600; f += 40) s.TapAt(f, kEnter);
  s.At(kStart + kBattle + 700, game.DumpLine("knighted.txt"));
  // The knight's last line, the three spirits above him.
  s.ShotAt(kStart + (Deluxe() ? 2200 : 2225), "spirit-knight");
  const OrvRun r = Play(s, kStart + kBattle + 720);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string armed = game.Read("armed.txt");
  EXPECT_EQ(LineOf(armed, "spirits: "),
            "spirits: bearer " + std::to_string(adventurer) + ", calls 10 10 10 0, won 230 231 232");
  const std::string knighted = game.Read("knighted.txt");
  EXPECT_NE(LineOf(knighted, Id(adventurer)).find("template 244 "), std::string::npos)
      << LineOf(knighted, Id(adventurer));
  EXPECT_EQ(LineOf(knighted, "chosen type "), "chosen type 2, finished 1");
  EXPECT_EQ(LineOf(knighted, "slots "), "slots 0 " + std::to_string(adventurer) + " 65535 65535 65535");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// The fairies (deluxe): the sword's bearer is led away to the fairies (an
// instrument), four others fill the party, and after six days he comes back
// where he was beaten, as the fairy hero. With the party full the dismissal
// screen comes over the field: a member sent away makes room and he joins;
// the screen cancelled, he leaves for good.
TEST_P(SpecialQuestRun, TheFairyHeroComesBackToAFullParty) {
  if (!Deluxe()) GTEST_SKIP() << "the standard edition has no quest of the fairies";
  const GridCell sage = Sage();
  constexpr int kBearer = kAdventurer, kFirstOther = 8;
  struct Case {
    const char* name;
    std::vector<int> keys;  // on the dismissal screen, from frame 1700
    const char* slots;
    const char* bearerState;
  } const cases[] = {
      {"a member sent away", {Pad(2), Pad(1), kEnter}, "slots 0 9 10 11 7", "state 4/4 (free)"},
      {"cancelled", {Pad(9), kEnter, kEnter}, "slots 0 8 9 10 11", "state 7/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputScript s;
    TakeQuest(s, sage, 5);
    s.At(400, "test join " + std::to_string(kBearer));
    EquipSecondMember(s, 3);  // 武器３: the fairies' sword
    s.At(830, game.DumpLine("armed.txt"));
    s.At(840, "test level 60");
    s.At(850, "test warp world " + std::to_string(kBattleX) + " " + std::to_string(kBattleY));
    s.At(880, "test fairies");
    for (int i = 0; i < 4; ++i) s.At(890 + i, "test join " + std::to_string(kFirstOther + i));
    s.At(900, "test time 4800");
    // A step away and back onto the cell: his return, fourteen lines, the
    // question answered yes.
    s.TapAt(940, kKeypadWest);
    s.TapAt(980, kKeypadEast);
    for (int f = 1060; f <= 1540; f += 40) s.TapAt(f, kEnter);
    s.TapAt(1620, Pad(1));
    int f = 1700;
    for (const int key : c.keys) {
      s.TapAt(f, key);
      f += key == kEnter ? 100 : 60;
    }
    s.At(2000, game.DumpLine("back.txt"));
    const OrvRun r = Play(s, 2020);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    EXPECT_EQ(LineOf(game.Read("armed.txt"), "fairies: "), "fairies: bearer " + std::to_string(kBearer) + ", stage 0");
    const std::string back = game.Read("back.txt");
    EXPECT_EQ(LineOf(back, "slots "), c.slots);
    EXPECT_NE(LineOf(back, Id(kBearer)).find("template 249 "), std::string::npos)
        << LineOf(back, Id(kBearer));
    EXPECT_NE(LineOf(back, Id(kBearer)).find(c.bearerState), std::string::npos) << LineOf(back, Id(kBearer));
    EXPECT_EQ(LineOf(back, "fairies: "), "fairies: bearer 65535, stage -1");
    EXPECT_EQ(LineOf(back, "chosen type "), "chosen type 5, finished 1");
  }
}

// With autosave switched on in the camp's 旅の記録 (deluxe; the standard
// edition has none), the quest taken from the sage is in the slot on disk at
// once: the offer saves when it ends.
TEST_P(SpecialQuestRun, TheQuestTakenIsSavedAtOnce) {
  const GridCell sage = Sage();
  InputScript s(120);
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(8), 30);  // 旅の記録
  s.Tap(Pad(5), 30);  // オートセーブ: on
  s.Tap(Pad(9), 30);
  s.Tap(Pad(9), 60);  // back on the field
  s.Line("test warp town 0 " + std::to_string(sage.x - 1) + " " + std::to_string(sage.y), 40);
  s.Tap(kKeypadEast, 60);
  s.Tap(kEnter, 40);
  s.Tap(kEnter, 40);
  s.Tap(Pad(4), 50);  // the crown
  s.Tap(kEnter, 40);
  s.Tap(kEnter, 50);
  s.Line(game.DumpLine("taken.txt"), 10);
  const OrvRun r = Play(s, s.Frame());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string taken = game.Read("taken.txt");
  ASSERT_EQ(LineOf(taken, "special quest type ").rfind("special quest type 4 active 1", 0), 0u) << taken;
  const ProgramResult slot = game.Scenario({"--load-slot", "0"});
  const std::string onDisk = LineOf(slot.output, "special quest type ");
  if (Deluxe()) {
    ASSERT_EQ(slot.exitCode, 0) << slot.output;
    EXPECT_EQ(onDisk.rfind("special quest type 4 active 1", 0), 0u) << onDisk;
  } else {
    EXPECT_EQ(onDisk.rfind("special quest type 4", 0), std::string::npos) << onDisk;
  }
}

// The hero steps onto the sage's cell from the east, so that he stands on the
// east side of the scene's field: the sage's choices stand in a row below the
// field, clear of him, and the second one is taken by its key.
TEST_P(SpecialQuestRun, TheSagesChoicesStandBelowTheField) {
  const GridCell sage = Sage();
  InputScript s;
  s.At(100, "test warp town 0 " + std::to_string(sage.x + 1) + " " + std::to_string(sage.y));
  s.TapAt(140, kKeypadWest);
  s.TapAt(200, kEnter);
  s.TapAt(240, kEnter);
  s.At(300, game.DumpLine("asked.txt"));
  s.ShotAt(300, "sage-choices");
  s.TapAt(310, Pad(2));
  for (int f = 360; f <= 480; f += 40) s.TapAt(f, kEnter);
  s.At(560, game.DumpLine("taken.txt"));
  const OrvRun r = Play(s, 580);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The question is asked in the scene on the battle field, in the town.
  EXPECT_EQ(LineOf(game.Read("asked.txt"), "scene ").rfind("scene 9000, location 8000", 0), 0u)
      << LineOf(game.Read("asked.txt"), "scene ");
  const std::string taken = game.Read("taken.txt");
  EXPECT_EQ(LineOf(taken, "special quest type ").rfind("special quest type 2 active 1", 0), 0u) << taken;
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

INSTANTIATE_TEST_SUITE_P(Editions, SpecialQuestRun, ::testing::Values("deluxe", "standard"));

}  // namespace
