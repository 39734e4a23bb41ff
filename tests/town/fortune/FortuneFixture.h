/*
 * Puts a small, known world into the game's globals on top of the camp screen fixture, so that a
 * fortune can be repeated from its seed. SetUp runs the base class first and then overwrites the
 * scenario, the map and the party's place. A test next adjusts towns, dungeons, levels or a
 * running quest, and Seeded seeds the generator and composes one fortune from that state, so
 * changes must come before the draw.
 */
#pragma once
// The fortune teller's tests: a scenario of ten visited towns and fourteen
// visited dungeons on a world of one region, the hero and a companion in a
// town, and a quest that slot 0 may run.

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "support/CampScreenFixture.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "support/QuestOnFirstPage.h"
#include "support/QuestRoleSeam.h"
#include "town/fortune/FortuneRules.h"
#include "town/frame/FacilityWindows.h"
#include "town/temple/SealedRoutes.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/EventTable.h"

constexpr int kTowns = 10;
constexpr int kDungeons = 14;

class FortuneTest : public CampScreenFixture {
 protected:
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_ScenarioHeader.towns.resize(kTowns);
    g_ScenarioHeader.townCount = kTowns;
    // Ids run one ahead of the index: town 3 has id 4, level 3, the name 町3 and stands at (43,
    // 40). Tests and expected texts go by the index.
    for (int t = 0; t < kTowns; ++t) {
      TownRecord& r = g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
      r.id = t + 1;
      r.level = t;
      r.x = 40 + t;
      r.y = 40;
      r.visited = 1;
      std::snprintf(r.name, sizeof r.name, "町%d", t);
    }
    g_ScenarioHeader.dungeons.resize(kDungeons);
    g_ScenarioHeader.dungeonCount = kDungeons;
    for (int d = 0; d < kDungeons; ++d) {
      DungeonRecord& r = g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
      r.id = d + 1;
      r.level = d;
      r.town = 255;
      r.x = 10;
      r.y = 70;
      r.visited = 1;
      r.floorCount = 3;
      std::snprintf(r.name, sizeof r.name, "古城の迷宮%d", d % 100);  // two digits fit the name field
    }
    g_ScenarioHeader.dungeons.back().town = 3;  // the labyrinth in town 3
    g_World.width = g_World.height = 80;
    g_World.cells.assign(80 * 80, WorldCell{});
    g_World.blocksPerRow = g_World.blocksPerColumn = 8;
    g_World.blocks.assign(64, RegionBlock{});
    std::strcpy(g_World.regionNames[0], "北の平原");
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
    quest_role_seam::Clear();
    record_ = std::make_unique<EventRecord>();
    // Level 5 lies below the bounds of the site prophecy (above 15) and the weapon fortune (above
    // 17), so a test that wants either must raise the hero.
    Level(kHero, 5);
  }
  void TearDown() override {
    KillAllTasks();
    CampScreenFixture::TearDown();
  }
  static void Level(int chara, int level) { SetUnitLevelByte(Unit(chara), level); }
  static TownRecord& Town(int t) { return g_ScenarioHeader.towns[static_cast<std::size_t>(t)]; }
  static DungeonRecord& Dungeon(int d) { return g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)]; }
  // Slot 0 runs a quest whose page 1 lies in a place of that kind and level.
  void RunQuest(int placeKind, int scene, int level, int advice) {
    // The page head is filled before the quest starts from it, and the record belongs to the
    // fixture, so it outlasts this call.
    EventPageHead& h = record_->Pages[0].Head;
    h.LevelCode = static_cast<std::uint16_t>(level);
    h.ConditionKind = static_cast<std::uint8_t>(advice);
    StartQuestOnFirstPage(0, *record_, 5, placeKind, scene, level).PageDungeon[0] = 2;
  }
  static Fortune Seeded(std::uint32_t seed) {
    SeedRandom(seed);
    return ComposeFortune();
  }
  static int BandOf(std::uint32_t seed) {
    // The remainder by 30 falls into three equal bands: a draw of 47 leaves 17, which is band 1.
    // This matches ComposeFortune only while that takes its band from the first draw after
    // seeding.
    SeedRandom(seed);
    return Random() % 30 / 10;
  }
  static bool General(int type) { return type >= FortuneBright && type <= FortuneSilly; }
  static std::string Golden(const char* name) { return std::string(IsDeluxe ? "deluxe-" : "standard-") + name; }

  std::unique_ptr<EventRecord> record_;
};

