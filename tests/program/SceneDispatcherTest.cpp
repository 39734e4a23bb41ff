#include "program/SceneDispatcher.h"

#include <gtest/gtest.h>

#include "world/state/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "shell/making/NewScenarioRequest.h"
#include "shell/intro/OpeningScene.h"

namespace {

struct SceneDispatcherTest : ::testing::Test {
  void SetUp() override {
    KillAllTasks();
    ResetTaskScheduler();
    g_SceneBlock = SceneBlock{};
    NewScenarioRequest = {};
  }
  void TearDown() override { KillAllTasks(); }
};

int g_ticks = 0;
void Ticker(std::uintptr_t) {
  for (;;) {
    ++g_ticks;
    WaitFrames(1);
  }
}

TEST_F(SceneDispatcherTest, BootThenOpeningInSecondFrame) {
  NextScene = SceneBoot;
  CurrentScene = 1234;
  SceneDispatcher();
  EXPECT_EQ(NextScene, SceneOpening);
  EXPECT_EQ(CurrentScene, 1234);  // the boot scene leaves it alone
  SceneDispatcher();
  EXPECT_EQ(CurrentScene, SceneOpening);
  EXPECT_EQ(g_OpeningRunning, 1);  // the opening movie plays
  EXPECT_EQ(NextScene, SceneNone);
  OpeningState = -1;  // what a click, Enter or the movie's end does
  SceneDispatcher();
  EXPECT_EQ(g_OpeningRunning, 0);
  EXPECT_EQ(NextScene, SceneMainMenu);
}

TEST_F(SceneDispatcherTest, NoneAndUnknownCodesOnlyRunTasks) {
  g_ticks = 0;
  StartTask(Ticker, 0);
  for (std::int32_t code : {SceneNone, 1, 4999, 123456}) {
    NextScene = code;
    CurrentScene = 77;
    SceneDispatcher();
    EXPECT_EQ(NextScene, code) << code;
    EXPECT_EQ(CurrentScene, 77) << code;
  }
  EXPECT_EQ(g_ticks, 4);
  EXPECT_EQ(TaskCount(), 1);
}

TEST_F(SceneDispatcherTest, MainMenuClearsGameOver) {
  GameOverPending = 1;
  NextScene = SceneMainMenu;
  SceneDispatcher();
  EXPECT_EQ(GameOverPending, 0);
  EXPECT_EQ(CurrentScene, SceneMainMenu);
  EXPECT_EQ(NextScene, SceneNone);
}

// A task raises the new-scenario request and a new scene code in the same
// frame; the next frame serves the request first but still acts on the code
// it read before serving.
void Requester(std::uintptr_t) {
  NewScenarioRequest.request = 1;
  NextScene = SceneMainMenu;
  while (NewScenarioRequest.acknowledge == 0) WaitFrames(1);
}

TEST_F(SceneDispatcherTest, ScenarioRequestIsServedBeforeTheSceneCode) {
  NextScene = SceneNone;
  StartTask(Requester, 0);
  SceneDispatcher();
  EXPECT_EQ(NewScenarioRequest.request, 1);
  SceneDispatcher();
  EXPECT_EQ(NewScenarioRequest.request, 0);
  EXPECT_EQ(NewScenarioRequest.acknowledge, 1);
  // Served first (play, on the world map), then the main menu code read at
  // the start of the frame was acted on.
  EXPECT_EQ(LocationKind, LocationWorldMap);
  EXPECT_EQ(CurrentScene, SceneMainMenu);
}

}  // namespace
