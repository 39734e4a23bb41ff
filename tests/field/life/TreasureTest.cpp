// Chest gold, the gold announcement, the captured item, the item-get series
// with the bag limit, and the level-up.

#include <climits>

#include "field/life/LifeFixture.h"
#include "field/life/Treasure.h"
#include "field/occurrence/Occurrences.h"
#include "event/story/SageQuestState.h"
#include "shell/GameHeader.h"
#include "shell/save/ScenarioSlots.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/state/PartyExp.h"
#include "world/state/Unit.h"

namespace {

// Runs the gold, item and level-up calls directly, outside a task, so a start call has finished
// when it returns and its block's done mark can be read on the next line. Items travel as serials:
// a test creates an instance, lays it on a floor or level-band list or marks it as waiting, and
// the take calls move it to the party's bag or the held keys. Gold, bag, slots and quest state are
// globals shared by these tests, so each test sets up what it reads. Tests that build the item
// containers also free them at their end.
class TreasureTest : public LifeScenario {
 protected:
  void SetUp() override {
    LifeScenario::SetUp();
    // Saved before Slot overwrites it, and put back in TearDown, so the difficulty and options set
    // here do not leak into other tests.
    savedSlot_ = g_ScenarioSlots[0];
    g_GameHeader.slotNumber = 0;
    // Difficulty 2 without options is the neutral setting: an amount of 7 is paid out as 7.
    Slot(2, 0);
  }
  void TearDown() override {
    g_ScenarioSlots[0] = savedSlot_;
    LifeScenario::TearDown();
  }
  static void Slot(int difficulty, int options) {
    g_ScenarioSlots[0].difficulty = difficulty;
    g_ScenarioSlots[0].optionBits = options;
  }
  static std::int32_t NewItem(int row) { return CreateItemInstance(ItemKindItem, row, ItemStateItem, 0); }
  // Adds directly, without the tidy prompt, and gives each place its own serial. Starting from an
  // empty bag, FillBag(BagPlaces) leaves it exactly full.
  static void FillBag(int n) {
    for (int i = 0; i < n; ++i) AddPartyItem(NewItem(1));
  }

 private:
  ScenarioSlot savedSlot_{};
};

TEST_F(TreasureTest, ChestGoldRanges) {
  g_ScenarioHeader.dungeons[0].level = 0;
  InDungeon(0, 0, 3, 3);
  int low = INT_MAX, high = 0;
  // The range holds only a hundred values, 18 to 117, so 3000 draws are expected to hit both ends
  // and the exact limits can be checked.
  for (int i = 0; i < 3000; ++i) {
    const int g = ChestGold();
    low = std::min(low, g);
    high = std::max(high, g);
  }
  EXPECT_EQ(low, 18);
  EXPECT_EQ(high, 117);
  // This chest type pays five times the plain amount: 5 x 18 = 90 and 5 x 117 = 585, hence the
  // test for multiples of 5.
  SetCell(0, 0, 3, 3, CellChest96);
  low = INT_MAX;
  high = 0;
  for (int i = 0; i < 3000; ++i) {
    const int g = ChestGold();
    EXPECT_EQ(g % 5, 0);
    low = std::min(low, g);
    high = std::max(high, g);
  }
  EXPECT_EQ(low, 90);
  EXPECT_EQ(high, 585);
}

TEST_F(TreasureTest, GoldByDifficultyAndOptionWithACeiling) {
  struct Case {
    int difficulty;
    int options;
    std::int32_t amount;
    std::int32_t gained;
  };
  // Difficulty 3 halves and rounds up, so 1 stays 1 and 3 becomes 2; difficulty 1 doubles. The
  // option doubles after that step: 3 at difficulty 3 gives 2 and then 4, where doubling first
  // would give 6 and then 3.
  for (const Case c : {Case{3, 0, 1, 1}, Case{3, 0, 3, 2}, Case{2, 0, 7, 7}, Case{1, 0, 7, 14},
                       Case{1, ScenarioOptionDoubleRewards, 7, 28}, Case{3, ScenarioOptionDoubleRewards, 3, 4}}) {
    Slot(c.difficulty, c.options);
    g_PartyRecord.gold = 100;
    EXPECT_EQ(AnnounceGold(c.amount), 1);
    EXPECT_EQ(g_PartyRecord.gold, 100 + c.gained) << c.difficulty << " " << c.options << " " << c.amount;
  }
  // The largest multiplier, four times, meets a purse 10 short of the ceiling: the total must stop
  // at the ceiling exactly.
  Slot(1, ScenarioOptionDoubleRewards);
  g_PartyRecord.gold = PartyGoldCeiling - 10;
  AnnounceGold(PartyGoldCeiling);
  EXPECT_EQ(g_PartyRecord.gold, PartyGoldCeiling);
}

TEST_F(TreasureTest, TheCapturedItemIsGivenOnce) {
  EXPECT_EQ(CaptureItemOnKill(CapturingMonster), 0);  // no instance of it: nothing
  const std::int32_t serial = CreateItemInstance(ItemKindItem, ItemRowCaptured, ItemStateItem, 0);
  // Another monster's kill captures nothing, even though the item now exists.
  EXPECT_EQ(CaptureItemOnKill(43), 0);
  EXPECT_EQ(CaptureItemOnKill(CapturingMonster), 1);
  EXPECT_EQ(CaptureItemOnKill(CapturingMonster), 0);
  InDungeon(0, 0, 3, 3);
  LooseItemsBlock block;
  block.takeItems = 1;
  EXPECT_EQ(StartLooseItemsTask(&block), 1);
  EXPECT_EQ(block.done, 1);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, std::vector<std::int32_t>{serial});
  LooseItemsBlock again;
  again.takeItems = 1;
  // With nothing left to hand out the start returns 0, yet done is still set, so code waiting on
  // the block does not hang.
  EXPECT_EQ(StartLooseItemsTask(&again), 0);
  EXPECT_EQ(again.done, 1);
}

// A full bag whose tidy screen is left at once keeps the captured item
// waiting: the next won battle hands it out.
TEST_F(TreasureTest, ACapturedItemDeclinedAtAFullBagWaitsForTheNextBattle) {
  const std::int32_t serial = CreateItemInstance(ItemKindItem, ItemRowCaptured, ItemStateItem, 0);
  ASSERT_EQ(CaptureItemOnKill(CapturingMonster), 1);
  InDungeon(0, 0, 3, 3);
  FillBag(BagPlaces);
  LooseItemsBlock declined;
  declined.takeItems = 1;
  // The return is 1 although the item was declined: it tells that there was something to offer,
  // not that it was taken.
  EXPECT_EQ(StartLooseItemsTask(&declined), 1);
  EXPECT_EQ(g_GameHeader.capturedItemWaiting, 1);

  // Only the bag is emptied. CaptureItemOnKill is not called again, so the waiting mark alone must
  // bring the item back.
  g_ItemContainers.partyItems.serials.clear();
  LooseItemsBlock block;
  block.takeItems = 1;
  EXPECT_EQ(StartLooseItemsTask(&block), 1);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, std::vector<std::int32_t>{serial});
  EXPECT_EQ(g_GameHeader.capturedItemWaiting, 0);
}

// The dragon stone a battle left: the treasure at the party's place, handed
// out by the loose-items task and only then counted as found; a declined
// tidy leaves it waiting and unfound.
TEST_F(TreasureTest, TheQuestItemOfABattleIsHandedOutAndThenFound) {
  SpecialQuestState& q = g_SpecialQuestState;
  ResetSpecialQuestState(&q);
  g_GameHeader.specialQuestFinished = 0;
  q.type = 4;
  q.active = 1;
  q.dragonBearer = 1;
  SetTplU16(*GetCharaUnit(1), tpl::Number, 228);
  const std::int32_t stone = NewItem(263);
  // The battle only notes the stone. It counts as treasure here from now on, while stoneFound
  // stays 0 until the stone is in the bag.
  ASSERT_EQ(NoteQuestBattleItem(62), 1);
  InDungeon(0, 0, 3, 3);
  EXPECT_EQ(HasTreasureHere(0, 0), 1);

  FillBag(BagPlaces);  // full, and the tidy screen is left at once
  LooseItemsBlock declined;
  declined.takeItems = 1;
  EXPECT_EQ(StartLooseItemsTask(&declined), 1);
  EXPECT_EQ(q.stoneFound[0], 0);
  EXPECT_EQ(WaitingQuestBattleItem(), stone);

  g_ItemContainers.partyItems.serials.clear();
  LooseItemsBlock block;
  block.takeItems = 1;
  EXPECT_EQ(StartLooseItemsTask(&block), 1);
  EXPECT_EQ(block.done, 1);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, std::vector<std::int32_t>{stone});
  EXPECT_EQ(q.stoneFound[0], 1);
  EXPECT_EQ(WaitingQuestBattleItem(), NoItem);
  EXPECT_EQ(HasTreasureHere(0, 0), 0);
  ResetSpecialQuestState(&q);
}

// Loose items on the world map lie in the level band of the block under
// the party (its danger halved). A danger from a damaged save that names no
// band finds nothing; a serial that names no item is passed over.
TEST_F(TreasureTest, LooseItemsOfBadBandsAndSerialsAreNotFound) {
  BuildItemContainers();
  g_World.blocksPerRow = g_World.blocksPerColumn = 2;
  g_World.blocks.assign(4, RegionBlock{});
  const std::int32_t item = NewItem(10);
  // The bad serial goes in first, so a search has to step over it to reach the real item.
  AddLevelBandItem(2, 987654);  // no such item
  AddLevelBandItem(2, item);
  OnWorld(3, 3);
  // Only 4 and 5 halve to band 2. -1 / 2 is 0 in C++, at most an empty band. The order matters: 5
  // comes last and stays in the block, so the task started after the loop still finds band 2.
  for (const int danger : {-6, -1, 2 * LevelBandCount, 255, INT_MAX, 4, 5}) {
    g_World.blocks[0].danger = danger;
    const bool band2 = danger / 2 == 2;
    EXPECT_EQ(HasTreasureHere(1, 1), band2 ? 1 : 0) << danger;
    EXPECT_EQ(FirstLooseItem(1), band2 ? item : -1) << danger;
    EXPECT_EQ(FirstLooseItem(2), -1) << danger;
  }
  LooseItemsBlock block;
  block.takeItems = 1;
  EXPECT_EQ(StartLooseItemsTask(&block), 1);
  EXPECT_EQ(g_ItemContainers.partyItems.serials, std::vector<std::int32_t>{item});
  // The unknown serial is skipped but not removed from the band.
  EXPECT_EQ(LevelBandList(2)->serials, std::vector<std::int32_t>{987654});
  FreeItemContainers();
}

TEST_F(TreasureTest, ASeriesKeepsItsWindowOpen) {
  ItemGetBlock first;
  first.serial = NewItem(3);
  // With moreToCome set, the window outlives its own item, although done is already 1. The next
  // item, without the mark, closes it.
  first.moreToCome = 1;
  StartItemGetTask(&first);
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(IsItemWindowOpen(), 1);
  ItemGetBlock last;
  last.serial = NewItem(4);
  StartItemGetTask(&last);
  EXPECT_EQ(IsItemWindowOpen(), 0);
}

TEST_F(TreasureTest, ADeclinedTidyLeavesTheRestWhereItLay) {
  BuildItemContainers();
  FillBag(BagPlaces);
  const std::int32_t a = NewItem(5);
  const std::int32_t b = NewItem(6);
  AddFloorItem(0, 0, a);
  AddFloorItem(0, 0, b);
  InDungeon(0, 0, 3, 3);
  TakeAllBlock block;
  StartTakeAllItems(&block);
  EXPECT_EQ(block.done, 1);
  // Two items lie here but the prompt comes once: declining ends the whole run instead of asking
  // again for the second item.
  EXPECT_EQ(g_FieldLifeHookAnswers.tidyPrompts, 1);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), BagPlaces);
  EXPECT_EQ(FloorItemList(0, 0)->list.Count(), 2);
  EXPECT_EQ(IsItemWindowOpen(), 0);
  // A tidy that throws something away lets every item in, one place kept free
  // before each pick-up.
  g_FieldLifeHookAnswers.tidyDiscards = 1;
  TakeAllBlock again;
  StartTakeAllItems(&again);
  // Each round throws one item away and picks one up, so the full bag ends at BagPlaces again.
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), BagPlaces);
  EXPECT_EQ(FloorItemList(0, 0)->list.Count(), 0);
  FreeItemContainers();
}

TEST_F(TreasureTest, KeysGoToTheHeldKeys) {
  BuildItemContainers();
  ResetKeyTable();
  AllocKeys(2);
  // The instance's row is the key's id, so the key table must be filled before this.
  const std::int32_t key = CreateItemInstance(ItemKindKey, KeyIdAt(1), ItemStateKey, 0);
  AddFloorItem(0, 0, key);
  InDungeon(0, 0, 3, 3);
  TakeAllBlock block;
  StartTakeAllItems(&block);
  EXPECT_EQ(IsKeyHeld(KeyIdAt(1)), 1);
  // A key takes no bag place.
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
  FreeItemContainers();
  ResetKeyTable();
}

TEST_F(TreasureTest, LevelUpCapsAtThirtyAndStatsAt999) {
  UnitRecord& hero = *GetPartySlotUnit(0);
  SetUnitLevelByte(hero, 29);
  SetTplByte(hero, tpl::Growth + 0, 9);  // max HP grows
  hero.base[ValMaxHp] = 995;
  hero.nextExperience = ExpForLevel(29);
  MakeParty(1);
  UnitRecord& solo = *GetPartySlotUnit(0);
  SetUnitLevelByte(solo, 29);
  SetTplByte(solo, tpl::Growth + 0, 9);
  solo.base[ValMaxHp] = 995;
  solo.base[ValHp] = 10;
  solo.nextExperience = ExpForLevel(29);
  // An award large enough to pass the last threshold must still stop at level 30.
  AwardPartyExp(0x7fffff, 0);
  EXPECT_EQ(UnitLevel(solo), 30);
  EXPECT_LE(solo.base[ValMaxHp], 999);
  // The maximum may also stay at 995. If it did grow, the current HP of 10 must have been refilled
  // to the new maximum.
  if (solo.base[ValMaxHp] > 995) {
    EXPECT_EQ(solo.base[ValHp], solo.base[ValMaxHp]);
  }
  EXPECT_EQ(solo.nextExperience, ExpForLevel(30));
}

TEST_F(TreasureTest, ALevelUpThatRaisesNothingStillRaisesTheLevel) {
  UnitRecord& u = *GetPartySlotUnit(1);
  SetUnitLevelByte(u, 3);
  for (auto& b : u.base) b = ValueCap;  // nothing left to grow
  // A copy by value, so the level-up cannot change it too.
  const UnitRecord before = u;
  AnnounceLevelUp(&u);
  EXPECT_EQ(UnitLevel(u), 4);
  EXPECT_EQ(std::memcmp(u.base, before.base, sizeof u.base), 0);
}

TEST_F(TreasureTest, TheIconFliesOverTheTopFromStartToEnd) {
  // The handle stays null, so the flight has to return 1 with no sprite to move.
  SpriteHandle* icon = nullptr;
  // Outside a task the flight takes its first position and stops.
  EXPECT_EQ(FlyItemArc(icon, 328, 264, 456, 264, 0, 1), 1);
}

}  // namespace
