// The camp driven frame by frame: its menu, sleep at camp and the hand-over
// of field effects from the sub-screens to the field.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/CampScreenFixture.h"
#include "camp/screen/CampScreen.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/Party.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "camp/screen/ScreenTaskBlock.h"
#include "support/fakes/CampScreenFake.h"
#include "field/life/MapUnitOps.h"
#include "event/runtime/TakingQuest.h"
#include "world/records/GameHeader.h"
#include "support/LockedDoor.h"
#include "support/MenuTestKit.h"
#include "world/state/Calendar.h"

namespace {

using namespace menutest;

constexpr int kCampFrameLimit = 4000;

// The sleep's ambush roll, scripted: counts the rolls and answers 1 on the
// roll numbered g_ambushAt (0-based; -1 never).
int g_ambushRolls = 0;
int g_ambushAt = -1;
int ScriptedAmbushRoll() { return g_ambushRolls++ == g_ambushAt ? 1 : 0; }

class CampRun {
 public:
  explicit CampRun(int mode = 1) : rig_(mode), mode_(mode) {
    g_CampServiceAnswers = CampServiceAnswers{};
    g_CampHookAnswers = CampHookAnswers{};
    g_CampServiceAnswers.standIns = 1;
    g_ambushRolls = 0;
    g_ambushAt = -1;
    SleepAmbushRoll = ScriptedAmbushRoll;
    g_GameHeader.sleptToday = 0;
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.autoSave = 0;
#endif
    LocationKind = LocationWorldMap;
    NextScene = SceneNone;
    SubScreenState = 0;
    block = ClearedScreenBlock();
    started = StartCampScreen(&block);
    rig_.Frame();
    rig_.Frame();
  }
  ~CampRun() {
    KillAllTasks();
    SleepAmbushRoll = CampAmbushRoll;
    g_CampServiceAnswers = CampServiceAnswers{};
  }
  // Chooses a menu entry with its key (or a click on its row in mode 0).
  void Choose(int choice) {
    if (mode_ == 0) {
      const int x = 450 + 14, y = (choice == 9 ? 410 : 122 + 32 * (choice - 1)) + 14;
      rig_.Frame({MoveTo(x, y), Press(kLeft, x, y)});
      rig_.Frame({Release(kLeft, x, y)});
    } else {
      rig_.Frame({KeyDown(Keypad(choice))});
      rig_.Frame({KeyUp(Keypad(choice))});
    }
  }
  // Runs frames until the camp ended (or the limit).
  // The rig's sounds never end by themselves: each frame ends them.
  void RunToEnd() {
    for (int i = 0; i < kCampFrameLimit && block.Running; ++i) Frame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Frame() {
    rig_.Frame();
    StopAllSounds();
  }
  void PressAnyKey() {
    rig_.Frame({KeyDown(13)});
    rig_.Frame({KeyUp(13)});
  }
  // Chooses "戻る" of a sub-screen (the status screen's row at 504, 520
  // unless another is given).
  void Back(int x = 504, int y = 520) {
    if (mode_ == 0) {
      rig_.Frame({MoveTo(x + 14, y + 14), Press(kLeft, x + 14, y + 14)});
      rig_.Frame({Release(kLeft, x + 14, y + 14)});
    } else {
      rig_.Frame({KeyDown(Keypad(9))});
      rig_.Frame({KeyUp(Keypad(9))});
    }
  }
  ScreenTaskBlock block{};
  int started = 0;

 private:
  MenuScreenRig rig_;
  int mode_;
};

TEST(CampScreen, EndChoiceClosesWithNoResultInEveryControlMode) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    CampRun run(mode);
    ASSERT_EQ(run.started, 1);
    EXPECT_EQ(run.block.Running, 1);
    EXPECT_EQ(run.block.RemoveTitleOnEnd, 0);
    EXPECT_NE(CampTitleSprite, nullptr);
    run.Choose(9);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(run.block.ResultCode, -1);
    EXPECT_EQ(run.block.KeysChoice, -1);
    EXPECT_EQ(CampTitleSprite, nullptr);
    EXPECT_EQ(PendingFieldEffect.id, -1);
  }
}

TEST(CampScreen, AFullSleepRestoresOncePerDay) {
  CampRun run;
  const std::uint32_t before = g_GameHeader.clock;
  run.Choose(5);
  run.Frames(400);
  EXPECT_EQ(g_GameHeader.clock - before, 320u);
  EXPECT_EQ(g_GameHeader.sleptToday, 1);
  EXPECT_EQ(g_ambushRolls, 2);  // at 80 and 160 only
  EXPECT_EQ(SubScreenState, CampStateMenu);
  EXPECT_EQ(run.block.Running, 1);
  // Again the same day: refused with its message, back to the menu, no time passes.
  run.Choose(5);
  run.Frames(3);
  run.PressAnyKey();
  run.Frames(3);
  EXPECT_EQ(g_GameHeader.clock - before, 320u);
  EXPECT_EQ(run.block.Running, 1);
  run.Choose(9);
  run.RunToEnd();
  EXPECT_EQ(run.block.Running, 0);
}

TEST(CampScreen, NoAmbushInATownAndAnAmbushBreaksTheSleep) {
  {
    CampRun run;
    LocationKind = LocationTown;
    run.Choose(5);
    run.Frames(400);
    EXPECT_EQ(g_ambushRolls, 0);
    EXPECT_EQ(g_GameHeader.sleptToday, 1);
    run.Choose(9);
    run.RunToEnd();
  }
  {
    CampRun run;
    g_ambushAt = 1;  // the check at 160
    const std::uint32_t before = g_GameHeader.clock;
    run.Choose(5);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(run.block.ResultCode, -1);
    EXPECT_EQ(g_GameHeader.clock - before, 160u);
    EXPECT_EQ(g_GameHeader.sleptToday, 0);
  }
}

TEST(CampScreen, AClaimedNightIsShortNeverAmbushedAndWaitsForTheEvent) {
  CampRun run;
  TakingQuest quest(ActionCampSleep);  // a quest page of the night at camp
  g_ambushAt = 0;
  const std::uint32_t before = g_GameHeader.clock;
  run.Choose(5);
  run.RunToEnd();
  EXPECT_EQ(run.block.Running, 0);
  EXPECT_EQ(g_GameHeader.clock - before, 160u);
  EXPECT_EQ(g_GameHeader.sleptToday, 0);
  EXPECT_EQ(g_ambushRolls, 0);
  EXPECT_EQ(CampEventPending, 0);
  EXPECT_EQ(quest.taken, 1);
}

// The hand-over is the same whichever sub-screen left the effect: the
// tactics stand-in leaves it here.
TEST(CampScreen, FieldEffectsOfAUseAreHandedToTheField) {
  struct Case {
    int effect, argument, atLock, keysPick;
    int stillOpen, result, resultArg, keys, calendar, mapMode;
  } cases[] = {
      {255, 2, 0, 0, 1, -1, -1, -1, 1, -1},
      {273, 1, 0, 0, 0, -1, -1, -1, 0, 1},
      {220, 3, 0, 0, 0, 220, 3, -1, 0, -1},     // no keys, no lock: no list
      {220, 3, 1, 9, 0, -1, 3, -1, 0, -1},      // the keys list cancelled
      {220, 3, 1, 1, 0, 220, 3, 1004, 0, -1},   // the lock chosen
      {261, 4, 0, 0, 0, 261, 4, -1, 0, -1},
      {275, 0, 0, 0, 0, 275, -1, -1, 0, -1},
      {278, 0, 0, 0, 0, 278, -1, -1, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    std::unique_ptr<LockedDoorAhead> door;
    if (c.atLock) door = std::make_unique<LockedDoorAhead>(4);
    CampRun run;
    if (c.atLock) LocationKind = LocationDungeon;
    int mapMode = -1;
    g_CampServiceAnswers.onScreen = [&](CampStandIn which, ScreenTaskBlock* b) {
      if (which == CampStandIn::Tactics) PendingFieldEffect = {c.effect, c.argument};
      if (which == CampStandIn::Map) mapMode = b->Mode;
    };
    run.Choose(6);
    run.Frames(10);
    bool calendarShown = false;
    if (c.calendar) {
      ASSERT_NE(CampTitleSprite, nullptr);
      calendarShown = LookOf(CampTitleSprite).text.find("暦") != std::string::npos;
      run.Choose(9);
      run.Frames(5);
    }
    if (c.keysPick) {
      ASSERT_NE(CampTitleSprite, nullptr);
      EXPECT_EQ(LookOf(CampTitleSprite).text, "錠");
      run.Choose(c.keysPick);
      run.Frames(5);
    }
    EXPECT_EQ(run.block.Running, c.stillOpen);
    if (c.stillOpen) {
      EXPECT_EQ(PendingFieldEffect.id, -1);
      run.Choose(9);
      run.RunToEnd();
    }
    EXPECT_EQ(run.block.ResultCode, c.result);
    EXPECT_EQ(run.block.ResultArg, c.resultArg);
    EXPECT_EQ(run.block.KeysChoice, c.keys);
    EXPECT_EQ(calendarShown, c.calendar == 1);
    EXPECT_EQ(mapMode, c.mapMode);
    EXPECT_EQ(PendingFieldEffect.id, -1);
  }
  LocationKind = LocationWorldMap;
}

TEST(CampScreen, EventsAndCollapsesCloseTheCampAndQuitGoesToTheTitle) {
  {
    CampRun run;
    g_CampServiceAnswers.onScreen = [](CampStandIn, ScreenTaskBlock*) { CampLeaveRequest = 1; };
    run.Choose(6);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(CampLeaveRequest, 0);
  }
  {
    CampRun run;
    g_CampServiceAnswers.onScreen = [](CampStandIn which, ScreenTaskBlock* b) {
      if (which == CampStandIn::TravelRecord) b->Mode = 1;
    };
    run.Choose(8);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(NextScene, SceneMainMenu);
    EXPECT_EQ(run.block.ResultCode, -1);
  }
}

// Rows 6 to 8 start their own screens (the stand-ins say which ran); sleep
// and the end of the camp start none.
TEST(CampScreen, EachRowStartsItsOwnScreen) {
  const struct {
    int choice;
    CampStandIn screen;
  } rows[] = {{6, CampStandIn::Tactics}, {7, CampStandIn::Settings}, {8, CampStandIn::TravelRecord}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.choice);
    CampRun run;
    std::vector<CampStandIn> ran;
    g_CampServiceAnswers.onScreen = [&ran](CampStandIn which, ScreenTaskBlock*) { ran.push_back(which); };
    run.Choose(row.choice);
    run.Frames(3);
    EXPECT_EQ(ran, std::vector<CampStandIn>{row.screen});
    EXPECT_EQ(run.block.Running, 1);
    run.Choose(9);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(ran.size(), 1u);
  }
}

TEST(CampScreen, AScreenThatCannotStartLeavesItsCallerFree) {
  {
    CampRun run;
    g_CampServiceAnswers.refuseStart = 1;
    run.Choose(7);
    run.Frames(3);
    EXPECT_EQ(run.block.Running, 1);  // back at the menu, not waiting
    EXPECT_EQ(SubScreenState, CampStateMenu);
    run.Choose(9);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
  }
  // No task free: the camp never starts and its caller's running word stays 0.
  ScreenTaskBlock block = ClearedScreenBlock();
  while (StartTask([](std::uintptr_t) { for (;;) WaitFrames(1); }, 0)) {
  }
  EXPECT_EQ(StartCampScreen(&block), 0);
  EXPECT_EQ(block.Running, 0);
  KillAllTasks();
}

// A camp killed while it sleeps (the program quitting, a test ending) lets
// go of its title and its sleep message with its task: the camp opened on
// the next display shows its own title and menu, sleeps and ends as ever.
TEST(CampScreen, ACampKilledWhileItSleepsOpensAgainOnTheNextDisplay) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      CampRun run;
      ASSERT_EQ(run.started, 1);
      run.Choose(CampChoiceSleep);
      run.Frames(3);
      ASSERT_EQ(g_PartyRecord.sleeping, 1);
      ASSERT_NE(CampTitleSprite, nullptr);
      // The field's block asks nothing of the completion: the camp itself
      // takes its title down.
      ASSERT_EQ(run.block.RemoveTitleOnEnd, 0);
      KillAllTasks();
      EXPECT_EQ(run.block.Running, 0);
      EXPECT_EQ(CampTitleSprite, nullptr);
      g_PartyRecord.sleeping = 0;
    }
    CampRun run;
    ASSERT_EQ(run.started, 1);
    ASSERT_NE(CampTitleSprite, nullptr);
    EXPECT_EQ(LookOf(CampTitleSprite).cell, EditionCell(CampTitleCell));
    run.Choose(CampChoiceSleep);
    run.Frames(400);
    EXPECT_EQ(g_GameHeader.sleptToday, 1);
    EXPECT_EQ(SubScreenState, CampStateMenu);
    run.Choose(9);
    run.RunToEnd();
    EXPECT_EQ(run.block.Running, 0);
    EXPECT_EQ(CampTitleSprite, nullptr);
  }
}

class CampRows : public CampScreenFixture {};

// The press that chooses a row belongs to the camp's menu alone: the screen
// it opens shows its own first menu, although the same key, or a click at
// the same place, would choose there too (member 2 of the equipment screen,
// 道具 of the belongings).
TEST_F(CampRows, EachScreenOpensOnItsFirstMenuInEveryControlMode) {
  struct Row {
    int choice;
    const char* title;
    int backX, backY;
  } const rows[] = {{1, "状態", 504, 520}, {2, "装備", 450, 410}, {3, "所持品", 450, 410}, {4, "使う", 450, 410}};
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    for (const Row& row : rows) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", row " << row.choice);
      CampRun run(mode);
      run.Choose(row.choice);
      run.Frames(3);
      ASSERT_NE(CampTitleSprite, nullptr);
      EXPECT_EQ(LookOf(CampTitleSprite).text, row.title);
      EXPECT_EQ(SubScreenState, 0);
      run.Back(row.backX, row.backY);
      run.Frames(3);
      EXPECT_EQ(run.block.Running, 1);
      EXPECT_EQ(LookOf(CampTitleSprite).text, "");
      EXPECT_EQ(SubScreenState, CampStateMenu);
      run.Choose(9);
      run.RunToEnd();
      EXPECT_EQ(run.block.Running, 0);
    }
  }
}

}  // namespace
