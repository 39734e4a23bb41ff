#pragma once
// A quest under way in slot 2 whose one page takes a trigger in town 0 of
// the scenario (the party is put there): for the tests of the screens that
// offer triggers. Its slot task is a small task of the test that runs the
// taken command at once (the script ends), as the poster waits for it.

#include <cstdint>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "support/CurrentWorld.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"

class TakingQuest {
 public:
  static constexpr int Slot = 2;

  // `conditionKind` 11 with the item number makes a page of the item trigger.
  explicit TakingQuest(int scene, int conditionKind = 0, int conditionValue = 0) {
    towns_ = g_ScenarioHeader.towns;
    world_ = WorkingWorldIndex();
    if (g_ScenarioHeader.towns.empty()) g_ScenarioHeader.towns.resize(1);
    LocationKind = LocationTown;
    g_SceneBlock.worldPlaceIndex = 0;
    SetCurrentWorld(0);
    const int level = g_ScenarioHeader.towns[0].level + 1;
    record_ = EventRecord{};
    record_.Head.PageCount = 1;
    EventPageHead& head = record_.Pages[0].Head;
    head.LevelCode = static_cast<std::uint16_t>(level);
    head.PlaceKind = PlaceTown;
    head.SceneKind = static_cast<std::uint8_t>(scene);
    head.ConditionKind = static_cast<std::uint8_t>(conditionKind);
    head.ConditionValue = conditionValue;
    head.DeadlineSwitch = 1;
    record_.Pages[0].FirstScript = script_;
    ClearEventSlotTable();
    EventSlot& s = SlotAt(Slot);
    s.EventIndex = 0;
    s.State = SlotUnderWay;
    s.Page = 1;
    s.PageLevel = level;
    s.PagePlaceKind = PlaceTown;
    s.PageScene = scene;
    g_EventSlotRecords[Slot] = &record_;
    StartTask(ServeCommand, reinterpret_cast<std::uintptr_t>(this));
  }
  ~TakingQuest() {
    g_EventSlotRecords[Slot] = nullptr;
    ClearEventSlotTable();
    g_ScenarioHeader.towns = towns_;
    SetCurrentWorld(world_);
  }
  TakingQuest(const TakingQuest&) = delete;
  TakingQuest& operator=(const TakingQuest&) = delete;

  // The commands the slot received, and the party slot the page named.
  int taken = 0;
  int memberSlot = -1;

 private:
  static void ServeCommand(std::uintptr_t argument) {
    auto* quest = reinterpret_cast<TakingQuest*>(argument);
    for (;;) {
      EventSlot& s = SlotAt(Slot);
      if (s.EventCommand != EventCommandNone && s.CommandHold == 0) {
        ++quest->taken;
        quest->memberSlot = s.MemberSlot;
        s.EventCommand = EventCommandNone;
      }
      WaitFrames(1);
    }
  }

  EventRecord record_{};
  char script_[8] = "\\ev(0)";
  std::vector<TownRecord> towns_;
  int world_ = 0;
};
