#pragma once
// Quest scripts run in process over a made scenario: quest 7 sits in slot 0,
// under way on page 1; each test writes its pages and scripts, then runs a
// script in a task of its own, tapping keys while the script waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "world/groups/EncounterGroups.h"
#include "battle/input/CommandInput.h"
#include "battle/request/BattleRequest.h"
#include "battle/scenes/MapScenes.h"
#include "battle/scenes/SceneBattleSteer.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "event/runtime/ScenePages.h"
#include "event/script/EventScript.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "event/slots/EventSlotTask.h"
#include "support/fakes/ScriptScreensFake.h"
#include "support/MenuTestKit.h"
#include "support/SampleScenarioFixture.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"

class ScriptTest : public SampleScenarioFixture {
 protected:
  static constexpr int Quest = 7;
  static constexpr int Slot = 0;
  static constexpr int FrameLimit = 3000;
  static constexpr int Enter = 13;

  void SetUp() override {
    SampleScenarioFixture::SetUp();
    Make(5, 2);
    AllocEvents(EventCount);
    rig_ = std::make_unique<menutest::MenuInputRig>(1);
    ResetTaskScheduler();
    g_ScriptServiceAnswers = ScriptServiceAnswers{};
    g_ScriptServiceAnswers.scripted = 1;  // the tidy and dismissal answers below
    ClearEventSlotTable();
    LocationKind = LocationTown;
    CurrentScene = ScenePlay;
    SetCommandInputAutopilot(1);  // the scene battles' units act on their own
  }
  void TearDown() override {
    KillAllTasks();
    SetCommandInputAutopilot(0);
    rig_.reset();
    g_ScriptServiceAnswers = ScriptServiceAnswers{};
    SampleScenarioFixture::TearDown();
  }

  static EventPage& Page(int page) { return Events.Records[Quest].Pages[page - 1]; }
  static void SetText(char*& script, const std::string& text) {
    delete[] script;
    script = nullptr;
    if (text.empty()) return;
    AllocTextBlock(&script, static_cast<std::uint32_t>(text.size() + 1));
    std::memcpy(script, text.c_str(), text.size());
  }
  // Page `page`: a town page of level 1 with the scene kind and scripts.
  static EventPage& SetPage(int page, int scene, const std::string& first, const std::string& second = "") {
    EventPage& p = Page(page);
    p.Head.LevelCode = 1;
    p.Head.PlaceKind = PlaceTown;
    p.Head.SceneKind = static_cast<std::uint8_t>(scene);
    p.Head.DeadlineSwitch = 1;
    SetText(p.FirstScript, first);
    p.Head.HasSecondScript = second.empty() ? 0 : 1;
    SetText(p.SecondScript, second);
    EventHead& head = Events.Records[Quest].Head;
    if (head.PageCount < page) head.PageCount = static_cast<std::uint8_t>(page);
    return p;
  }
  // Puts the quest into slot 0 and begins it (page 1 current).
  static void BeginQuest() {
    EventSlot& s = SlotAt(Slot);
    s.EventIndex = Quest;
    g_EventSlotRecords[Slot] = GetEvent(Quest);
    SetUpEvent(Slot);
    BeginEvent(Slot);
  }

  void Frame(const menutest::Messages& messages = {}) {
    rig_->Poll(messages);
    RunTasks();
    if (onFrame_) onFrame_();
    SteerScene();
  }
  // Looks at the state between frames, before the scene battle is steered.
  std::function<void()> onFrame_;

  // How the scene battles end; the scene states seen.
  int sceneBattleEnd_ = SceneStatusWon;
  SceneSeen seen_;
  void SteerScene() { SteerSceneBattle(sceneBattleEnd_, &seen_); }

  void Tap(int vk) {
    Frame({menutest::KeyDown(vk)});
    Frame({menutest::KeyUp(vk)});
  }

  // Runs `done` frame by frame; every few frames the next key is tapped
  // (Enter once the list is used up). False when the frame limit was hit.
  template <typename Done>
  bool Drive(Done done, std::deque<int> keys) {
    for (int frame = 0; frame < FrameLimit; ++frame) {
      if (done()) return true;
      if (frame % 4 == 3) {
        int vk = Enter;
        if (!keys.empty()) {
          vk = keys.front();
          keys.pop_front();
        }
        Tap(vk);
      } else {
        Frame();
      }
    }
    return done();
  }

  struct ScriptBox {
    int which = 1;
    int result = 0;
    bool done = false;
  };
  // Runs script `which` of the slot's page in a task; its result.
  int RunScript(std::deque<int> keys = {}, int which = ScriptWhichFirst) {
    box_ = ScriptBox{which, 0, false};
    StartTask(
        [](std::uintptr_t a) {
          auto* box = reinterpret_cast<ScriptBox*>(a);
          box->result = RunEventPageScript(Slot, box->which, 0);
          box->done = true;
        },
        reinterpret_cast<std::uintptr_t>(&box_));
    EXPECT_TRUE(Drive([this] { return box_.done; }, std::move(keys))) << "the script did not end";
    return box_.result;
  }
  // Posts a command to the slot task and drives it until it ran.
  bool RunCommand(int command, std::deque<int> keys = {}) {
    EventSlot& s = SlotAt(Slot);
    s.EventCommand = command;
    s.CommandHold = 0;
    return Drive([&s] { return s.EventCommand == EventCommandNone; }, std::move(keys));
  }

  std::unique_ptr<menutest::MenuInputRig> rig_;
  ScriptBox box_;
};

// The inn, as the scene a page is set for.
inline constexpr int InnScene = 6;

// The party made of these characters, in order.
inline void SetParty(std::initializer_list<int> ids) {
  for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = NoPartySlot;
  int slot = 0;
  for (int id : ids) PartyAdd(slot++, id);
}
inline void SetSpeech(int id, int speech) {
  if (UnitRecord* u = GetCharaUnit(id)) SetTplByte(*u, tpl::Speech, static_cast<std::uint8_t>(speech));
}
// Entry `entry` (1-5) of page `page`.
inline void SetEntry(EventPage& page, int entry, int kind, int a, int b = 0, int level = 1) {
  EventUnitEntry& e = page.Head.Entries[entry - 1];
  e.Kind = static_cast<std::uint8_t>(kind);
  e.A = static_cast<std::uint16_t>(a);
  e.B = static_cast<std::uint16_t>(b);
  e.Level = static_cast<std::uint8_t>(level);
}
