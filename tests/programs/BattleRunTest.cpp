// Battles of the whole program and of the battle driver: orv-run's battle
// test start and orv-battle over the sample game folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

namespace fs = std::filesystem;

class BattleRun : public SampleGameTest {};

TEST_P(BattleRun, TheFieldsFightAndMeetingProtocolsRunABattleToItsEnd) {
  // The story scene before a battle of kind 10 or 16 is read on its own
  // when no script gives the keys.
  for (const char* battle : {"0,world", "4,town", "1,dungeon", "meet,world", "10,world", "16,world"}) {
    const OrvRun r = game.Run({"--frames", "100000", "--new-game", kSampleNewGame, "--battle", battle, "--party",
                               "300,301"});
    EXPECT_EQ(r.exitCode, 0) << battle << "\n" << r.output;
    EXPECT_NE(r.output.find("battle test: outcome "), std::string::npos) << battle << "\n" << r.output;
  }
}

// Refused before anything runs, over an empty folder: the line before the
// usage names the option and why it is refused.
TEST_P(BattleRun, BadBattleOptionsAreRefusedWithTheirReason) {
  TempFolder empty;
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const std::vector<Case> cases = {
      // Only an event's script says which of a map scene's units must fall.
      {{"--battle", "6,world"}, "--battle 6,world refused: 6 is a map scene's battle, set up only by an event's script"},
      {{"--battle", "7,world"}, "--battle 7,world refused: 7 fights no battle: the kinds that start on their own"},
      {{"--battle", "12,dungeon"}, "--battle 12,dungeon refused: 12 is no battle kind"},
      {{"--battle", "17,world"}, "--battle 17,world refused: 17 is no battle kind"},
      {{"--battle", "0,sea"}, "--battle 0,sea refused: the place sea is none of world, town and dungeon"},
      {{"--battle", "meet"}, "--battle meet refused: it takes KIND|meet,PLACE"},
      {{"--battle", "0,town,9999"}, "--battle 0,town,9999 refused: the template 9999 is not a number 0-399"},
      {{"--battle", "0,world,c12"}, "--battle 0,world,c12 refused: a character cN is met only by meet"},
      {{"--battle", "meet,world,c"}, "--battle meet,world,c refused: the character c is not cN with N 0-255"},
      {{"--battle", "meet,world,c256"}, "--battle meet,world,c256 refused: the character c256 is not cN with N 0-255"},
      {{"--battle", "meet,world,c12:201"}, "--battle meet,world,c12:201 refused: the liking of c12:201 is not 0-200"},
      {{"--battle", "meet,world,c12:"}, "--battle meet,world,c12: refused: the liking of c12: is not 0-200"},
      {{"--battle", "0,world", "--battle-frame", "0"}, "--battle-frame 0 refused: it takes a frame 1-1000000"},
      {{"--battle", "0,world", "--battle-frame", "x"}, "--battle-frame x refused"},
      {{"--battle", "0,world", "--battle-frame", "-5"}, "--battle-frame -5 refused"},
      {{"--battle", "0,world", "--carry", "55,x"}, "--carry 55,x refused: it takes item rows 0-999 as R,R,..."},
      {{"--battle-frame", "300"}, "--party, --items, --carry and --battle-frame go only with --battle"},
  };
  const auto refused = [&](const std::vector<std::string>& args, const std::string& said) {
    std::vector<std::string> all = {"--edition", GetParam(), "--game", empty.Path().string()};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = RunBuiltProgram("orv-run", all);
    std::string ran;
    for (const std::string& a : all) ran += a + " ";
    EXPECT_EQ(r.exitCode, 2) << ran << "\n" << r.output;
    const std::size_t line = r.output.find("orv-run: " + said);
    EXPECT_NE(line, std::string::npos) << ran << "\n" << r.output;
    EXPECT_NE(r.output.find("\nusage: orv-run ", line), std::string::npos) << r.output;
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--new-game", kSampleNewGame};
    args.insert(args.end(), c.args.begin(), c.args.end());
    refused(args, c.said);
  }
  // Without a new game a battle has nothing to be fought in.
  refused({"--battle", "0,world"}, "--battle needs --new-game: the battle is fought in the new game");
}

TEST_P(BattleRun, TheDriverPrintsTheSameBytesForTheSameArguments) {
  const std::string folder = game.Game().string();
  const std::vector<std::string> args = {"--edition", GetParam(), "--game", folder, "--code", "3,1,4,1,5",
                                         "--difficulty", "1", "--place", "dungeon", "--kind", "3", "--battles", "30",
                                         "--seed", "77"};
  const ProgramResult a = RunBuiltProgram("orv-battle", args);
  const ProgramResult b = RunBuiltProgram("orv-battle", args);
  EXPECT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.output, b.output);
  EXPECT_NE(a.output.find("summary: 30 battles"), std::string::npos) << a.output;
  for (const char* kind : {"6", "7", "11", "13", "15", "17"})
    EXPECT_EQ(RunBuiltProgram("orv-battle", {"--edition", GetParam(), "--game", folder, "--code", "3,1,4,1,5", "--kind",
                                             kind})
                  .exitCode,
              2)
        << kind;
}

// A refused option is named with what it takes, then the usage line.
TEST_P(BattleRun, TheDriverSaysWhichOptionItRefusesAndWhy) {
  const std::string folder = game.Game().string();
  struct Case {
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {{"--code", "3,1,4,1,5", "--kind", "12"}, "orv-battle: --kind 12 refused: it takes a battle kind: 0-5, 8-10 or 16"},
      {{"--code", "3,1,4,1,5", "--kind", "7"}, "orv-battle: --kind 7 refused: it takes a battle kind"},
      // A map scene's battle: only an event's script says which of its units must fall.
      {{"--code", "3,1,4,1,5", "--kind", "6"}, "(6 is a map scene's battle, set up only by an event's script;"},
      {{"--code", "3,1,4,1,5", "--kind", "17"}, "orv-battle: --kind 17 refused"},
      {{"--code", "3,1,4,1,5", "--difficulty", "4"}, "orv-battle: --difficulty 4 refused: it takes 1, 2 or 3"},
      {{"--code", "3,1,4,100,5"}, "orv-battle: --code 3,1,4,100,5 refused: it takes five numbers 0-99"},
      {{"--code", "3,1,4,1,5", "--fast", "1"}, "orv-battle: unknown option --fast"},
      {{"--code", "3,1,4,1,5", "--seed"}, "orv-battle: --seed needs a value"},
      {{"--kind", "3"}, "orv-battle: --edition, --game and --code are needed"},
      {{"--code", "3,1,4,1,5", "--gift", "5"}, "orv-battle: --gift 5 refused: it takes 0 (the summoning's gift declined)"},
      {{"--code", "3,1,4,1,5", "--gift", "-1"}, "orv-battle: --gift -1 refused"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--edition", GetParam(), "--game", folder};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramResult r = RunBuiltProgram("orv-battle", args);
    EXPECT_EQ(r.exitCode, 2) << c.said;
    EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("usage: orv-battle"), std::string::npos) << r.output;
  }
  // The standard edition has no summoning: only declining is its hero's way.
  {
    const ProgramResult gift = RunBuiltProgram(
        "orv-battle", {"--edition", "standard", "--game", folder, "--code", "3,1,4,1,5", "--gift", "2"});
    EXPECT_EQ(gift.exitCode, 2) << gift.output;
    EXPECT_NE(gift.output.find("orv-battle: --gift 2 refused: it takes 0 (the summoning's gift declined), or in the "
                               "deluxe edition a gift 1-4"),
              std::string::npos)
        << gift.output;
  }
  // Asked for, the usage and what each option takes, on the standard output;
  // nothing is run.
  for (const char* program : {"orv-battle", "orv-battle-deluxe", "orv-battle-standard"}) {
    const ProgramResult help = RunBuiltProgram(program, {"--help"});
    EXPECT_EQ(help.exitCode, 0) << program << "\n" << help.output;
    EXPECT_EQ(help.output.rfind("usage: orv-battle", 0), 0u) << program << "\n" << help.output;
    EXPECT_NE(help.output.find("\n  --chain          a number 1-100\n"), std::string::npos) << help.output;
  }
}

// The sample game's start can be survived: the new hero, alone and as the
// scenario made him, wins at least three of four battles on the first world
// at difficulties 1 and 2 (difficulty 3 stays hard over a chain of battles,
// below). The codes are a sweep over scenarios whose worlds differ.
TEST_P(BattleRun, TheNewHeroWinsMostFirstBattlesBelowTheHardestDifficulty) {
  const auto won = [&](const char* code, const char* difficulty) {
    const ProgramResult r =
        RunBuiltProgram("orv-battle", {"--edition", GetParam(), "--game", game.Game().string(), "--code", code,
                                       "--difficulty", difficulty, "--place", "world", "--kind", "0", "--battles",
                                       "200", "--seed", "1"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::size_t at = r.output.find(", won ");
    if (at == std::string::npos) return -1;
    return std::stoi(r.output.substr(at + 6));
  };
  for (const char* code : {"1,2,3,4,5", "82,43,17,45,95", "49,96,28,22,16", "12,34,56,78,90"}) {
    EXPECT_GE(won(code, "1"), 150) << code;
    EXPECT_GE(won(code, "2"), 150) << code;
  }
}

// The first hour as a player lives it: the lone new hero fights five battles
// one after another, on the first world and on the first dungeon's first two
// floors, his health, status and gold carried from one to the next. At
// difficulty 2 he comes through at least three chains of four and has the
// price of a night at the inn when they end; at difficulty 3 he falls in
// more than a third of them (on the world map, where the party stands only
// on cells it can walk, not in the mountains of the more dangerous regions,
// he comes through about half).
TEST_P(BattleRun, TheNewHeroComesThroughHisFirstBattlesButNotAtTheHardestDifficulty) {
  const auto chains = [&](const char* code, const char* difficulty, const char* place) {
    const ProgramResult r =
        RunBuiltProgram("orv-battle", {"--edition", GetParam(), "--game", game.Game().string(), "--code", code,
                                       "--difficulty", difficulty, "--place", place, "--kind", "0", "--battles", "100",
                                       "--seed", "1", "--chain", "5"});
    EXPECT_EQ(r.exitCode, 0) << code << " " << difficulty << " " << place;
    const std::string head = ", chains survived ";
    const std::size_t at = r.output.find(head);
    if (at == std::string::npos) return std::pair(-1, -1);
    std::istringstream in(r.output.substr(at + head.size()));
    int survived = -1, of = 0, paid = -1;
    std::string word;
    in >> survived >> word >> of >> word >> paid;
    EXPECT_EQ(of, 100);
    return std::pair(survived, paid);
  };
  for (const char* code : {"1,2,3,4,5", "82,43,17,45,95", "3,1,4,1,5"})
    for (const char* place : {"world", "dungeon"}) {
      EXPECT_GE(chains(code, "2", place).second, 75) << code << " " << place;
      const int hard = chains(code, "3", place).first;
      EXPECT_GE(hard, 0) << code << " " << place;
      EXPECT_LT(hard, 67) << code << " " << place;
    }
}

// The kinds the driver could not finish: the ambush (its sleepers held
// asleep until hurt; a party at level 10 and the scenario's own hero) and
// the two whose story scene waits for the player after each line.
TEST_P(BattleRun, TheDriverFinishesAmbushesAndStoryBattles) {
  struct Case {
    const char* kind;
    const char* battles;
    const char* partyLevel;  // "" the scenario's own party
  };
  const Case cases[] = {{"4", "30", "10"}, {"4", "30", ""}, {"10", "5", ""}, {"16", "5", ""}};
  const std::string folder = game.Game().string();
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--edition", GetParam(), "--game", folder, "--code", "1,2,3,4,5",
                                     "--difficulty", "2", "--place", "town", "--kind", c.kind, "--battles",
                                     c.battles, "--seed", "3"};
    if (*c.partyLevel != 0) args.insert(args.end(), {"--party-level", c.partyLevel});
    const ProgramResult r = RunBuiltProgram("orv-battle", args);
    EXPECT_EQ(r.exitCode, 0) << c.kind << " " << c.partyLevel << "\n" << r.output;
    EXPECT_NE(r.output.find("unfinished 0,"), std::string::npos) << c.kind << " " << c.partyLevel << "\n" << r.output;
  }
}

// The player's battle: a script of key taps or clicks, one action every six
// frames from frame 100, when the main menu has opened (or from a later
// frame, after actions in the field).
class BattleScript : public InputScript {
 public:
  explicit BattleScript(int start = 100) : InputScript(start) {}
  void Key(int vk) { Tap(vk, 6); }
  void Click(int x, int y) {
    At(Frame(), "move " + std::to_string(x) + " " + std::to_string(y));
    At(Frame() + 1, "mouse click left " + std::to_string(x) + " " + std::to_string(y));
    Wait(6);
  }
  // A shot just before the next action.
  void Shot(const std::string& name) { ShotAt(Frame() - 1, name); }
};

constexpr int Keypad0 = 96;
int Row(int row) { return 32 + 96 * row + 12; }
constexpr int RowY = 628;

// A played battle: the battle test start, the companions' templates, the rows
// the first companion carries, and whether the script sends the companion in
// slot 1 off the field. The foe by default is a single monster of template
// 72 (森の主, a beast of the forest): it holds out long enough for the
// withdrawing companion to reach the field's edge (the new hero, who regains
// HP himself, soon beats the weaker kinds; a dragon that regains HP as fast
// as the slow new hero wounds it is never beaten).
struct PlayedBattle {
  std::string battle = "0,world,72";
  std::string templates = "300,301";
  std::string carried;
  bool withdraws = true;
};

// Runs the battle (against the single monster of `played.battle`) with the
// script; checks the win, the companion who withdrew and the frames, and that
// a second run gives the same frames.
void PlayBattle(SampleGame& game, const BattleScript& script, const std::string& name,
                const std::vector<std::string>& extraArgs = {}, const PlayedBattle& played = {}) {
  OrvRun runs[2];
  for (OrvRun& run : runs) {
    std::vector<std::string> args = {"--frames", "30000", "--new-game", kSampleNewGame, "--battle", played.battle,
                                     "--party", played.templates};
    if (!played.carried.empty()) args.insert(args.end(), {"--carry", played.carried});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    run = game.Run(args, script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
  }
  const std::string& output = runs[0].output;
  EXPECT_EQ(output, runs[1].output);
  // Won; the companion in slot 1 walked off or parted, the others stand.
  EXPECT_NE(output.find("battle test: outcome 0, "), std::string::npos) << output;
  const std::size_t members = output.find("members ");
  ASSERT_NE(members, std::string::npos) << output;
  std::istringstream in(output.substr(members + 8));
  int results[3] = {};
  in >> results[0] >> results[1] >> results[2];
  EXPECT_EQ(results[0], 1) << output;
  if (played.withdraws)
    EXPECT_TRUE(results[1] == 3 || results[1] == 16 || results[1] == 32 || results[1] == 47) << output;
  else
    EXPECT_EQ(results[1], 1) << output;
  for (const auto& [shot, first] : runs[0].shots) {
    EXPECT_EQ(ReadAll(first), ReadAll(runs[1].Shot(shot))) << shot;
    ExpectShotMatchesGolden(game.Edition() + "-" + name + "-" + shot, first);
  }
}

// The walk that meets the foe: keypad 4 tapped to walk west as the battle
// starts (one tap in its first half second) and keypad 2 held across the
// start and let go in it give no order: the main menu stands unlit, the
// settings page never opens and the options stay as they were.
TEST_P(BattleRun, TheWalkingKeysAsTheBattleStartsAreNoOrders) {
  constexpr int kBattleFrame = 200;
  InputScript s;
  for (const int f : {180, 200, 220}) s.TapAt(f, Keypad0 + 4);
  s.At(190, "key down " + std::to_string(Keypad0 + 2));
  s.At(215, "key up " + std::to_string(Keypad0 + 2));
  s.ShotAt(249, "menu");
  s.At(250, "test dump " + game.File("menu.txt").string());
  const OrvRun r = game.Run({"--frames", "260", "--new-game", kSampleNewGame, "--battle", "0,world,80",
                             "--battle-frame", std::to_string(kBattleFrame), "--no-encounters"},
                            s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string menu = game.Read("menu.txt");
  EXPECT_EQ(LineOf(menu, "scene ").rfind("scene 9000, location 6000, ", 0), 0u) << LineOf(menu, "scene ");
  EXPECT_EQ(LineOf(menu, "animation "), "animation 2, messages 2, battle messages 2, music 1, effects 1");
  ExpectShotsMatchGoldens(r, Edition() + "-battle-walk-keys-");
}

TEST_P(BattleRun, ThePlayerOrdersAttackMoveAndWithdrawalByKeysAndWins) {
  BattleScript keys;
  keys.Shot("main-menu");
  keys.Key(Keypad0 + 2);  // all orders
  keys.Key(Keypad0 + 1);  // attack: the only foe
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 1);  // the hero
  keys.Key(Keypad0 + 5);  // move
  keys.Key(Keypad0 + 2);  // a row down
  keys.Shot("cell-choice");
  keys.Key(Keypad0 + 0);  // decided
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 2);  // the second member
  keys.Key(Keypad0 + 3);  // withdraw
  keys.Shot("withdraw");
  keys.Key(Keypad0 + 4);  // west
  keys.Key(Keypad0 + 1);  // act
  keys.Key(Keypad0 + 9);  // (nothing: the turns run)
  keys.Shot("turns");
  PlayBattle(game, keys, "battle-keys");
}

// The same battle on a keyboard without a keypad: every order by the digits
// of the top row, as in every menu. The shot of the running turns shows a
// battle message while the pause button "再指令" stands: the message strip
// and the button's label never print over each other.
TEST_P(BattleRun, ThePlayerOrdersTheSameBattleByTheTopRowDigits) {
  constexpr int TopRow0 = '0';
  BattleScript keys;
  keys.Key(TopRow0 + 2);  // all orders
  keys.Key(TopRow0 + 1);  // attack: the only foe
  keys.Key(TopRow0 + 3);  // one unit
  keys.Key(TopRow0 + 1);  // the hero
  keys.Key(TopRow0 + 5);  // move
  keys.Key(TopRow0 + 2);  // a row down
  keys.Key(TopRow0 + 0);  // decided
  keys.Key(TopRow0 + 3);  // one unit
  keys.Key(TopRow0 + 2);  // the second member
  keys.Key(TopRow0 + 3);  // withdraw
  keys.Key(TopRow0 + 4);  // west
  keys.Key(TopRow0 + 1);  // act
  keys.Wait(60);
  keys.Shot("message-and-pause");
  PlayBattle(game, keys, "battle-top-row");
}

TEST_P(BattleRun, ThePlayerOrdersTheSameBattleByMouse) {
  if (std::string(GetParam()) != "deluxe") GTEST_SKIP() << "the standard edition's default control mode is the keys";
  BattleScript mouse;
  mouse.Click(Row(2), RowY);  // all orders
  mouse.Click(Row(1), RowY);  // attack
  mouse.Click(54, 700);       // the hero's portrait
  mouse.Shot("unit-menu");
  mouse.Click(Row(5), RowY);  // move
  mouse.Click(300, 450);      // a free cell
  mouse.Click(254, 700);      // the second member's portrait
  mouse.Click(Row(3), RowY);  // withdraw
  mouse.Click(Row(2), RowY);  // west
  mouse.Click(Row(1), RowY);  // act
  mouse.Shot("turns");
  PlayBattle(game, mouse, "battle-mouse");
}

// The standard player switches to the mouse in the camp's settings, tries
// F12 in the field (back to the keys: the camp opens by its key; again: the
// mouse) and then fights the same battle by mouse.
TEST_P(BattleRun, TheStandardPlayerChoosesTheMouseInTheSettingsAndFightsByMouse) {
  if (std::string(GetParam()) != "standard") GTEST_SKIP() << "the deluxe F12 cycles three modes";
  constexpr int F12 = 123;
  BattleScript script(120);
  script.Key(Keypad0 + 9);  // the camp
  script.Wait(40);
  script.Key(Keypad0 + 7);  // 設定
  script.Wait(40);
  for (int row = 0; row < 5; ++row) script.Key(Keypad0 + 2);  // down to 操作切り替え
  script.Key(Keypad0 + 6);                                     // マウス
  script.Shot("settings");
  script.Key(Keypad0 + 9);  // leave the page: the mouse from now on
  script.Wait(40);
  script.Click(470, 418);  // キャンプ終了, by mouse
  script.Wait(60);
  script.Key(F12);  // the keys
  script.Wait(10);
  script.Key(Keypad0 + 9);  // the camp opens by its key
  script.Wait(40);
  script.Shot("camp-by-keys");
  script.Key(Keypad0 + 9);
  script.Wait(60);
  script.Key(F12);  // the mouse again
  script.Wait(10);
  const int battleFrame = script.Frame();
  script.Wait(100);  // the battle's main menu
  script.Click(Row(2), RowY);  // all orders
  script.Click(Row(1), RowY);  // attack
  script.Click(54, 700);       // the hero's portrait
  script.Shot("unit-menu");
  script.Click(Row(5), RowY);  // move
  script.Click(300, 450);      // a free cell
  script.Click(254, 700);      // the second member's portrait
  script.Click(Row(3), RowY);  // withdraw
  script.Click(Row(2), RowY);  // west
  script.Click(Row(1), RowY);  // act
  script.Shot("turns");
  PlayBattle(game, script, "settings-mouse",
             {"--battle-frame", std::to_string(battleFrame), "--no-encounters"});
}

// At dungeon 0's stairs the battle field's east and north edges are closed:
// their withdrawal rows refuse the keys, the west takes the companion off.
TEST_P(BattleRun, AWithdrawalInTheDungeonRefusesTheClosedEdges) {
  BattleScript keys;
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 2);  // the second member
  keys.Key(Keypad0 + 3);  // withdraw
  keys.Key(Keypad0 + 6);  // east: closed
  keys.Key(Keypad0 + 8);  // north: closed
  keys.Shot("closed-edges");
  keys.Key(Keypad0 + 4);  // west
  keys.Key(Keypad0 + 1);  // act
  PlayBattle(game, keys, "battle-dungeon", {}, {"0,dungeon,72", "300,301", "", true});
}

// Magic and items by keys: the knight of template 321 carries scrolls (fire,
// a drain, a heal, the ward, the teleport) and a potion. One order a round:
// the potion on the hero, the ward on the knight's own cell, the teleport of
// the knight two cells east, the drain from the only foe; after each "行動"
// the player asks for the menu again ("再指令"). The hero stands on guard.
TEST_P(BattleRun, ThePlayerOrdersMagicAndItemsByKeysAndWins) {
  constexpr int RoundFrames = 60;  // turns run before "再指令"
  BattleScript keys;
  auto act = [&keys] {
    keys.Key(Keypad0 + 1);  // act
    keys.Wait(RoundFrames);
    keys.Key(Keypad0 + 0);  // the menu again at the next turn
    keys.Wait(150);
  };
  auto knight = [&keys](int order) {
    keys.Key(Keypad0 + 3);  // one unit
    keys.Key(Keypad0 + 2);  // the knight
    keys.Key(Keypad0 + order);
  };
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 1);  // the hero
  keys.Key(Keypad0 + 2);  // defend
  knight(8);              // an item
  keys.Key(Keypad0 + 1);  // the potion
  keys.Key(Keypad0 + 0);  // use it
  keys.Shot("item-whom");
  keys.Key(Keypad0 + 1);  // on the hero
  act();
  knight(4);              // magic
  keys.Key(Keypad0 + 7);  // the ward (scroll 4)
  keys.Key(Keypad0 + 0);
  keys.Shot("ward-cell");
  keys.Key(Keypad0 + 0);  // its own cell
  act();
  knight(4);
  keys.Key(Keypad0 + 8);  // the teleport (scroll 5)
  keys.Key(Keypad0 + 0);
  keys.Key(Keypad0 + 2);  // the knight itself
  keys.Key(Keypad0 + 6);
  keys.Key(Keypad0 + 6);  // two cells east
  keys.Shot("teleport-cell");
  keys.Key(Keypad0 + 0);
  act();
  keys.Shot("teleported");
  knight(4);
  keys.Key(Keypad0 + 5);  // the drain (scroll 2): from the only foe, to the knight
  keys.Key(Keypad0 + 0);
  keys.Key(Keypad0 + 1);  // act
  PlayBattle(game, keys, "battle-magic", {},
             {"0,world,1", "321", "0,32,181,180,55,224", false});
}

// The meeting with a wandering character (record 12, its liking of everyone
// set first), played by keys through the whole program: the meeting's own
// outputs say how it ended, how big the party is and what the character now
// thinks of each member.
TEST_P(BattleRun, TheMeetingsCasesPlayedByKeys) {
  constexpr int Enter = 13;
  struct Step {
    int frame, vk;
  };
  struct Case {
    const char* name;
    const char* battle;
    std::vector<std::string> extra;
    std::vector<Step> steps;
    std::vector<const char*> expected;
    std::vector<std::pair<int, std::string>> commands = {};
    // A test dump at that frame and the party slots it must show.
    int dumpAt = 0;
    const char* slots = "";
    // A frame for a golden, and its name.
    int shotAt = 0;
    const char* shot = "";
  } const cases[] = {
      // Liking 200: it joins on its own (its line closed by Enter).
      {"joins", "meet,world,c12:200", {}, {{100, Enter}}, {"meeting result 1, members 2, liking 200 "}},
      // Liking 10: it dislikes the party, refuses to join; nobody can cast
      // an insight; the party leaves.
      {"dislike",
       "meet,world,c12:10",
       {},
       {{100, Keypad0 + 1}, {130, Enter}, {160, Keypad0 + 4}, {190, Enter}, {220, Keypad0 + 9}},
       {"meeting result 6, members 1, liking 10\n"}},
      // Liking 60: the fight lowers it by 50; the player acts and wins.
      {"fight",
       "meet,world,c12:60",
       {},
       {{100, Keypad0 + 3}, {200, Keypad0 + 1}},
       {"meeting result 3, members 1, liking 10\n", "battle test: outcome 0, "}},
      // Liking 150 and a full party: the greeting, then 加える opens the
      // dismissal screen, which is cancelled; the party leaves as it was.
      {"full party",
       "meet,world,c12:150",
       {"--party", "300,301,302,303"},
       {{100, Enter}, {130, Keypad0 + 1}, {200, Keypad0 + 9}, {260, Keypad0 + 9}},
       {"meeting result 6, members 5, liking 150 150 150 150 150\n"},
       {},
       240,
       "slots 0 31 30 29 28"},
      // The same, and the first companion (record 31) is sent away: his
      // answer stands over the field, the party is one short once he has
      // gone, and the met character joins in his place.
      {"dismissed",
       "meet,world,c12:150",
       {"--party", "300,301,302,303"},
       {{100, Enter}, {130, Keypad0 + 1}, {200, Keypad0 + 2}, {260, Keypad0 + 1}, {400, Enter}},
       {"meeting result 1, members 5, liking 150 150 150 150 0\n"},
       {},
       404,
       "slots 0 30 29 28 65535",
       290,
       "meet-dismissed"},
      // In a dungeon the first companion, a girl who likes the hero too much
      // to go, protests at being left in such a place and stays; the choice
      // starts again, is cancelled, and the party leaves the meeting whole.
      {"kept",
       "meet,dungeon,c12:150",
       {"--party", "328,301,302,303"},
       {{100, Enter}, {130, Keypad0 + 1}, {200, Keypad0 + 2}, {260, Keypad0 + 1}, {400, Enter}, {460, Keypad0 + 9},
        {560, Keypad0 + 9}},
       {"meeting result 6, members 5, liking 150 150 150 150 150\n"},
       {{110, "test liking 31 200"}},
       520,
       "slots 0 31 30 29 28",
       300,
       "meet-protest-dungeon"},
      // Liking 70: it refuses to join; the knight of template 321 reads the
      // insight and the charm scrolls he carries (both take hold, both rows
      // are struck), and now it joins.
      {"charmed",
       "meet,world,c12:70",
       {"--party", "321", "--carry", "156,77"},
       {{100, Keypad0 + 1}, {130, Enter}, {160, Keypad0 + 4}, {360, Enter}, {460, Keypad0 + 5}, {660, Enter},
        {880, Keypad0 + 1}, {940, Enter}},
       {"meeting result 1, members 3, "}},
  };
  for (const Case& c : cases) {
    InputScript s;
    for (const Step& step : c.steps) s.TapAt(step.frame, step.vk);
    for (const auto& [frame, command] : c.commands) s.At(frame, command);
    if (c.dumpAt > 0) s.At(c.dumpAt, game.DumpLine("meeting.txt"));
    if (c.shotAt > 0) s.ShotAt(c.shotAt, c.shot);
    // Both rows struck, just before the last choice.
    if (std::string(c.name) == "charmed") s.ShotAt(870, "meet-charmed");
    std::vector<std::string> args = {"--frames", "30000", "--new-game", kSampleNewGame, "--battle", c.battle};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const OrvRun r = game.Run(args, s);
    ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
    for (const char* line : c.expected) EXPECT_NE(r.output.find(line), std::string::npos) << c.name << "\n" << r.output;
    if (c.dumpAt > 0) {
      EXPECT_EQ(LineOf(game.Read("meeting.txt"), "slots "), c.slots) << c.name;
    }
    ExpectShotsMatchGoldens(r, Edition() + "-");
  }
}

// At battle message speed 0 every battle message, speech bubble and party
// line waits for the player. The player sets 待ち for the battle messages in
// the camp's settings, has both companions guard the hero (stance 防衛 on the
// formation page), steps onto a placed group and lets the turns run. A
// player who then reads, pressing Enter every few frames, sees the battle to
// its end: the party stands whole on the group's cell with the battle's
// experience. One who does not read is still in the battle.
TEST_P(BattleRun, AtMessageSpeedZeroAGuardedPartyReadsItsBattleToTheEnd) {
  constexpr int Enter = 13, West = 85;
  constexpr int Stance = 4, TheHero = 1;
  constexpr int Reads = 700;  // Enter presses, four frames apart
  for (const bool reads : {true, false}) {
    SCOPED_TRACE(reads ? "reads" : "does not read");
    InputScript s(120);
    s.At(100, "test recruit 300 5");
    s.At(102, "test recruit 301 5");
    s.Tap(Pad(9), 40);  // the camp
    s.Tap(Pad(7), 40);  // 設定
    s.Tap(Pad(2), 30);
    s.Tap(Pad(2), 30);  // 戦闘メッセージ速度
    for (int i = 0; i < 4; ++i) s.Tap(Pad(4), 30);  // down to 待ち
    s.Tap(Pad(9), 40);
    s.Tap(Pad(6), 40);  // 作戦 (隊形)
    s.Tap(Pad(1), 30);  // the formation
    for (const int member : {2, 3}) {
      s.Tap(Pad(member), 30);
      s.Tap(Pad(Stance), 30);
      s.Tap(Pad(TheHero), 30);
    }
    s.Line(game.DumpLine("tactics.txt"), 2);
    for (int i = 0; i < 3; ++i) s.Tap(Pad(9), 40);  // back to the field
    s.Line(game.DumpLine("before.txt"), 2);
    s.Line("test group 1", 5);  // a poison slime, west of the party
    s.Tap(West, 200);  // onto it: the battle opens
    // A party member's line may open the battle: read it.
    for (int i = 0; i < 12; ++i) s.Tap(Enter, 10);
    s.Wait(10);
    s.Tap(Pad(1), 6);  // 行動 on the main menu
    for (int i = 0; i < Reads; ++i) {
      if (reads) s.Tap(Enter, 4);
      else s.Wait(4);
    }
    s.Wait(100);
    s.Line(game.DumpLine("after.txt"));
    const OrvRun r =
        game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string tactics = game.Read("tactics.txt"), before = game.Read("before.txt"),
                      after = game.Read("after.txt");
    EXPECT_NE(LineOf(tactics, "order 1 chara 31 stance 4 protects 0 "), "") << tactics;
    EXPECT_NE(LineOf(tactics, "order 2 chara 30 stance 4 protects 0 "), "") << tactics;
    EXPECT_NE(LineOf(before, "animation 2, messages 2, battle messages 0,"), "") << before;
    EXPECT_NE(LineOf(before, "scene 6000, location 6000, world 8,55 "), "") << LineOf(before, "scene ");
    if (reads) {
      EXPECT_NE(LineOf(after, "scene 6000, location 6000, world 7,55 "), "") << LineOf(after, "scene ");
      EXPECT_EQ(LineOf(after, "slots "), "slots 0 31 30 65535 65535");
      EXPECT_EQ(LineOf(after, "member 0:").find(" exp 0/"), std::string::npos) << LineOf(after, "member 0:");
    } else {
      EXPECT_NE(LineOf(after, "scene 9000, "), "") << LineOf(after, "scene ");
    }
  }
}

// A walk by taps 0.45 s apart runs into a poison slime west of the party
// (letter-pad U, west); the taps go on through the battle's coming (about
// four seconds) and into the battle, there by the keypad's 4 and 6, as a
// player who has not looked up yet taps on. They give no order, though the
// walk never used those keys: the battle stands on its main menu, its
// 環境設定 (4) was never opened and the アニメーション速度 (changed there by
// 4 and 6) is as it was.
TEST_P(BattleRun, WalkingTapsThatRunIntoABattleGiveNoOrders) {
  InputScript s;
  s.At(110, game.DumpLine("before.txt"));
  s.At(115, "test group 1");  // a poison slime, west of the party
  int f = 120;
  for (int i = 0; i < 10; ++i, f += 27) s.TapAt(f, 'U');  // onto it, and on
  for (int i = 0; i < 3; ++i, f += 27) s.TapAt(f, Pad(4));
  for (int i = 0; i < 3; ++i, f += 27) s.TapAt(f, Pad(6));
  s.ShotAt(f + 40, "walk-into-battle");
  s.At(f + 50, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", std::to_string(f + 60), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), after = game.Read("after.txt");
  EXPECT_NE(LineOf(after, "scene 9000, "), "") << LineOf(after, "scene ");
  EXPECT_EQ(LineOf(after, "animation "), LineOf(before, "animation ")) << LineOf(after, "animation ");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// A lone いたずら妖精 (template 113) always withdraws. Put beside the party on
// the first dungeon's first floor (code 21,43,65,87,9 at difficulty 2) and
// stepped onto, it makes for the nearest open edge as soon as the turns
// run and leaves the field; the battle ends soon after 行動, and the line
// that tells it ("いたずら妖精は西へ逃げた。", standard edition
// "いたずら妖精は北へ逃げた。") stands in the caption bar before it does. The
// field is the party's: it stands on the fairy's cell, nobody was hurt, and a
// foe that ran brings no experience and no gold.
TEST_P(BattleRun, ALoneFairyRunsOffTheFieldAndTheBattleSaysSo) {
  constexpr int West = 85;
  struct Place {
    int x, y, lineShown;
  };
  const Place at = Deluxe() ? Place{11, 7, 486} : Place{18, 8, 472};
  InputScript s;
  s.At(100, "test warp dungeon 0 0 " + std::to_string(at.x) + " " + std::to_string(at.y));
  s.At(108, game.DumpLine("before.txt"));
  s.At(110, "test group 113");
  s.TapAt(125, West);     // onto it: the battle opens
  s.TapAt(400, Pad(1));   // 行動 on the main menu
  s.ShotAt(at.lineShown, "fairy-runs");
  s.At(700, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", "710", "--new-game", "21,43,65,87,9:2", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), after = game.Read("after.txt");
  const std::string from = "dungeon 0 floor 0 at " + std::to_string(at.x) + "," + std::to_string(at.y);
  const std::string onto = "dungeon 0 floor 0 at " + std::to_string(at.x - 1) + "," + std::to_string(at.y);
  EXPECT_NE(LineOf(before, "scene 7000, location 7000").find(from), std::string::npos) << LineOf(before, "scene ");
  EXPECT_NE(LineOf(after, "scene 7000, location 7000").find(onto), std::string::npos) << LineOf(after, "scene ");
  // The hero stands as he went in: whole, no experience, no gold.
  const std::string was = LineOf(before, "member 0:"), hero = LineOf(after, "member 0:");
  const std::size_t hp = was.find(" hp ");
  ASSERT_NE(hp, std::string::npos) << was;
  EXPECT_NE(hero.find(was.substr(hp, was.find(" mp ") - hp)), std::string::npos) << was << "\n" << hero;
  EXPECT_NE(hero.find(" exp 0/"), std::string::npos) << hero;
  EXPECT_NE(LineOf(after, "gold 0,"), "") << LineOf(after, "gold ");
  ExpectShotsMatchGoldens(r, Edition() + "-");
}

// The rats are the new hero's first foes: a lone 大鼠 (template 13) of level
// 1, as he meets them on the world map, put beside him on the first
// dungeon's first floor as the fairy above, stands and fights, and the battle
// won pays experience and gold (a level-1 rat pays 0-3 Ｇ by a draw; this
// game's draw pays 3). The party stands on the rat's cell.
TEST_P(BattleRun, ALoneRatStandsItsGroundAndPaysForItsDefeat) {
  constexpr int West = 85, Frames = 3000;
  const int x = Deluxe() ? 11 : 18, y = Deluxe() ? 7 : 8;
  InputScript s;
  s.At(100, "test warp dungeon 0 0 " + std::to_string(x) + " " + std::to_string(y));
  s.At(108, game.DumpLine("before.txt"));
  s.At(110, "test group 13 1");
  s.TapAt(125, West);    // onto it: the battle opens
  s.TapAt(400, Pad(1));  // 行動 on the main menu
  // The turns run and the battle's last lines pass by themselves.
  s.At(Frames + 10, game.DumpLine("after.txt"));
  const OrvRun r = game.Run(
      {"--frames", std::to_string(Frames + 20), "--new-game", "21,43,65,87,9:2", "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), after = game.Read("after.txt");
  const std::string onto = "dungeon 0 floor 0 at " + std::to_string(x - 1) + "," + std::to_string(y);
  EXPECT_NE(LineOf(after, "scene 7000, location 7000").find(onto), std::string::npos) << LineOf(after, "scene ");
  EXPECT_NE(LineOf(before, "member 0:").find(" exp 0/"), std::string::npos) << LineOf(before, "member 0:");
  EXPECT_EQ(LineOf(after, "member 0:").find(" exp 0/"), std::string::npos) << LineOf(after, "member 0:");
  EXPECT_NE(LineOf(before, "gold 0,"), "") << LineOf(before, "gold ");
  EXPECT_EQ(LineOf(after, "gold 0,"), "") << LineOf(after, "gold ");
}

// The sealed chest of the last dungeon's deepest floor (deluxe: 9,10;
// standard: 9,17) is guarded by the party's doubles. The new hero, alone,
// steps onto it from the cell beside it (deluxe: from the north; standard:
// from the west) with the battle's animation and messages at their fastest
// (the camp's settings) and lets the turns run: he and his double, each
// regaining what the other takes, never bring each other lower, and the
// battle is broken off. It ends as a withdrawal: the party stands back on the
// cell it came from, on the field, and the doubles' battle is not fought
// again at once; the hero gained nothing (no foe fell). The chest stays shut:
// stepping onto it again starts the doubles' battle again.
TEST_P(BattleRun, AGuardedChestsBattleBrokenOffLeavesThePartyBesideTheShutChest) {
  constexpr int Enter = 13, Settings = 7, Camp = 9, Down = 2, Right = 6;
  struct Approach {
    int fromX, fromY, chestX, chestY, step;  // step: the key that steps onto the chest
  };
  const Approach a = Deluxe() ? Approach{9, 9, 9, 10, 'K'} : Approach{8, 17, 9, 17, 'O'};
  InputScript s(120);
  s.Tap(Pad(Camp), 40);
  s.Tap(Pad(Settings), 40);
  for (int i = 0; i < 3; ++i) s.Tap(Pad(Right), 30);  // アニメーション速度: 最速
  for (int i = 0; i < 2; ++i) s.Tap(Pad(Down), 30);   // down to 戦闘メッセージ速度
  for (int i = 0; i < 3; ++i) s.Tap(Pad(Right), 30);  // 最速
  s.Tap(Pad(Camp), 40);
  s.Tap(Pad(Camp), 60);  // back to the field
  s.Line("test warp dungeon 13 2 " + std::to_string(a.fromX) + " " + std::to_string(a.fromY), 40);
  s.Line(game.DumpLine("before.txt"), 2);
  s.Tap(a.step, 60);  // onto the chest: its scene, then the battle
  for (int i = 0; i < 14; ++i) s.Tap(Enter, 60);
  s.Tap(Pad(1), 10);  // 行動 on the main menu
  s.At(50000, game.DumpLine("after.txt"));
  s.At(53000, game.DumpLine("later.txt"));
  s.TapAt(53010, a.step);  // onto the chest once more
  for (int f = 53070; f < 53900; f += 60) s.TapAt(f, Enter);
  s.At(54000, game.DumpLine("again.txt"));
  const OrvRun r = game.Run({"--frames", "54010", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string before = game.Read("before.txt"), after = game.Read("after.txt"), later = game.Read("later.txt"),
                    again = game.Read("again.txt");
  const std::string beside = "dungeon 13 floor 2 at " + std::to_string(a.fromX) + "," + std::to_string(a.fromY);
  const std::string chest = "dungeon 13 floor 2 at " + std::to_string(a.chestX) + "," + std::to_string(a.chestY);
  EXPECT_NE(LineOf(before, "scene 7000, location 7000").find(beside), std::string::npos) << LineOf(before, "scene ");
  for (const std::string* dump : {&after, &later})
    EXPECT_NE(LineOf(*dump, "scene 7000, location 7000").find(beside), std::string::npos) << LineOf(*dump, "scene ");
  // A long battle: its leader's turns passed on the clock.
  const auto clock = [](const std::string& dump) {
    const std::size_t at = dump.find(", clock ");
    return at == std::string::npos ? -1 : std::atoi(dump.c_str() + at + 8);
  };
  EXPECT_GT(clock(after), clock(before) + 1000) << clock(before) << " " << clock(after);
  EXPECT_NE(LineOf(after, "member 0:").find(" exp 0/"), std::string::npos) << LineOf(after, "member 0:");
  EXPECT_NE(LineOf(again, "scene 9000, location 7000").find(chest), std::string::npos) << LineOf(again, "scene ");
}

INSTANTIATE_TEST_SUITE_P(Editions, BattleRun, ::testing::Values("deluxe", "standard"));

}  // namespace
