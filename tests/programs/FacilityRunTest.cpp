// The town facilities in the whole program: a new game, a warp before a
// building's door, its main business; golden frames of each screen and state
// dumps after each building.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class FacilityRun : public SampleGameTest {
 protected:
  // Plays the script on a new game (1,2,3,4,5 at difficulty 1 unless named)
  // with no encounters until `frames`; compares the shots with the goldens
  // "<edition>-facility-<name>".
  void Play(const InputScript& s, int frames, const char* newGame = kSampleNewGame) {
    const OrvRun r = game.Run({"--frames", std::to_string(frames), "--new-game", newGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectShotsMatchGoldens(r, Edition() + "-facility-");
  }
};

constexpr int kKeyEnter = 13, kKeyNorth = '8', kKeyEast = 'O';
constexpr int kTownMusic = 8;

// After a facility has closed (`sounds`: what "test sounds" wrote), the
// town's music plays on the music key and the facility's music plays on
// neither as music nor as an effect.
void ExpectOnlyTheTownsMusic(const std::string& sounds, bool deluxe) {
  EXPECT_EQ(MusicPlayingAsEffects(sounds, MusicPieceCount(deluxe)), std::vector<int>{}) << sounds;
  EXPECT_EQ(MusicOnKey(sounds, 0), kTownMusic) << sounds;
}

// At `frame` the party is warped onto `place` ("town T X Y"); 30 frames on
// it steps north, through the door above or onto what lies there.
void WarpAndStepNorth(InputScript& s, int frame, const std::string& place) {
  s.At(frame, "test warp " + place);
  s.TapAt(frame + 30, kKeyNorth);
}

// The standard castle town of the sample scenario hides a chest beside the
// cell below the temple's door: the first step there finds it, and the
// finding's line waits for a key. Over the first `kChestLead` frames the
// party finds it once, so that a later walk to the temple goes straight
// through the door.
constexpr int kChestLead = 300;
void FindTheChestBesideTheTemple(InputScript& s) {
  s.At(30, "test warp town 0 4 20");
  s.TapAt(40, kKeyNorth);
  s.TapAt(240, kKeyEnter);
}

// A shop's buying, its menu up by frame 300: "1" opens the list (shot as
// `list`), the first row is chosen and bought (the question who holds it
// shot as `who` when named), the party holds it, the line is closed and the
// list left for the menu at 800.
void BuyTheFirstRow(InputScript& s, const char* list, const char* who = nullptr) {
  s.TapAt(300, '1');  // buy
  s.ShotAt(390, list);
  s.TapAt(400, '1');  // the first row
  s.TapAt(500, '0');  // buy it
  if (who != nullptr) s.ShotAt(590, who);
  s.TapAt(600, '0');  // the party holds it
  s.TapAt(700, kKeyEnter);
  s.TapAt(800, '9');  // back
}

// Scenario 1,2,3,4,5 at difficulty 1: the castle town (town 0) has the temple
// door at (5, 28) (deluxe) or (4, 19) (standard) and the inn with the
// fortune teller at (5, 10) (deluxe) or (6, 10) (standard); the party is
// warped onto the cell below a door and steps north into it.
TEST_P(FacilityRun, TempleTalkAndInformationThenAFortune) {
  const bool deluxe = Deluxe();
  const std::string templeCell = deluxe ? "5 29" : "4 20";
  const std::string templeAt = deluxe ? "town 0 at 5,29" : "town 0 at 4,20";
  const std::string innCell = deluxe ? "5 11" : "6 11";
  const std::string innAt = deluxe ? "town 0 at 5,11" : "town 0 at 6,11";
  InputScript s;
  const int lead = deluxe ? 0 : kChestLead;
  if (!deluxe) FindTheChestBesideTheTemple(s);
  WarpAndStepNorth(s, lead + 100, "town 0 " + templeCell);
  s.ShotAt(lead + 145, "temple-door");  // the door opens over the field first
  s.ShotAt(lead + 250, "temple-menu");
  s.TapAt(lead + 260, '1');
  s.ShotAt(lead + 290, "temple-welcome");
  s.TapAt(lead + 300, kKeyEnter);
  if (deluxe) {
    s.TapAt(lead + 340, '2');
    s.ShotAt(lead + 370, "temple-guidance");
    for (int f : {380, 410, 440, 470}) s.TapAt(lead + f, kKeyEnter);
  }
  s.TapAt(lead + 520, '9');
  s.At(lead + 580, game.DumpLine("after-temple.txt"));
  s.At(lead + 580, game.SoundsLine("after-temple-sounds.txt"));
  WarpAndStepNorth(s, lead + 600, "town 0 " + innCell);
  s.TapAt(lead + 760, '4');
  s.ShotAt(lead + 790, "fortune-offer");
  s.TapAt(lead + 800, '1');
  s.ShotAt(lead + 830, "fortune");
  s.TapAt(lead + 840, kKeyEnter);
  s.TapAt(lead + 880, kKeyEnter);
  s.TapAt(lead + 920, '9');
  s.At(lead + 1000, game.DumpLine("after-inn.txt"));
  s.At(lead + 1000, game.SoundsLine("after-inn-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, lead + 1020));

  const std::string temple = game.Read("after-temple.txt");
  EXPECT_NE(LineOf(temple, "scene 8000, location 8000").find(templeAt), std::string::npos) << temple;
  ExpectOnlyTheTownsMusic(game.Read("after-temple-sounds.txt"), deluxe);
  if (deluxe) {
    EXPECT_EQ(LineOf(temple, "temple words:").rfind("temple words: mission 1 (first visit 1)", 0), 0u) << temple;
  }
  const std::string inn = game.Read("after-inn.txt");
  EXPECT_NE(LineOf(inn, "scene 8000, location 8000").find(innAt), std::string::npos) << inn;
  EXPECT_EQ(LineOf(inn, "gold 0,").rfind("gold 0,", 0), 0u) << inn;  // the fortune was free
  ExpectOnlyTheTownsMusic(game.Read("after-inn-sounds.txt"), deluxe);
}

// The magic house of the castle town (door at (6, 19), standard (15, 28)):
// with 1,000 Ｇ given, the first spell of the list is bought for the party's
// belongings; the stock is made up again and the party leaves the house.
TEST_P(FacilityRun, ASpellBoughtAtTheMagicHouse) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(50, "test gold 1000");
  WarpAndStepNorth(s, 100, std::string("town 0 ") + (deluxe ? "6 20" : "15 29"));
  BuyTheFirstRow(s, "magic-house-list");
  s.TapAt(900, '9');  // leave
  s.At(1000, game.DumpLine("after.txt"));
  s.At(1000, game.SoundsLine("after-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1020));
  const std::string after = game.Read("after.txt");
  EXPECT_NE(LineOf(after, "scene ").find(deluxe ? "town 0 at 6,20" : "town 0 at 15,29"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 970,", 0), 0u) << after;
  EXPECT_NE(LineOf(after, "  bag (1):").find("\"治癒\""), std::string::npos) << after;
  EXPECT_NE(LineOf(after, "  stock 2 (").find("\"治癒\""), std::string::npos) << after;  // made up again
  ExpectOnlyTheTownsMusic(game.Read("after-sounds.txt"), deluxe);
}

// The inn of town 1 (door at (7, 19), standard (6, 28)): a night's rest for
// 10 Ｇ moves the clock on by 320, then the storage and the letter desk
// are looked into and left.
TEST_P(FacilityRun, ARestAtTheInnThenItsCounters) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(50, "test gold 100");
  WarpAndStepNorth(s, 100, std::string("town 1 ") + (deluxe ? "7 20" : "6 29"));
  s.ShotAt(250, "inn-menu");
  s.TapAt(260, '1');  // stay
  s.ShotAt(300, "inn-stay");
  s.TapAt(310, '1');  // yes
  s.At(700, game.DumpLine("after-rest.txt"));
  s.TapAt(710, '2');  // storage
  s.ShotAt(800, "inn-storage");
  s.TapAt(810, '9');
  s.TapAt(900, '3');  // letter desk
  s.ShotAt(990, "inn-letters");
  s.TapAt(1000, '1');  // receive: nothing waits
  s.TapAt(1100, kKeyEnter);
  s.TapAt(1150, '2');  // send: nobody a letter could reach yet
  s.ShotAt(1190, "inn-send");
  s.TapAt(1200, '9');  // 取消
  s.TapAt(1250, '9');
  s.TapAt(1300, '9');  // leave
  s.At(1400, game.DumpLine("after-inn.txt"));
  s.At(1400, game.SoundsLine("after-inn-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1420));
  const std::string rest = game.Read("after-rest.txt");
  EXPECT_EQ(LineOf(rest, "gold ").rfind("gold 90,", 0), 0u) << rest;
  EXPECT_NE(rest.find(", clock 320, part of day 1\n"), std::string::npos) << rest;
  const std::string after = game.Read("after-inn.txt");
  EXPECT_NE(LineOf(after, "scene ").find(deluxe ? "town 1 at 7,20" : "town 1 at 6,29"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 90,", 0), 0u) << after;
  ExpectOnlyTheTownsMusic(game.Read("after-inn-sounds.txt"), deluxe);
}

// The general store of town 1 (door at (5, 10), standard (16, 19)): the first
// goods bought into the belongings, then sold back for half the price.
TEST_P(FacilityRun, BuyAndSellAtTheGeneralStore) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(50, "test gold 1000");
  WarpAndStepNorth(s, 100, std::string("town 1 ") + (deluxe ? "5 11" : "16 20"));
  BuyTheFirstRow(s, "store-goods", "store-who");
  s.At(880, game.DumpLine("after-buy.txt"));
  s.TapAt(900, '3');  // sell
  s.ShotAt(990, "store-sell");
  s.TapAt(1000, '1');
  s.TapAt(1100, '0');  // sell it
  s.TapAt(1200, '9');
  s.TapAt(1300, '9');  // leave
  s.At(1400, game.DumpLine("after-sell.txt"));
  s.At(1400, game.SoundsLine("after-sell-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1420));
  // The first normal goods: deluxe a long sword for 60 Ｇ, standard a battle
  // axe for 50 Ｇ; normal goods are made up again in the stock.
  const std::string item = deluxe ? "\"見習いの長剣\"" : "\"見習いの戦斧\"";
  const std::string bought = game.Read("after-buy.txt");
  EXPECT_EQ(LineOf(bought, "gold ").rfind(deluxe ? "gold 940," : "gold 950,", 0), 0u) << bought;
  EXPECT_NE(LineOf(bought, "  bag (1):").find(item), std::string::npos) << bought;
  const std::size_t town1 = bought.find("\ntown 1 spot");
  ASSERT_NE(town1, std::string::npos) << bought;
  EXPECT_NE(LineOf(bought.substr(town1), "  stock (").find(item), std::string::npos) << bought;
  const std::string sold = game.Read("after-sell.txt");
  EXPECT_EQ(LineOf(sold, "gold ").rfind(deluxe ? "gold 970," : "gold 975,", 0), 0u) << sold;
  EXPECT_EQ(LineOf(sold, "  bag ("), "") << sold;
  ExpectOnlyTheTownsMusic(game.Read("after-sell-sounds.txt"), deluxe);
}

// Town 1's general store after dark (part of day 3): nobody answers the
// knock, over the field, which stays on screen; the party stays before the
// door.
TEST_P(FacilityRun, NobodyAnswersAtTheClosedStore) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(60, "test time 650");
  WarpAndStepNorth(s, 100, std::string("town 1 ") + (deluxe ? "5 11" : "16 20"));
  s.ShotAt(200, "store-closed");
  s.TapAt(220, kKeyEnter);
  s.At(300, game.DumpLine("after-knock.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 320));
  const std::string after = game.Read("after-knock.txt");
  EXPECT_NE(LineOf(after, "scene ").find(deluxe ? "town 1 at 5,11" : "town 1 at 16,20"), std::string::npos) << after;
}

// The first goods of the general store (deluxe a hand axe, standard a magic
// sword) bought into the belongings and put on from the camp's belongings:
// a hand weapon asks which hand (the hero's two weapon slots shown beside
// the question).
TEST_P(FacilityRun, AGoodsPieceBoughtIsPutOnFromTheBelongings) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(50, "test gold 1000");
  WarpAndStepNorth(s, 100, std::string("town 1 ") + (deluxe ? "5 11" : "16 20"));
  BuyTheFirstRow(s, "store-goods");
  s.TapAt(900, '9');  // leave the store
  s.TapAt(1100, '9');  // the camp
  s.TapAt(1150, '3');  // 所持品
  s.TapAt(1200, '1');  // 武装
  s.TapAt(1250, '1');  // the piece
  s.TapAt(1300, '0');  // 決定
  s.TapAt(1350, '1');  // 装備する
  s.TapAt(1400, '1');  // the hero
  if (deluxe) s.ShotAt(1440, "belongings-where");
  s.TapAt(1450, '1');  // 武器１
  s.At(1500, game.DumpLine("after-equip.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1520));
  const std::string after = game.Read("after-equip.txt");
  EXPECT_EQ(LineOf(after, "gold ").rfind(deluxe ? "gold 940," : "gold 950,", 0), 0u) << after;
  EXPECT_EQ(LineOf(after, "  bag ("), "") << after;  // worn now
}

// The castle town's tavern (door at (12, 28), standard (14, 19)) at night: a rumour, a willing
// guest recruited, one serving that leaves the newcomer drunk and its bill
// paid on leaving; then the magic house wakes the drunk member for 3 Ｇ.
TEST_P(FacilityRun, ARecruitAtTheTavernAndAWakingAtTheMagicHouse) {
  const bool deluxe = Deluxe();
  InputScript s;
  s.At(50, "test gold 1000");
  s.At(60, "test time 400");  // part of day 2: the tavern is open
  WarpAndStepNorth(s, 100, std::string("town 0 ") + (deluxe ? "12 29" : "14 20"));
  s.TapAt(260, '3');  // information
  s.ShotAt(350, "tavern-rumour");
  s.TapAt(400, kKeyEnter);
  s.TapAt(500, '2');  // recruiting: the hero calls
  s.TapAt(600, kKeyEnter);
  s.ShotAt(700, "tavern-recruit");
  s.TapAt(710, '1');  // yes
  s.At(990, game.DumpLine("after-recruit.txt"));
  // One serving of the first drink leaves the newcomer drunk.
  const int t = 1000;
  s.TapAt(t, '1');  // drinks
  s.TapAt(t + 100, '1');  // the first drink
  s.TapAt(t + 200, kKeyEnter);  // the cheer
  s.TapAt(t + 300, kKeyEnter);  // the room's mood
  s.At(t + 590, game.DumpLine("after-drink.txt"));
  s.TapAt(t + 600, '9');  // leave
  s.TapAt(t + 700, kKeyEnter);  // the bill
  s.At(t + 800, game.DumpLine("after-tavern.txt"));
  s.At(t + 800, game.SoundsLine("after-tavern-sounds.txt"));
  WarpAndStepNorth(s, t + 850, std::string("town 0 ") + (deluxe ? "6 20" : "15 29"));
  s.TapAt(t + 1050, '3');  // waking
  s.TapAt(t + 1150, '2');  // the second member
  s.ShotAt(t + 1200, "magic-house-verdict");
  s.TapAt(t + 1250, kKeyEnter);
  s.TapAt(t + 1350, '9');
  s.At(t + 1450, game.DumpLine("after-magic-house.txt"));
  s.At(t + 1450, game.SoundsLine("after-magic-house-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, t + 1470));
  // Deluxe recruits character 17, standard character 14; the bill is 10 Ｇ a
  // serving and each serving takes 80 time units.
  const std::string newcomer = deluxe ? "member 1: 17 " : "member 1: 14 ";
  const std::string recruit = game.Read("after-recruit.txt");
  EXPECT_EQ(LineOf(recruit, "gold ").rfind("gold 1000, members 2,", 0), 0u) << recruit;
  EXPECT_EQ(LineOf(recruit, "member 1:").rfind(newcomer, 0), 0u) << recruit;
  const std::string drink = game.Read("after-drink.txt");
  EXPECT_NE(LineOf(drink, "member 1:").find(" status 8 "), std::string::npos) << drink;  // drunk
  const std::string tavern = game.Read("after-tavern.txt");
  EXPECT_EQ(LineOf(tavern, "gold ").rfind("gold 990,", 0), 0u) << tavern;
  EXPECT_NE(tavern.find(", clock 480, part of day 2\n"), std::string::npos) << tavern;
  ExpectOnlyTheTownsMusic(game.Read("after-tavern-sounds.txt"), deluxe);
  const std::string magic = game.Read("after-magic-house.txt");
  EXPECT_NE(LineOf(magic, "scene ").find(deluxe ? "town 0 at 6,20" : "town 0 at 15,29"), std::string::npos) << magic;
  EXPECT_EQ(LineOf(magic, "gold ").rfind("gold 987,", 0), 0u) << magic;
  EXPECT_NE(LineOf(magic, "member 1:").find(" status 0 "), std::string::npos) << magic;
  ExpectOnlyTheTownsMusic(game.Read("after-magic-house-sounds.txt"), deluxe);
}

// The first audience through the castle's hall door (at (15, 5)) in scenario
// 1,1,1,1,1, where the king is at home: the ruler speaks, scenario flag 0 is
// set and the kingdom's sword, shield and armour and 100 Ｇ are given once
// (in captions, the ruler's picture gone with his speech); the party stands
// below the castle gate afterwards.
TEST_P(FacilityRun, TheFirstAudienceInTheHall) {
  InputScript s;
  WarpAndStepNorth(s, 100, "town 0 15 6");
  s.TapAt(300, '1');  // talk
  s.ShotAt(350, "hall-audience");
  s.ShotAt(550, "hall-gift");
  for (int f = 400; f <= 900; f += 100) s.TapAt(f, kKeyEnter);  // the speech and the rewards
  s.At(1000, game.DumpLine("after-hall.txt"));
  s.At(1000, game.SoundsLine("after-hall-sounds.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, 1020, "1,1,1,1,1:1"));
  const std::string after = game.Read("after-hall.txt");
  EXPECT_NE(LineOf(after, "scene ").find("town 0 at 15,10"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "story flags set").rfind("story flags set 0 ", 0), 0u) << after;
  ExpectOnlyTheTownsMusic(game.Read("after-hall-sounds.txt"), Deluxe());
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 100,", 0), 0u) << after;
  const std::string bag = LineOf(after, "  bag (3):");
  for (const char* row : {" #452 ", " #453 ", " #454 "}) EXPECT_NE(bag.find(row), std::string::npos) << after;
}

// Town 7's hidden chest (deluxe at (16, 5), standard (14, 21)) holds sealed
// scrolls: found from two cells below (standard: two cells west, the cell
// below being wall) and taken; then the castle town's priest, talked to,
// unseals every sealed scroll among the belongings.
TEST_P(FacilityRun, SealedScrollsFromAChestUnsealedAtTheTemple) {
  const bool deluxe = Deluxe();
  const int towardChest = deluxe ? kKeyNorth : kKeyEast;
  InputScript s;
  const int lead = deluxe ? 0 : kChestLead;
  if (!deluxe) FindTheChestBesideTheTemple(s);
  s.At(lead + 100, std::string("test warp town 7 ") + (deluxe ? "16 7" : "12 21"));
  s.TapAt(lead + 130, towardChest);  // the chest is found
  s.TapAt(lead + 300, kKeyEnter);
  s.TapAt(lead + 400, towardChest);  // onto it: everything is taken
  for (int f = 550; f <= 850; f += 100) s.TapAt(lead + f, kKeyEnter);
  s.At(lead + 950, game.DumpLine("after-chest.txt"));
  WarpAndStepNorth(s, lead + 1000, std::string("town 0 ") + (deluxe ? "5 29" : "4 20"));
  s.TapAt(lead + 1200, '1');  // talk
  s.ShotAt(lead + 1290, "temple-unsealed");
  for (int f = 1300; f <= 1500; f += 100) s.TapAt(lead + f, kKeyEnter);
  s.TapAt(lead + 1600, '9');
  s.At(lead + 1700, game.DumpLine("after-temple.txt"));
  ASSERT_NO_FATAL_FAILURE(Play(s, lead + 1720));
  const std::string chest = game.Read("after-chest.txt");
  const std::string temple = game.Read("after-temple.txt");
  // The four scrolls of the chest, sealed (state 17), then unsealed (16).
  const std::string sealed = LineOf(chest, "  bag (4):");
  EXPECT_NE(sealed.find(" s17 "), std::string::npos) << chest;
  EXPECT_EQ(sealed.find(" s16 "), std::string::npos) << chest;
  EXPECT_NE(LineOf(temple, "scene ").find(deluxe ? "town 0 at 5,29" : "town 0 at 4,20"), std::string::npos) << temple;
  const std::string unsealed = LineOf(temple, "  bag (4):");
  EXPECT_NE(unsealed.find(" s16 "), std::string::npos) << temple;
  EXPECT_EQ(unsealed.find(" s17 "), std::string::npos) << temple;
}

INSTANTIATE_TEST_SUITE_P(Editions, FacilityRun, ::testing::Values("deluxe", "standard"));

}  // namespace
