// The wandering lists against the sample data: the talking kinds and the
// per-background lists name single beings the sample's tables let the party
// meet, and a character who joined from each list is met again in a
// generated scenario where that list applies.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "world/state/SceneWords.h"
#include "field/life/MapUnits.h"
#include "field/life/WanderingLists.h"
#include "world/records/GameHeader.h"
#include "support/SampleScenarioFixture.h"
#include "world/records/CharaRecord.h"
#include "world/records/WorldRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/GameTables.h"

namespace {

class WanderingListsTest : public SampleScenarioFixture {
 protected:
  static CharaTemplate Template(int n) {
    CharaTemplate t{};
    if (const std::uint8_t* bytes = GetCharaTemplateBytes(n)) std::memcpy(&t, bytes, sizeof t);
    return t;
  }
  static std::set<int> MetInTheMainWorld() {
    std::set<int> met;
    for (int r = 0; r < MainEncounterTable.RowCount; ++r)
      for (const EncounterColumn& c : MainEncounterTable.Rows[r].Columns) met.insert(c.Template);
    return met;
  }
};

TEST_F(WanderingListsTest, ListsNameTalkingSingleBeingsThatPlayMeets) {
  const std::set<int> met = MetInTheMainWorld();
  for (const std::uint16_t n : TalkingRoamingKinds()) {
    const CharaTemplate t = Template(n);
    EXPECT_EQ(t.TemplateNumber, n);
    EXPECT_NE(t.Name[0], '\0') << n;
    EXPECT_EQ(t.Speech, 1) << n;
    EXPECT_EQ(t.AbilityBits & 1, 0) << n;  // a kind that splits does not talk
    UnitRecord unit{};
    InitUnitFromTemplate(&unit, n, 0);
    EXPECT_TRUE(IsListedMonster(&unit)) << n;  // met alone
    EXPECT_TRUE(met.count(n)) << n << " is met nowhere";
  }
  for (int b = 0; b < WanderingBackgroundCount; ++b) {
    EXPECT_FALSE(WanderingTemplatesOf(b).empty()) << b;
    for (const std::uint16_t n : WanderingTemplatesOf(b)) EXPECT_TRUE(IsTalkingRoamingKind(n)) << b << ": " << n;
  }
  EXPECT_TRUE(WanderingTemplatesOf(-1).empty());
  EXPECT_TRUE(WanderingTemplatesOf(WanderingBackgroundCount).empty());
  // Monsters that chase the party are met too, and none of them flies.
  int chasers = 0;
  for (const int n : met) {
    const CharaTemplate t = Template(n);
    if ((t.Attribute & 3) == 3) ++chasers;
  }
  EXPECT_GT(chasers, 0);
}

// A being of list b that joined the party and left it (record 24) is met
// again at a place of background b and nowhere its kind is not listed.
TEST_F(WanderingListsTest, EveryBackgroundMatchesAJoinedCharacterInAGeneratedScenario) {
  constexpr int kJoined = 24;
  std::set<int> matched;
  auto check = [&](int background) {
    if (matched.count(background)) return;
    for (int id = 7; id < CharaCount; ++id)
      if (CharaRecord* r = GetCharaRecord(id)) r->state = CharaEmpty;
    g_GameHeader.clock = 100 * UnitsPerDay;
    CharaRecord* joined = GetCharaRecord(kJoined);
    ASSERT_NE(joined, nullptr);
    joined->state = CharaPresent;
    joined->timeStamp = 0;
    for (const std::uint16_t n : TalkingRoamingKinds()) {
      InitUnitFromTemplate(&joined->unit, n, 0);
      const auto list = WanderingTemplatesOf(background);
      const bool listed = std::find(list.begin(), list.end(), n) != list.end();
      EXPECT_EQ(PickWanderingCharacter(), listed ? kJoined : -1) << "background " << background << ", " << n;
    }
    matched.insert(background);
  };
  for (int code = 0; code < 40 && matched.size() < WanderingBackgroundCount; ++code) {
    Make(code, 1);
    LocationKind = LocationDungeon;
    check(7);
    LocationKind = LocationTown;
    check(0);
    LocationKind = LocationWorldMap;
    for (int y = 0; y < g_World.height; ++y)
      for (int x = 0; x < g_World.width; ++x) {
        g_SceneBlock.worldX = x;
        g_SceneBlock.worldY = y;
        const WanderingPlaceKind place = WanderingPlace();
        if (!matched.count(place.background)) check(place.background);
      }
  }
  for (int b = 0; b < WanderingBackgroundCount; ++b) EXPECT_TRUE(matched.count(b)) << "background " << b;
}

}  // namespace
