// Triggers offered to the running quests: which slot and page take them,
// the give-up test, and the role queries of the page that ran last.

#include "event/runtime/EventTriggers.h"

#include "edition/Edition.h"
#include "event/runtime/RoleQueries.h"
#include "event/runtime/EventMarkers.h"
#include "event/slots/EventDraw.h"
#include "field/view/FieldView.h"
#include "event/script/ScriptTestFixture.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"

namespace {

class EventTriggerTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_FALSE(g_ScenarioHeader.towns.empty());
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
    townLevel = g_ScenarioHeader.towns[0].level + 1;
  }
  // Quest `event` in `slot`, under way on page 1 (a town page of the party's
  // town level, scene kind `scene`).
  void Quest(int slot, int event, int scene, const char* script = "\\ev(2)") {
    EventRecord& r = Events.Records[event];
    r.Head.PageCount = 2;
    for (int p = 0; p < 2; ++p) {
      EventPageHead& h = r.Pages[p].Head;
      h.LevelCode = static_cast<std::uint16_t>(townLevel);
      h.PlaceKind = PlaceTown;
      h.SceneKind = static_cast<std::uint8_t>(scene);
      h.DeadlineSwitch = 1;
      SetText(r.Pages[p].FirstScript, script);
    }
    EventSlot& s = SlotAt(slot);
    s.EventIndex = event;
    g_EventSlotRecords[slot] = GetEvent(event);
    BeginEvent(slot);
  }
  int townLevel = 1;
};

TEST_F(EventTriggerTest, SlotTwoTakesATriggerEveryPageMeets) {
  Quest(0, 10, 5);
  Quest(2, 270, 5);
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 5), 1);
  EXPECT_EQ(SlotAt(2).EventCommand, EventCommandFirstScript);
  EXPECT_EQ(SlotAt(2).CommandHold, 1);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandNone);
  // Another place code, trigger kind or town level meets nothing.
  SlotAt(2).EventCommand = EventCommandNone;
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 6), 0);
  EXPECT_EQ(PostEventTrigger(TriggerAction, 5), 0);
  g_ScenarioHeader.towns[0].level += 1;
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 5), 0);
}

TEST_F(EventTriggerTest, AQuestWhoseCharacterLeftIsGivenUpAndTheTriggerLost) {
  SetParty({0, 6});
  Quest(1, 200, 5);
  Quest(0, 10, 5);
  SlotAt(1).FocusChara = 6;
  PartyRemove(1);
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 5), 0);
  EXPECT_EQ(SlotAt(1).EventCommand, EventCommandFinish);
  EXPECT_EQ(SlotAt(1).CommandHold, 0);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandNone);  // the trigger went no further
}

TEST_F(EventTriggerTest, AQuestPastItsDeadlineStepsBack) {
  Quest(0, 10, 5);
  SlotAt(0).Deadline = 500;
  g_GameHeader.clock = 500;
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 5), 0);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandDeadline);
}

TEST_F(EventTriggerTest, AnEndOnlyPageTakesItsTriggerWithoutAWait) {
  Quest(0, 10, 5, "\\fn");
  EXPECT_EQ(PostEventTrigger(TriggerFacilityMenu, 5), 0);
  EXPECT_EQ(SlotAt(0).EventCommand, EventCommandFirstScript);
  EXPECT_EQ(SlotAt(0).CommandHold, 0);
}

TEST_F(EventTriggerTest, EnteringABuildingMeetsOnlyTimeOfDayPages) {
  Quest(0, 10, 7);
  EXPECT_EQ(PostEventTrigger(TriggerEnterBuilding, 7), 0);
  EventPageHead& h = Events.Records[10].Pages[0].Head;
  h.ConditionKind = CondTimeOfDay;
  h.ConditionValue = 1;  // part 0 of the day
  g_GameHeader.partOfDay = 1;
  EXPECT_EQ(PostEventTrigger(TriggerEnterBuilding, 7), 0);
  g_GameHeader.partOfDay = 0;
  EXPECT_EQ(PostEventTrigger(TriggerEnterBuilding, 7), 1);
}

// The time-of-day condition: values 0-3 name the parts of the day (0 the
// night, part 3), 4 the clock at 3 and 5 the clock on the third part's mark.
TEST_F(EventTriggerTest, TimeOfDayConditionsReadThePartOfDayOrTheClock) {
  struct Case {
    int value;
    int partOfDay;
    std::uint32_t clock;
    int holds;
  };
  g_GameHeader.nextPartMarks[2] = 1200;
  const Case cases[] = {
      {0, 3, 700, 1}, {0, 0, 700, 0}, {1, 0, 100, 1}, {1, 1, 300, 0}, {2, 1, 300, 1}, {3, 2, 500, 1},
      {3, 3, 700, 0}, {4, 3, 700, 0}, {4, 0, 3, 1},   {4, 0, 4, 0},   {5, 2, 1200, 1}, {5, 2, 1210, 0},
      {6, 0, 0, 0},
  };
  for (const Case& c : cases) {
    g_GameHeader.partOfDay = static_cast<std::uint8_t>(c.partOfDay);
    g_GameHeader.clock = c.clock;
    int member = -1;
    EXPECT_EQ(PageConditionHolds(CondTimeOfDay, c.value, &member), c.holds)
        << "value " << c.value << " part " << c.partOfDay << " clock " << c.clock;
  }
}

TEST_F(EventTriggerTest, EachPostersTriggerMeetsItsOwnSceneOnly) {
  struct Case {
    int (*post)();
    int scene;
  };
  const Case cases[] = {
      {PostArrivalTrigger, 4},         {PostStoreMenuTrigger, 5},          {PostInnMenuTrigger, 6},
      {PostTavernMenuTrigger, 7},      {PostMagicHouseMenuTrigger, 8},     {PostTempleMenuTrigger, 9},
      {PostAudienceHallMenuTrigger, 10}, {[] { return PostActionTrigger(ActionCampSleep); }, 11},
      {[] { return PostActionTrigger(ActionInnNight); }, 12},
      {[] { return PostActionTrigger(ActionTavernDrink); }, 13},
      {[] { return PostActionTrigger(ActionTavernTalk); }, 14},
      {[] { return PostActionTrigger(ActionInnFortune); }, 15},
      {[] { return PostActionTrigger(ActionFortuneTold); }, 16},
      {[] { return PostActionTrigger(ActionBirdLetters); }, 17},
  };
  for (const Case& page : cases) {
    for (const Case& poster : cases) {
      ClearEventSlotTable();
      Quest(2, 270, page.scene);
      EXPECT_EQ(poster.post(), poster.scene == page.scene ? 1 : 0) << poster.scene << " on " << page.scene;
    }
    ClearEventSlotTable();
    Quest(2, 270, page.scene);
    EXPECT_EQ(SlotAt(2).EventCommand, EventCommandNone);
  }
  // The entry triggers meet the store and the tavern at a time of day.
  for (const int scene : {5, 7}) {
    ClearEventSlotTable();
    Quest(2, 270, scene);
    EventPageHead& h = Events.Records[270].Pages[0].Head;
    h.ConditionKind = CondTimeOfDay;
    h.ConditionValue = 1;
    g_GameHeader.partOfDay = 0;
    EXPECT_EQ(PostStoreEntryTrigger(), scene == 5 ? 1 : 0);
    EXPECT_EQ(PostTavernEntryTrigger(), scene == 7 && SlotAt(2).EventCommand == EventCommandNone ? 1 : 0);
  }
}

TEST_F(EventTriggerTest, ConditionsNameTheMemberWhoMetThem) {
  SetParty({0, 6, 7});
  const int templ = UnitTemplateNumber(*GetCharaUnit(7));
  int member = -1;
  EXPECT_EQ(PageConditionHolds(CondMemberTemplate, templ, &member), 1);
  int first = 0;
  while (UnitTemplateNumber(*GetPartySlotUnit(first)) != templ) ++first;
  EXPECT_EQ(member, first);
  SetSpeech(6, 1);
  SetSpeech(7, 1);
  GetCharaUnit(6)->relation[0] = 40;
  GetCharaUnit(7)->relation[0] = 160;
  member = -1;
  EXPECT_EQ(PageConditionHolds(CondRelationAtLeast, 150, &member), 1);
  EXPECT_EQ(member, 2);
  EXPECT_EQ(PageConditionHolds(CondRelationAtMost, 10, &member), 0);
  EXPECT_EQ(PageConditionHolds(CondPartySize, 3, &member), 1);
  EXPECT_EQ(PageConditionHolds(CondItemUsed, 0, &member), 0);
}

TEST_F(EventTriggerTest, AStepSomewhereInThePlaceMeetsAboutOneInTen) {
  Quest(0, 10, 1);
  SeedRandom(11);
  int taken = 0;
  for (int i = 0; i < 2000; ++i) {
    taken += PostEventTrigger(TriggerStep, 0);
    SlotAt(0).EventCommand = EventCommandNone;
  }
  EXPECT_GT(taken, 140);
  EXPECT_LT(taken, 260);
}

TEST_F(EventTriggerTest, TheRolesOfThePageThatRanLast) {
  Quest(0, 10, 5);
  EventPageHead& first = Events.Records[10].Pages[0].Head;
  first.RoleKind = RoleTownsClosed;
  first.RoleBits = 1 << (3 + 1);
  EXPECT_EQ(TownEntryClosed(3), 0);  // still on page 1: no role yet
  SetCurrentPage(0, 2);
  EXPECT_EQ(TownEntryClosed(3), 1);
  EXPECT_EQ(TownEntryClosed(2), 0);
  first.RoleKind = RoleFacilitiesClosed;
  first.RoleBits = 1 << (3 + 1);  // the tavern
  SlotAt(0).PrevPageLevel = townLevel;
  EXPECT_EQ(FacilityClosed(3), 1);
  EXPECT_EQ(FacilityClosedByEvent(16), 1);
  EXPECT_EQ(FacilityClosed(0), 0);
  SlotAt(0).PrevPageLevel = townLevel + 1;  // another town's level
  EXPECT_EQ(FacilityClosed(3), 0);
  first.RoleKind = RoleTownExitClosed;
  EXPECT_EQ(TownExitClosed(0), 1);
  first.RoleKind = RoleOptionsWaiting;
  first.RoleBits = 1 << (0 + 1);
  EXPECT_EQ(EventWaitsForOption(0), 1);
  SlotAt(0).State = SlotWaiting;  // not active: asked no more
  EXPECT_EQ(EventWaitsForOption(0), 0);
}

TEST_F(EventTriggerTest, AMarkedPageShowsItsPersonAndMeetsTheStepOntoIt) {
  EventRecord& r = Events.Records[10];
  Quest(0, 10, 3);
  SetEntry(r.Pages[0], 1, EntryTemplate, 20);
  EventSlot& s = SlotAt(0);
  s.PageMarker[0] = EventPageMarker{1 + 10 * 1000, LocationTown, 4, 5, 0};
  SetUpMarkerUnit(0);
  EXPECT_EQ(UnitTemplateNumber(s.MarkerUnit), 20);
  ClearMarkers(MarkerListA);
  StartEventSlotTasks();
  Frame();
  int x = 0, y = 0;
  EXPECT_EQ(MarkerCell(MarkerListA, 10001, x, y), 1);
  EXPECT_EQ(x, 4);
  EXPECT_EQ(y, 5);
  // A step next to it meets nothing; the step onto it meets the page.
  g_SceneBlock.townX = 4;
  g_SceneBlock.townY = 6;
  EXPECT_EQ(PostEventTrigger(TriggerStep, 0), 0);
  g_SceneBlock.townY = 5;
  EXPECT_EQ(PostEventTrigger(TriggerStep, 0), 1);
  EXPECT_EQ(s.EventCommand, EventCommandFirstScript);
  s.EventCommand = EventCommandNone;
  // Out of the town the marker goes.
  LocationKind = LocationWorldMap;
  Frame();
  EXPECT_EQ(MarkerCell(MarkerListA, 10001, x, y), 0);
  KillAllTasks();
  ClearMarkers(MarkerListA);
}

// A quest of the moving town: it is drawn only for the town types its
// pages name; while it runs, its block follows the town after every step
// (a hidden town leaves it where it was), and a step near the town meets
// the page wherever the town went.
TEST_F(EventTriggerTest, AMovingTownQuestFollowsTheTownAndIsMetNearIt) {
  constexpr int MovingTown = 8;
  constexpr int Event = 10;
  ASSERT_GT(g_ScenarioHeader.towns.size(), static_cast<std::size_t>(MovingTown));
  TownRecord& town = g_ScenarioHeader.towns[MovingTown];
  EventRecord& r = Events.Records[Event];
  r.Head.PageCount = 2;
  for (int p = 0; p < 2; ++p) {
    EventPageHead& h = r.Pages[p].Head;
    h.LevelCode = static_cast<std::uint16_t>(townLevel);
    h.PlaceKind = PlaceTown;
    h.SceneKind = 2;  // a step in the place's block
    h.DeadlineSwitch = 1;
    SetText(r.Pages[p].FirstScript, "\\ev(2)");
  }
  // A town of type 0-2 is no special town: the standard edition then draws
  // every event, the deluxe edition none with such a page. With two such
  // pages the deluxe edition asks both to fit, the standard the first.
  struct Case {
    int placeKind0, placeKind1, townType;
    bool deluxe, standard;
  };
  const Case cases[] = {
      {PlaceTown, PlaceMovingTown5, 5, true, true},         {PlaceTown, PlaceMovingTown5, 3, false, false},
      {PlaceTown, PlaceMovingTown5, 6, false, false},       {PlaceTown, PlaceMovingTown6, 3, true, true},
      {PlaceTown, PlaceMovingTown6, 4, true, true},         {PlaceTown, PlaceMovingTown6, 6, true, true},
      {PlaceTown, PlaceMovingTown6, 5, false, false},       {PlaceTown, PlaceMovingTown6, 2, false, true},
      {PlaceTown, PlaceMovingTown5, 0, false, true},        {PlaceTown, PlaceTown, 0, true, true},
      {PlaceMovingTown6, PlaceMovingTown5, 3, false, true}, {PlaceMovingTown6, PlaceMovingTown5, 5, false, false},
  };
  for (const Case& c : cases) {
    r.Pages[0].Head.PlaceKind = static_cast<std::uint8_t>(c.placeKind0);
    r.Pages[1].Head.PlaceKind = static_cast<std::uint8_t>(c.placeKind1);
    town.type = c.townType;
    EXPECT_EQ(EventFitsSpecialTown(Event), (IsDeluxe ? c.deluxe : c.standard) ? 1 : 0)
        << c.placeKind0 << " " << c.placeKind1 << " " << c.townType;
  }

  // Page 1 met near the fairy town (type 5).
  r.Pages[0].Head.PlaceKind = PlaceMovingTown5;
  r.Pages[1].Head.PlaceKind = PlaceTown;
  town.type = 5;
  EventSlot& s = SlotAt(0);
  s.EventIndex = Event;
  g_EventSlotRecords[0] = GetEvent(Event);
  SetUpEvent(0);
  BeginEvent(0);
  EXPECT_EQ(s.MovingTownEvent, 1);

  LocationKind = LocationWorldMap;
  SetCurrentWorld(0);
  const int ax = WorldBlockEdge + 1, ay = WorldBlockEdge + 1;
  const int bx = 3 * WorldBlockEdge + 1, by = 2 * WorldBlockEdge + 1;
  ASSERT_TRUE(g_World.OnMap(bx, by));
  ASSERT_NE(BlockIndexAt(ax, ay), BlockIndexAt(bx, by));
  const auto stepsTaken = [&](int x, int y) {
    g_SceneBlock.worldX = x;
    g_SceneBlock.worldY = y;
    int taken = 0;
    for (int i = 0; i < 200; ++i) {
      taken += PostEventTrigger(TriggerStep, 0);
      s.EventCommand = EventCommandNone;
      s.CommandHold = 0;
    }
    return taken;
  };
  SeedRandom(5);
  town.x = ax;
  town.y = ay;
  RunEventStepHook();
  EXPECT_EQ(s.MovingTownBlock, BlockIndexAt(ax, ay));
  EXPECT_GT(stepsTaken(ax + 1, ay), 0);
  EXPECT_EQ(stepsTaken(bx, by), 0);

  // The town moves: the quest goes with it.
  town.x = bx;
  town.y = by;
  RunEventStepHook();
  EXPECT_EQ(s.MovingTownBlock, BlockIndexAt(bx, by));
  EXPECT_GT(stepsTaken(bx, by + 1), 0);
  EXPECT_EQ(stepsTaken(ax, ay), 0);

  // Hidden again (off the map): the last block stays.
  town.x = town.y = 255;
  RunEventStepHook();
  EXPECT_EQ(s.MovingTownBlock, BlockIndexAt(bx, by));
}

}  // namespace
