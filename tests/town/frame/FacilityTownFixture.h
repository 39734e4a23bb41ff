#pragma once
// The town a facility's test stands in: a scenario of one-cell towns with
// empty stock, the party in one of them, no quest role, no facility answers
// and no tavern guests, the game's random generator as the program starts
// with it. What the facility put up goes with its task (its completion).

#include <cstdint>
#include <string>

#include "support/CampScreenFixture.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "support/QuestRoleSeam.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/RoomFigures.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/records/ScenarioHeader.h"

// `Base` is the party's fixture: the camp screens' (hero and companion, the
// fastest messages) or the bare party and item tables'.
template <class Base = CampScreenFixture>
class FacilityTownFixture : public Base {
 protected:
  // `towns` towns, the party in town `here`.
  explicit FacilityTownFixture(int towns = 1, int here = 0) : towns_(towns), here_(here) {}

  void SetUp() override {
    Base::SetUp();
    g_ScenarioHeader.towns.resize(static_cast<std::size_t>(towns_));
    for (TownRecord& t : g_ScenarioHeader.towns) {
      t.width = t.height = 1;
      t.cells.resize(1);
    }
    g_ScenarioHeader.townCount = towns_;
    g_ItemContainers.townStock.assign(static_cast<std::size_t>(towns_), {});
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = here_;
    quest_role_seam::Clear();
    g_FacilitySeam = {};
    ClearTavernCandidates();
    // A facility's screens draw: their frames must not depend on what ran
    // before in the process.
    SeedRandom(1);
  }
  void TearDown() override {
    quest_role_seam::Clear();
    Base::TearDown();
  }

  static TownRecord& Town(int t) { return g_ScenarioHeader.towns[static_cast<std::size_t>(t)]; }
  // A golden frame's name in this edition: "deluxe-<name>" or "standard-<name>".
  static std::string Golden(const std::string& name) { return std::string(IsDeluxe ? "deluxe-" : "standard-") + name; }

 private:
  int towns_;
  int here_;
};
