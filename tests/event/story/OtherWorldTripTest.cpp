// The summoning's gift and the trip to the second world on a made scenario
// with a real save folder: the sage's meeting, the departure with its
// checkpoint, the goal and the return after a wipe-out with and without the
// checkpoint.

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/story/OtherWorldTrip.h"
#include "event/story/SageQuests.h"
#include "event/story/StoryTestKit.h"
#include "event/story/TripScenes.h"
#include "event/story/StoryEvents.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "support/CurrentWorld.h"
#include "town/temple/SealedRoutes.h"
#include "world/gen/town/TownMaps.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

// Runs the trip's scenes as tasks fed with queued keys, then checks what they leave in the trip
// block, the scene words, the party and the slot files. The fixture saves a made scenario in slot
// 2 first, so that a departure has a game to put its checkpoint beside, and Depart takes a test to
// the state where the trip is under way. A wipe-out has two halves, marking the return and
// carrying it out, and ends in the reloaded checkpoint or, when that is missing or damaged, in the
// running game. All tests but the first two are built for the deluxe edition alone.
constexpr int kTripSaveSlot = 2;
constexpr int kTripMember = 7;

// Alternating a digit and Enter: the digit answers a menu, Enter goes on.
std::deque<int> Answer(int digit, int count = 400) {
  std::deque<int> keys;
  // The digit comes first: i = 0 queues the digit, i = 1 Enter, so the default 400 keys are 200
  // pairs.
  for (int i = 0; i < count; ++i) keys.push_back(i % 2 ? storytest::Enter : digit);
  return keys;
}

class TripTest : public SaveFixture {
 protected:
  // The game is saved before the party is replaced, so slot 2 holds the party MakeScenario gave
  // while memory holds the hero and member 7. Tests that come back through a file rely on the
  // checkpoint the departure writes, not on this save.
  void SetUp() override {
    SaveFixture::SetUp();
    MakeScenario(kTripSaveSlot, 1);
    ASSERT_EQ(SaveGame(kTripSaveSlot, 1), 1);
    ASSERT_EQ(WriteSystemFile(), 1);
    ResetTaskScheduler();
    // Emptying the slots first leaves exactly the hero in slot 0 and member 7 in slot 1; the
    // departure party is later compared in that order, with slot 2 empty.
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
    PartyAdd(0, 0);
    PartyAdd(1, kTripMember);
    if (CharaRecord* c = GetCharaRecord(kTripMember)) c->state = c->subState = CharaPresent;
  }
  // Tasks die before the state they work on is reset. The first world is made current again
  // because a test may end in the second, and both the world and the trip block are globals that
  // outlive the test.
  void TearDown() override {
    KillAllTasks();
    SetCurrentWorld(0);
    g_OtherWorldBlock = {};
    SaveFixture::TearDown();
  }
  static OtherWorldBlock& B() { return g_OtherWorldBlock; }
  // The party in the return town on the sage's cell.
  static void AtSage() {
    SetCurrentWorld(0);
    PlaceAtReturnCell();
  }
  static bool Run(void (*body)(), std::deque<int> keys = {}) {
    return storytest::RunInTask(body, std::move(keys));
  }
  // Sets the state by hand, so it works again after a failed trip as well as in a new game, and
  // answers the sage with yes. A failed ASSERT here leaves only this helper, not the test that
  // called it.
  static void Depart() {
    B().tripState = TripToldOfSage;
    AtSage();
    ASSERT_TRUE(Run(MeetSage, Answer(storytest::Key1)));
    ASSERT_EQ(B().tripState, TripUnderWay);
  }
  static int Hp(int id) { return GetCharaUnit(id)->working[ValHp]; }
  // A wipe-out on the trip: the hook only marks the return due (the battle
  // or the camp that called it still runs); the field then carries it out.
  static int WipeOutAndReturn() {
    const int marked = ReturnFromOtherWorld();
    // The state must still be under way after the hook: the due mark alone carries the request
    // over to CarryOutTripReturn, which changes the state and clears the mark.
    EXPECT_EQ(B().tripState, TripUnderWay);
    EXPECT_EQ(TripReturnDue(), 1);
    int result = 0;
    EXPECT_TRUE(storytest::RunInTask([&] { result = CarryOutTripReturn(); }));
    EXPECT_EQ(TripReturnDue(), 0);
    // Gives 1 only when both halves report success, so a test that checks the result covers the
    // marking and the return.
    return marked && result ? 1 : 0;
  }
};

TEST_F(TripTest, NewGameMakesTheSageAndAFittingReturnCell) {
  // The standard edition has neither summoning nor trip, so both queries must read 0 and the trip
  // block is not looked at.
  if (!IsDeluxe) {
    EXPECT_EQ(SummoningPending(), 0);
    EXPECT_EQ(TripState(), 0);
    return;
  }
  EXPECT_EQ(SummoningPending(), 1);
  EXPECT_EQ(B().tripState, TripNotYet);
  EXPECT_EQ(UnitTemplateNumber(B().sage), SageTemplate);
  const int town = B().returnTown;
  // Checked with ASSERT because the number indexes the scenario's towns just below.
  ASSERT_GE(town, 0);
  ASSERT_LT(town, ReturnTownCount);
  const int x = B().returnX, y = B().returnY;
  const TownRecord& t = g_ScenarioHeader.towns[static_cast<std::size_t>(town)];
  const bool fits = TownTileAt(town, x, y) == TownCellWalk && TownTileAt(town, x + 1, y) == TownCellWalk &&
                    TownTileAt(town, x - 1, y) == TownCellWalk && TownTileAt(town, x, y + 1) == TownCellWalk &&
                    TownTileAt(town, x, y - 1) == TownCellWalk;
  // The return cell is the centre of a cross of five walkable cells. The town's entry is accepted
  // without that test, as the cell a town falls back on.
  EXPECT_TRUE(fits || (x == t.entranceX && y == t.entranceY)) << x << "," << y;
  for (int s = 0; s < TripPartySize; ++s) EXPECT_EQ(B().departureParty[s], TripSlotEmpty);
}

TEST_F(TripTest, TheStandardEditionHasNoSummoningNorTrip) {
  if (IsDeluxe) GTEST_SKIP() << "the deluxe edition has both";
  // Called outside a task on purpose: here the prologue has to return without waiting for a key,
  // yet still count as shown.
  RunSummoning();
  EXPECT_EQ(SummoningPrologueShown(), 1);
  EXPECT_EQ(OtherWorldTripState(), 0);
  EXPECT_EQ(ReturnFromOtherWorld(), 0);
  int x = 0, y = 0;
  const UnitRecord* figure = nullptr;
  EXPECT_EQ(OtherWorldReturnDue(&x, &y, &figure), 0);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(TripTest, GiftsSetTheGrowthFactorsAndTheDeclineChangesNothing) {
  UnitRecord* hero = GetCharaUnit(0);
  // Level 6 gives the gift something to disturb: the growth factors change, but the level must
  // still read 6 after each option.
  SetUnitLevel(1, hero, 6, 1);
  for (int option : {1, 2, 3, 4, 9}) {
    SCOPED_TRACE(option);
    // Copied anew in each round, since a gift overwrites the factors: the decline, option 9, is
    // compared with what option 4 left behind.
    std::uint8_t before[GrowthFactorCount];
    std::memcpy(before, hero->templ + tpl::Growth, sizeof before);
    EXPECT_EQ(GiveSummoningGift(option), option != 9 ? 1 : 0);
    EXPECT_EQ(UnitLevel(*hero), 6);
    const std::uint8_t* preset = SummoningPreset(option);
    for (int i = 0; i < GrowthFactorCount; ++i) {
      const int g = hero->templ[tpl::Growth + i];
      if (preset == nullptr) {
        EXPECT_EQ(g, before[i]) << i;
        continue;
      }
      // Factor 0 gets 4 on top of its preset, and any factor may land one higher. A preset of 5
      // thus allows 9 or 10 in the first place and 5 or 6 in the others.
      const int base = preset[i] + (i == 0 ? 4 : 0);
      EXPECT_TRUE(g == base || g == base + 1) << i << ": " << g;
    }
  }
}

TEST_F(TripTest, ThePrologueRunsOnceAndItsChoiceSticks) {
  UnitRecord* hero = GetCharaUnit(0);
  std::uint8_t before[GrowthFactorCount];
  std::memcpy(before, hero->templ + tpl::Growth, sizeof before);
  // Declining shows the decline and leaves the hero as he was.
  ASSERT_TRUE(Run(RunSummoning, Answer('9')));
  EXPECT_EQ(SummoningPending(), 0);
  EXPECT_EQ(std::memcmp(before, hero->templ + tpl::Growth, sizeof before), 0);
  // Once run it never comes back.
  ASSERT_TRUE(Run(RunSummoning, Answer('3')));
  EXPECT_EQ(std::memcmp(before, hero->templ + tpl::Growth, sizeof before), 0);
  // A new prologue with the third gift.
  g_GameHeader.summonPrologueShown = 0;
  // Only the shown word was cleared, and that alone lets the prologue run again.
  ASSERT_TRUE(Run(RunSummoning, Answer('3')));
  EXPECT_EQ(SummoningPending(), 0);
  // At least 7 and not exactly 7, because a gift may put a factor one above its preset.
  EXPECT_GE(hero->templ[tpl::Growth + 2], 7);  // intelligence of the third preset
}

TEST_F(TripTest, TheSageStandsInTheReturnTownWhileTheTripIsOpen) {
  AtSage();
  // Indexed by the trip state: 1 to 4 show the sage, 0 and 5 do not. The party is placed once
  // before the loop, so the state is the one thing that changes between rounds.
  const int shown[] = {0, 1, 1, 1, 1, 0};
  for (int state = 0; state <= 5; ++state) {
    B().tripState = state;
    EXPECT_EQ(SageIsHere(), shown[state]) << state;
    EXPECT_EQ(PartyAtSage(), shown[state]) << state;
    int x = -1, y = -1;
    const UnitRecord* figure = nullptr;
    EXPECT_EQ(OtherWorldReturnDue(&x, &y, &figure), shown[state]) << state;
  }
  B().tripState = TripToldOfSage;
  // One cell to the side: SageIsHere asks only about the town and stays 1, while PartyAtSage asks
  // about the cell and drops to 0.
  g_SceneBlock.townX += 1;
  EXPECT_EQ(SageIsHere(), 1);
  EXPECT_EQ(PartyAtSage(), 0);
  // The modulo keeps the number within the return towns when the sage's own is the last of them.
  g_SceneBlock.worldPlaceIndex = (B().returnTown + 1) % ReturnTownCount;
  EXPECT_EQ(SageIsHere(), 0);
  // Impossible saved states count as no trip; a cell outside the town is its entry.
  AtSage();
  B().tripState = 9;
  EXPECT_EQ(TripState(), 0);
  EXPECT_EQ(SageIsHere(), 0);
  B().tripState = TripToldOfSage;
  const std::int32_t town = B().returnTown;
  B().returnTown = 6;
  EXPECT_EQ(TripState(), 0);
  // The town is put back before the cell is spoiled, so that the fallback below has a valid trip
  // and a single wrong value to deal with.
  B().returnTown = town;
  B().returnX = 5000;
  int x = 0, y = 0;
  // ReturnPlace takes null for the results a caller does not want, here the town and the figure.
  ASSERT_EQ(ReturnPlace(nullptr, &x, &y, nullptr), 1);
  EXPECT_EQ(x, g_ScenarioHeader.towns[static_cast<std::size_t>(town)].entranceX);
  EXPECT_EQ(y, g_ScenarioHeader.towns[static_cast<std::size_t>(town)].entranceY);
}

TEST_F(TripTest, RefusingKeepsTheOfferAndYesLeavesWithACheckpoint) {
  B().tripState = TripToldOfSage;
  AtSage();
  // A refusal moves the state from told to offered and leaves the world and the location alone.
  ASSERT_TRUE(Run(MeetSage, Answer(storytest::Key2)));
  EXPECT_EQ(B().tripState, TripOffered);
  EXPECT_EQ(WorkingWorldIndex(), 0);
  EXPECT_EQ(LocationKind, LocationTown);
  ASSERT_TRUE(Run(MeetSage, Answer(storytest::Key2)));
  EXPECT_EQ(B().tripState, TripOffered);  // the short question, the same state
  // Two refusals must not have written a checkpoint; it appears only with the yes below.
  EXPECT_EQ(SlotExists(kTripSaveSlot + CheckpointSlotOffset), 0);

  // Read before the departure, which leaves the town; the trip block has to remember this value
  // for the way back.
  const int facing = g_SceneBlock.townFacing;
  ASSERT_TRUE(Run(MeetSage, Answer(storytest::Key1)));
  EXPECT_EQ(B().tripState, TripUnderWay);
  EXPECT_EQ(WorkingWorldIndex(), 1);
  EXPECT_EQ(LocationKind, LocationWorldMap);
  EXPECT_EQ(CurrentScene, LocationWorldMap);  // not the town the scene began in
  EXPECT_EQ(g_SceneBlock.worldX, B().arrivalX);
  EXPECT_EQ(g_SceneBlock.worldY, B().arrivalY);
  EXPECT_EQ(B().returnFacing, facing);
  EXPECT_EQ(B().departureParty[0], 0);
  // The departure party holds character numbers in slot order, which is what a return without a
  // checkpoint rebuilds the party from.
  EXPECT_EQ(B().departureParty[1], kTripMember);
  EXPECT_EQ(B().departureParty[2], TripSlotEmpty);
  EXPECT_EQ(SlotExists(kTripSaveSlot + CheckpointSlotOffset), 1);
  EXPECT_EQ(SageIsHere(), 0);
}

TEST_F(TripTest, TheGoalBringsTheFallenHomeAndEndsTheTrip) {
  Depart();
  // The member fell in the second world; the hero is hurt.
  PartyRemove(FindPartySlot(kTripMember));
  // The fall is imitated by hand: out of his slot, the gap closed, marked away and left without
  // hit points.
  CompactPartySlots();
  SetCharaAway(kTripMember, 0, 0, 0, 0, 0, 0);
  GetCharaUnit(kTripMember)->working[ValHp] = 0;
  GetCharaUnit(0)->working[ValHp] = 3;
  ASSERT_TRUE(Run(OtherWorldGoalReached));
  EXPECT_EQ(B().tripState, TripGoalDone);
  EXPECT_EQ(WorkingWorldIndex(), 0);
  EXPECT_EQ(LocationKind, LocationTown);
  int town = 0, x = 0, y = 0;
  ASSERT_EQ(ReturnPlace(&town, &x, &y, nullptr), 1);
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, town);
  EXPECT_EQ(g_SceneBlock.townX, x);
  EXPECT_EQ(g_SceneBlock.townY, y);
  ASSERT_NE(FindPartySlot(kTripMember), NoPartySlot);
  EXPECT_EQ(GetCharaRecord(kTripMember)->state, CharaPresent);
  // The fallen member comes back with full hit points, while the hero keeps his 3; the return
  // after a wipe-out leaves 1 instead.
  EXPECT_EQ(Hp(kTripMember), GetCharaUnit(kTripMember)->working[ValMaxHp]);
  EXPECT_EQ(Hp(0), 3);  // who stood stays as he is
  EXPECT_EQ(SageIsHere(), 0);
  EXPECT_EQ(TripAllowed(), 0);
}

TEST_F(TripTest, AWipeOutWithoutACheckpointStandsTheDeparturePartyUpInTown) {
  Depart();
  // Removing the checkpoint forces the other way home, where the party is rebuilt from the
  // departure party in the running game.
  ASSERT_EQ(DeleteSlot(kTripSaveSlot + CheckpointSlotOffset), 1);
  ASSERT_EQ(SlotExists(kTripSaveSlot + CheckpointSlotOffset), 0);
  PartyRemove(FindPartySlot(kTripMember));
  CompactPartySlots();
  SetCharaAway(kTripMember, 0, 0, 0, 0, 0, 0);
  UnitRecord* hero = GetCharaUnit(0);
  hero->working[ValHp] = 0;
  // A status other than 0 is needed here, or the check that the return clears it would prove
  // nothing.
  hero->status = 1;
  int result = WipeOutAndReturn();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(B().tripState, TripFailedBack);
  EXPECT_EQ(WorkingWorldIndex(), 0);
  EXPECT_EQ(LocationKind, LocationTown);
  EXPECT_EQ(g_SceneBlock.worldPlaceIndex, B().returnTown);
  EXPECT_EQ(PartyMember(0), 0);
  // He was out of the party when it was wiped out, yet returns to slot 1, because the order comes
  // from the departure and not from the last party.
  EXPECT_EQ(PartyMember(1), kTripMember);
  for (int id : {0, kTripMember}) {
    EXPECT_EQ(Hp(id), 1) << id;
    EXPECT_EQ(GetCharaUnit(id)->status, 0) << id;
    EXPECT_EQ(GetCharaRecord(id)->state, CharaPresent) << id;
  }
  EXPECT_EQ(SageIsHere(), 1);  // offered again
}

TEST_F(TripTest, AWipeOutReloadsTheCheckpointKeepingOptionsAndTheSagesSerial) {
  // Read before the departure, so this is the amount the checkpoint holds.
  const std::int32_t gold = g_PartyRecord.gold;
  Depart();
  // Changed during the trip: the options, the autosave word, the gold.
  g_GameHeader.options.messageSpeed = 3;
  g_GameHeader.options.worldMapMusic = 1;
  g_GameHeader.autoSave = 0;
  B().sage.serial = 4321;
  g_PartyRecord.gold = gold + 500;
  GetCharaUnit(0)->working[ValHp] = 0;
  int result = WipeOutAndReturn();
  EXPECT_EQ(result, 1);
  // The data came from the checkpoint's slot, but the game must still count as slot 2's.
  EXPECT_EQ(g_GameHeader.slotNumber, kTripSaveSlot);
  EXPECT_EQ(g_PartyRecord.gold, gold);  // what was gained there is lost
  EXPECT_EQ(g_GameHeader.options.messageSpeed, 3);
  EXPECT_EQ(g_GameHeader.options.worldMapMusic, 1);
  EXPECT_EQ(g_GameHeader.autoSave, 0);
  EXPECT_EQ(B().sage.serial, 4321);
  EXPECT_EQ(B().tripState, TripFailedBack);
  EXPECT_EQ(WorkingWorldIndex(), 0);
  EXPECT_EQ(LocationKind, LocationTown);
  EXPECT_GT(Hp(0), 0);
  EXPECT_EQ(PartyMember(1), kTripMember);
  // A damaged checkpoint counts as missing: the running game stays whole and
  // the party stands up in town.
  Depart();
  g_PartyRecord.gold = gold + 900;
  // The save folder's name depends on the edition, so the path to the checkpoint's part is built
  // from both.
  const auto part = std::filesystem::current_path() / (IsDeluxe ? "save_p" : "save") /
                    SlotPartName(kTripSaveSlot + CheckpointSlotOffset, "05c");
  ASSERT_TRUE(std::filesystem::exists(part));
  // Truncating leaves five bytes: the file is still there but cannot hold its part of the game.
  std::ofstream(part, std::ios::binary | std::ios::trunc) << "short";
  // The slot still counts as existing, so the damage has to be noticed while loading, before
  // anything of the running game is overwritten.
  ASSERT_EQ(SlotExists(kTripSaveSlot + CheckpointSlotOffset), 1);
  GetCharaUnit(0)->working[ValHp] = 0;
  result = WipeOutAndReturn();
  EXPECT_EQ(result, 1);
  // The gold gained on the trip survives here, unlike after the good reload above, which shows
  // that nothing was taken from the damaged checkpoint.
  EXPECT_EQ(g_PartyRecord.gold, gold + 900);
  EXPECT_EQ(B().tripState, TripFailedBack);
  EXPECT_EQ(Hp(0), 1);
  EXPECT_EQ(LocationKind, LocationTown);
}

TEST_F(TripTest, OutsideTheTripNothingComesBack) {
  // State 4 is left out; from each of the others all three calls must answer 0 and leave the state
  // as it was.
  for (int state : {0, 1, 2, 3, 5}) {
    B().tripState = state;
    EXPECT_EQ(ReturnFromOtherWorld(), 0) << state;
    EXPECT_EQ(TripReturnDue(), 0) << state;
    EXPECT_EQ(CarryOutTripReturn(), 0) << state;
    EXPECT_EQ(B().tripState, state);
  }
}

#endif

}  // namespace
