// Every page of the sample quests can be met in the scenarios that draw its
// quest: a quest that waits for a place no scenario has never starts, and a
// drawn one holds its slot until the next refill level.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "event/runtime/EventTriggers.h"
#include "event/script/PageChain.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "field/nav/Navigation.h"
#include "support/SampleScenarioFixture.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/SceneWords.h"
#include "world/tables/EventTable.h"

namespace {

// The building whose screen offers a facility or action scene (5-10,
// 12-17), with the fortune teller's scenes only at the second kind of inn
// (the one that has him), and the hall only in the fairy court (type 5),
// the one hall that waits for the quest it offers the visit to.
struct SceneBuilding {
  int scene, buildings;
  bool fairyCourt;
};
constexpr SceneBuilding kSceneBuildings[] = {
    {PlaceCodeOfStore, BuildingStore4 | BuildingStore8, false},
    {PlaceCodeOfInn, BuildingInn1 | BuildingInn2, false},
    {PlaceCodeOfTavern, BuildingTavern, false},
    {PlaceCodeOfMagicHouse, BuildingMagicHouse, false},
    {PlaceCodeOfTemple, BuildingTemple, false},
    {PlaceCodeOfAudienceHall, BuildingAudienceHall, true},
    {ActionInnNight, BuildingInn1 | BuildingInn2, false},
    {ActionTavernDrink, BuildingTavern, false},
    {ActionTavernTalk, BuildingTavern, false},
    {ActionInnFortune, BuildingInn2, false},
    {ActionFortuneTold, BuildingInn2, false},
    {ActionBirdLetters, BuildingInn1 | BuildingInn2, false},
};
// Scenes no trigger meets: a page of one ends on its deadline.
constexpr int kSceneNothing = 0;
constexpr int kSceneNothingOnArrival = 19;

class SampleQuestPlacesTest : public SampleScenarioFixture {
 protected:
  // The buildings of town t, as its map shows them to the party.
  static int BuildingsOf(int t) {
    const int kept = g_SceneBlock.worldPlaceIndex;
    g_SceneBlock.worldPlaceIndex = t;
    int kinds = 0;
    for (int i = 0; i < TownBuildingSlots; ++i) kinds |= BuildingKindAt(i);
    g_SceneBlock.worldPlaceIndex = kept;
    return kinds;
  }

  // Whether a trigger can meet page `page` (resolved as `r`) of the quest in
  // slot 0 somewhere in this scenario's main world.
  static bool HasAPlace(int page, const EventPageHead& head, const ResolvedPage& r) {
    const EventSlot& s = SlotAt(0);
    // The item trigger meets any scene of the page's place.
    const bool anyScene = head.ConditionKind == CondItemUsed;
    if (!anyScene && (r.Scene == kSceneNothing || r.Scene == kSceneNothingOnArrival)) return false;
    if (!anyScene && r.Scene == SceneMarker) return s.PageMarker[page - 1].Id != -1;
    switch (r.PlaceKind) {
      case PlaceWorld:
        if (r.Scene == SceneNearby) return r.Block >= 0;
        for (const RegionBlock& b : g_World.blocks)
          if (b.danger / 2 + 1 == r.Level) return true;
        return false;
      case PlaceDungeon:
        return r.Dungeon >= 0 && static_cast<std::size_t>(r.Dungeon) < g_ScenarioHeader.dungeons.size() &&
               g_ScenarioHeader.dungeons[static_cast<std::size_t>(r.Dungeon)].level + 1 == r.Level;
      case PlaceTown:
      case PlaceCastle:
      case PlaceMovingTown5:
      case PlaceMovingTown6:
        for (std::size_t t = 0; t < g_ScenarioHeader.towns.size(); ++t) {
          const TownRecord& town = g_ScenarioHeader.towns[t];
          if (town.secondWorld != 0 || town.level + 1 != r.Level) continue;
          if (anyScene) return true;
          bool met = true;
          for (const SceneBuilding& b : kSceneBuildings)
            if (b.scene == r.Scene)
              met = (BuildingsOf(static_cast<int>(t)) & b.buildings) != 0 &&
                    (!b.fairyCourt || town.type == TownTypeMonthAtNight);
          if (met) return true;
        }
        return false;
      default:
        return false;
    }
  }
};

// Made over many codes at every difficulty, each sample quest the scenario
// would draw is set up in a slot as a draw sets it up (its levels drawn, its
// dungeons, blocks and markers chosen), and each page, resolved through the
// pages that lead to it, has a place of its level in the main world where a
// trigger meets its scene: a town of that level with the building whose
// screen offers it, a dungeon or world block of that level, its marker. A
// page that no trigger meets (scenes 0 and 19) sets a deadline, so that the
// quest ends.
TEST_F(SampleQuestPlacesTest, EveryPageOfADrawnQuestHasAPlaceWhereItIsMet) {
  std::map<std::string, int> missing;  // quest page and its place, in how many scenarios
  int scenarios = 0, pages = 0;
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    for (int i = 0; i < SampleSweepCodes(20); ++i) {
      Make(i, difficulty);
      ++scenarios;
      for (int event = 0; event < EventCount; ++event) {
        const EventRecord* record = GetEvent(event);
        if (record == nullptr || record->Head.PageCount == 0 || record->Pages[0].FirstScript == nullptr) continue;
        if (!EventFitsSpecialTown(event)) continue;
        ClearEventSlotTable();
        EventSlot& s = SlotAt(0);
        s.EventIndex = event;
        g_EventSlotRecords[0] = record;
        SetUpEvent(0);
        for (int page = 1; page <= record->Head.PageCount && page <= EventPageCount; ++page) {
          const EventPageHead& head = record->Pages[page - 1].Head;
          ResolvedPage r;
          ASSERT_EQ(ResolvePage(0, page, &r), 1) << "quest " << event << " page " << page;
          ++pages;
          const bool endsOnItsOwn = head.DeadlineSwitch == 0 && head.DeadlineDays > 0;
          const bool metByNothing = head.ConditionKind != CondItemUsed &&
                                    (r.Scene == kSceneNothing || r.Scene == kSceneNothingOnArrival);
          if (metByNothing ? endsOnItsOwn : HasAPlace(page, head, r)) continue;
          std::ostringstream what;
          what << "quest " << event << " page " << page << " (level " << r.Level << ", place " << r.PlaceKind
               << ", scene " << r.Scene << (metByNothing ? ", met by nothing and no deadline" : "") << ")";
          ++missing[what.str()];
        }
        g_EventSlotRecords[0] = nullptr;
        ClearEventSlotTable();
      }
    }
  }
  std::ostringstream report;
  for (const auto& [what, n] : missing) report << "\n  " << what << " in " << n << " of " << scenarios << " scenarios";
  EXPECT_TRUE(missing.empty()) << "pages with no place where they are met:" << report.str();
  EXPECT_GT(pages, 0);
}

}  // namespace
