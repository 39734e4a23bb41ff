/*
 * Checks how quests get into the event slots and what a slot holds once its quest is set up. A
 * draw takes candidates from an id range, drops those whose start condition fails, notes the pick
 * in the deck and stores both the index and the record pointer in the slot. SetUpEvent then gives
 * the quest's pages their markers and dungeons. Slots, deck, party and scenario are shared
 * globals, so SetUp clears the slot table, and tests seed the random numbers before the draws they
 * check. Some cases exist in one edition only.
 */
#include "event/slots/EventDraw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <set>

#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "world/state/SeenBits.h"
#include "shell/save/ScenarioSlots.h"
#include "support/SampleScenarioFixture.h"
#include "world/common/GameRandom.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/EventTable.h"

namespace {

// A made scenario over a table of plain quests: every event has one page
// (level code 1, a town page), start condition 0; tests change single ones.
class EventDrawTest : public SampleScenarioFixture {
 protected:
  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(3, 1);
    AllocEvents(EventCount);
    for (int e = 0; e < EventCount; ++e) {
      EventRecord& r = Events.Records[e];
      r.Head.PageCount = 1;
      r.Pages[0].Head.LevelCode = 1;
      r.Pages[0].Head.PlaceKind = PlaceTown;
    }
    ClearEventSlotTable();
    // The scenario options are read for the current save slot, so slot 0 is made current and its
    // options are switched off.
    g_GameHeader.slotNumber = 0;
    g_ScenarioSlots[0].optionBits = 0;
#if defined(ORV_EDITION_DELUXE)
    // Event -1 is no request. Without this an entry left in the global header could come before
    // the draw under test.
    for (PriorityEventPair& p : g_GameHeader.priorityEvents) p = {0, -1};
#endif
  }
  // Kind 200 is a start condition that does not hold, so the event stays in the table but is
  // passed over. Setting StartAlways again brings it back.
  static void Never(int e) { Events.Records[e].Head.StartConditionKind = 200; }
  static void SetLeaderLevel(int level) { SetTplByte(*GetPartyUnit(0), tpl::Level, static_cast<std::uint8_t>(level)); }
};

// The deck is an id list: its first free entry ends it. A deck loaded with a
// hole sees only the events before the hole, and the next draw fills it.
TEST_F(EventDrawTest, TheDeckEndsAtItsFirstFreeEntry) {
  const int deck[EventDeckSize] = {4, -1, 9, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  for (int i = 0; i < EventDeckSize; ++i) g_EventSlots.Deck.Drawn[i] = deck[i];
  const struct {
    int event;
    bool in;
  } before[] = {{4, true}, {9, false}, {12, false}, {-1, false}, {5, false}};
  // Only 4 stands before the hole at index 1, so 9 and 12 do not count yet. The free mark -1 is
  // not an event in the deck either.
  for (const auto& c : before) EXPECT_EQ(IsInDeck(c.event), c.in) << c.event;
  // The new id goes into index 1, not behind 12. The list then reads 4, 11, 9, 12, which brings 9
  // and 12 back into it.
  AppendToDeck(11);
  EXPECT_EQ(g_EventSlots.Deck.Drawn[1], 11);
  EXPECT_EQ(g_EventSlots.Deck.Drawn[2], 9) << "the entries after the hole stay";
  for (const int e : {4, 11, 9, 12}) EXPECT_TRUE(IsInDeck(e)) << e;
  EXPECT_FALSE(IsInDeck(-1));
}

TEST_F(EventDrawTest, SlotsDrawFromTheirRangesAndFallBackToTheFirst) {
  SeedRandom(11);
  ResetEventSlots();
  EXPECT_LT(SlotAt(0).EventIndex, 193);
  // Start mode: every slot draws from 0-192.
  EXPECT_LT(SlotAt(1).EventIndex, 193);
  EXPECT_LT(SlotAt(2).EventIndex, 193);
  // Slot 0 keeps one more draw for when its first quest ends; slot 1 gets none.
  EXPECT_EQ(SlotAt(0).PendingDraws, 1);
  EXPECT_EQ(SlotAt(1).PendingDraws, 0);
  std::set<int> drawn = {SlotAt(0).EventIndex, SlotAt(1).EventIndex, SlotAt(2).EventIndex};
  EXPECT_EQ(drawn.size(), 3u);
  for (int e : drawn) EXPECT_TRUE(IsInDeck(e));

  // Outside start mode slot 1 has a range of its own, 193 to 263. The slot is reset first so that
  // the pick fills an empty one.
  ResetEventSlot(1);
  ASSERT_EQ(PickEventForSlot(1, false), 1);
  EXPECT_GE(SlotAt(1).EventIndex, 193);
  EXPECT_LT(SlotAt(1).EventIndex, 264);
  for (int e = 264; e < 300; ++e) Never(e);
  ResetEventSlot(2);
  ASSERT_EQ(PickEventForSlot(2, false), 1);
  EXPECT_LT(SlotAt(2).EventIndex, 193);  // its own range had none
  // Index and record pointer have to name the same event, also after the fallback to another
  // range.
  EXPECT_EQ(g_EventSlotRecords[2], GetEvent(SlotAt(2).EventIndex));
}

TEST_F(EventDrawTest, StartModeAndConditionsFilterCandidates) {
  for (int e = 0; e < 193; ++e)
    if (e != 40 && e != 41) Never(e);
  // Level code 5 rules event 40 out in start mode only, which leaves 41 as the one candidate
  // there.
  Events.Records[40].Pages[0].Head.LevelCode = 5;  // not near the starting towns
  SeedRandom(5);
  EXPECT_EQ(DrawEventForSlot(0, true), 41);
  EXPECT_EQ(DrawEventForSlot(0, false) == 40 || DrawEventForSlot(0, false) == 41, true);
  // With 40 barred by its level and 41 by a leader level of 50, start mode has no candidate left
  // and the draw gives -1.
  Events.Records[41].Head.StartConditionKind = StartLevelAtLeast;
  Events.Records[41].Head.StartConditionValue = 50;
  EXPECT_EQ(DrawEventForSlot(0, true), -1);

  struct Case {
    int kind, value, holds;
  };
  // Level 4 and 300 gold put the limits right at the edge: at least 4 holds and at least 5 fails,
  // at least 300 holds and at most 299 fails.
  SetLeaderLevel(4);
  g_PartyRecord.gold = 300;
  const Case cases[] = {
      {StartAlways, 0, 1},        {StartLevelAtLeast, 4, 1}, {StartLevelAtLeast, 5, 0},
      {StartLevelAtMost, 4, 1},   {StartLevelAtMost, 3, 0},  {StartGoldAtLeast, 300, 1},
      {StartGoldAtLeast, 301, 0}, {StartGoldAtMost, 299, 0}, {StartPartySize, PartyCount(), 1},
      {StartPartySize, 5, 0},     {12, 0, 0},                {StartMemberTemplate, 60000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EventStartConditionMet(c.kind, c.value), c.holds) << c.kind << " " << c.value;
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(EventDrawTest, ARequestedEventComesFirstAndOnlyOnce) {
  g_GameHeader.priorityEvents[3] = {0, 270};
  SeedRandom(2);
  EXPECT_EQ(DrawEventForSlot(0, false), 270);  // whatever its range
  // The draw itself marks the request as done. Slot 0 otherwise draws below 193, so without the
  // mark the next draw would give 270 again.
  EXPECT_EQ(g_GameHeader.priorityEvents[3].done, 1);
  EXPECT_NE(DrawEventForSlot(0, false), 270);
}
#endif

#if defined(ORV_EDITION_DELUXE)
TEST_F(EventDrawTest, UnseenEventsFirstWithTheOption) {
  // All seen but a few: with the option they come first, every time.
  const std::set<int> unseen = {17, 90, 150};
  AllocEventSeenBits(EventSeenBits, EventBookSize);
  for (int e = 0; e < 193; ++e)
    if (!unseen.count(e)) MarkEventSeen(e);
  g_ScenarioSlots[0].optionBits = ScenarioOptionUnseenEventsFirst;
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    // The option bit stays set through both loops; only the first argument differs between them,
    // and it decides whether unseen events lead.
    const std::vector<int> order = DrawEventOrder(true, 0, 193);
    ASSERT_EQ(order.size(), 193u);
    // The three unseen events may come in any order among themselves, so the front of the list is
    // compared as a set.
    EXPECT_EQ(std::set<int>(order.begin(), order.begin() + 3), unseen);
  }
  // Without it the unseen are mixed in.
  int firstUnseen = 0;
  // An even shuffle leads with one of the 3 unseen events about 3 times in 193, so twenty hits in
  // twenty seeds would mean they are still preferred.
  for (int seed = 0; seed < 20; ++seed) {
    SeedRandom(static_cast<std::uint32_t>(seed));
    firstUnseen += unseen.count(DrawEventOrder(false, 0, 193)[0]) ? 1 : 0;
  }
  EXPECT_LT(firstUnseen, 20);
  FreeSeenBits(EventSeenBits);
}
#endif

#if defined(ORV_EDITION_STANDARD)
TEST_F(EventDrawTest, StandardPickGivesUpAfterThreeHundredDraws) {
  for (int e = 0; e < 193; ++e) Never(e);
  ResetRandomDrawCount();
  EXPECT_EQ(PickEvent(false), -1);
  // One random number is used per try, so the counter shows that the pick stopped at its limit and
  // not earlier.
  EXPECT_EQ(RandomDrawCount(), static_cast<std::uint64_t>(StandardPickDraws));
  // The range walk tries each of its events once, then falls back.
  Events.Records[100].Head.StartConditionKind = StartAlways;
  // Range 1 is 193 to 263. With 200 as its only open event the walk has to find it; once 200 is
  // closed too, it falls back to 100 in the first range.
  for (int e = 193; e < 264; ++e) Never(e);
  Events.Records[200].Head.StartConditionKind = StartAlways;
  SeedRandom(3);
  EXPECT_EQ(PickEventInRange(false, 1), 200);
  Never(200);
  EXPECT_EQ(PickEventInRange(false, 1), 100);
}
#endif

TEST_F(EventDrawTest, RefillHappensOnceAtLevelSixAndGivesUpWaitingEvents) {
  SeedRandom(7);
  ResetEventSlots();
  SlotAt(2).EventIndex = -1;  // empty: draws at once
  SlotAt(1).State = SlotWaiting;
  SlotAt(0).State = SlotUnderWay;
  SlotAt(0).Page = 2;  // past page 1: kept
  SetLeaderLevel(6);
  RefillEventsAtLevel();
  // The level reached is kept with the deck, and that is what stops a second refill at the same
  // level.
  EXPECT_EQ(g_EventSlots.Deck.Level, 6);
  EXPECT_NE(SlotAt(2).EventIndex, -1);
  // A waiting quest is not wiped on the spot: it is put under way with a finish command posted,
  // and one pending draw is added to replace it.
  EXPECT_EQ(SlotAt(1).EventCommand, EventCommandFinish);
  EXPECT_EQ(SlotAt(1).State, SlotUnderWay);
  EXPECT_EQ(SlotAt(1).PendingDraws, 1);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandNone);
  EXPECT_EQ(SlotAt(0).PendingDraws, 3);  // 1 + 1 for the slot + 1 more
  // Staying at 6 refills no more.
  RefillEventsAtLevel();
  EXPECT_EQ(SlotAt(0).PendingDraws, 3);
  EXPECT_EQ(SlotAt(1).PendingDraws, 1);
}

TEST_F(EventDrawTest, StartChanceNeedsTheFirstStoryFlagAndThreeHintsAreSure) {
  SeedRandom(1);
  ResetEventSlots();
  // With a start chance of 0 no slot can begin by luck, so a start can only come from the three
  // hints.
  for (int s = 0; s < 3; ++s) Events.Records[SlotAt(s).EventIndex].Head.StartChance = 0;
  SlotAt(1).HintCount = 3;
  // Until scenario flag 0 is set even three hints begin nothing.
  EXPECT_EQ(RollEventStarts(), 0);
  SetScenarioFlag(0);
  EXPECT_EQ(RollEventStarts(), 1);
  EXPECT_EQ(SlotAt(1).State, SlotBeginRequested);
  EXPECT_EQ(SlotAt(0).State, SlotWaiting);
  EXPECT_EQ(SlotAt(2).State, SlotWaiting);
}

TEST_F(EventDrawTest, MarkersLieInsideTheirPlaceOrAreLeftOut) {
  const WorldRecord& world = g_World;
  ASSERT_GT(world.blocksPerRow, 0);
  int placed = 0;
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    EventRecord& r = Events.Records[5];
    r.Head.PageCount = 2;
    // Page levels stop at 10, so rounds 11 and 12 repeat level 10 with other seeds.
    r.Pages[0].Head.LevelCode = static_cast<std::uint16_t>(level <= 10 ? level : 10);
    r.Pages[0].Head.PlaceKind = PlaceWorld;
    r.Pages[0].Head.SceneKind = 3;
    r.Pages[1].Head.LevelCode = 1;
    r.Pages[1].Head.PlaceKind = PlaceTown;
    r.Pages[1].Head.SceneKind = 3;
    ClearEventSlotTable();
    SlotAt(0).EventIndex = 5;
    // No draw runs here, so the slot's index and record pointer are both set by hand before
    // SetUpEvent.
    g_EventSlotRecords[0] = GetEvent(5);
    SeedRandom(static_cast<std::uint32_t>(level));
    SetUpEvent(0);
    const EventPageMarker& m = SlotAt(0).PageMarker[0];
    if (m.Id == -1) continue;  // no fitting cell at that level
    ++placed;
    // A marker id is the event times 1000 plus the page, here 5001 for page 1 of event 5.
    EXPECT_EQ(m.Id, 5 * 1000 + 1);
    EXPECT_EQ(m.LocationKind, 6000);
    ASSERT_TRUE(world.OnMap(m.X, m.Y));
    const int block = BlockIndexAt(m.X, m.Y);
    // Two danger values share a level: 4 / 2 + 1 and 5 / 2 + 1 both give 3.
    EXPECT_EQ(world.blocks[static_cast<std::size_t>(block)].danger / 2 + 1, r.Pages[0].Head.LevelCode);
    const int terrain = world.At(m.X, m.Y).terrain;
    EXPECT_TRUE((terrain >= 3 && terrain <= 5) || (terrain >= 32 && terrain <= 36)) << terrain;
    const EventPageMarker& town = SlotAt(0).PageMarker[1];
    if (town.Id != -1) {
      EXPECT_EQ(town.LocationKind, 8000);
    }
  }
  // Levels without a fitting cell are skipped above, so at least one marker must have been placed
  // for the checks to mean anything.
  EXPECT_GT(placed, 0);
}

// A dungeon page of level 5 (dungeons of level 4): which dungeon it gets when
// the scenario has one, two, three or none of that level.
TEST_F(EventDrawTest, ADungeonPageTakesADungeonOfItsLevelOrKeepsItsOwn) {
  struct Case {
    std::vector<int> ofLevel;  // the dungeons given level 4
    std::vector<int> allowed;  // the dungeons the page may get
  };
  const std::vector<Case> cases = {
      {{3}, {3}},
      {{3, 5}, {3, 5}},
      // The standard edition draws between the first two only.
      {{3, 5, 7}, IsStandard ? std::vector<int>{3, 5} : std::vector<int>{3, 5, 7}},
      // None: the page keeps the dungeon it had.
      {{}, {11}},
  };
  for (const Case& c : cases)
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      // Level 40 keeps the other dungeons from matching. Page code 5 looks for dungeon level 4,
      // one less than the code.
      for (DungeonRecord& d : g_ScenarioHeader.dungeons) d.level = 40;
      for (int d : c.ofLevel) g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)].level = 4;
      EventRecord& r = Events.Records[5];
      r.Pages[0].Head.LevelCode = 5;
      r.Pages[0].Head.PlaceKind = PlaceDungeon;
      ClearEventSlotTable();
      SlotAt(0).EventIndex = 5;
      // Dungeon 11 is at level 40 in these cases, so the page can only end with it by keeping what
      // it had.
      SlotAt(0).PageDungeon[0] = 11;
      g_EventSlotRecords[0] = GetEvent(5);
      SeedRandom(seed);
      SetUpEvent(0);
      const int got = SlotAt(0).PageDungeon[0];
      EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), got), c.allowed.end())
          << c.ofLevel.size() << " of the level, seed " << seed << ": dungeon " << got;
    }
}

}  // namespace
