/*
 * Starts the scene that NextScene asks for and then runs the scheduled tasks, once per call. Each
 * scene case records itself in CurrentScene, starts its scene and sets NextScene to SceneNone, so
 * the following calls only run tasks until another scene is requested. Boot instead starts the
 * cursor and event slot tasks and passes on to the opening.
 */
#include "program/SceneDispatcher.h"

#include "program/AppWindow.h"
#include "world/state/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "event/slots/EventSlotTask.h"
#include "shell/making/NewScenarioRequest.h"
#include "shell/intro/OpeningScene.h"
#include "shell/title/MainMenu.h"
#include "ui/hud/FieldHud.h"
#include "field/main/FieldMain.h"
#include "world/state/OptionValues.h"
#include "shell/ending/EndingScene.h"
#include "shell/gameover/GameOver.h"
#include "ui/MouseCursor.h"
#include "world/records/GameHeader.h"
#include "platform/Platform.h"

// The running words are globals because their addresses are handed to the scenes, which go on
// after the dispatcher call returns.
std::int32_t g_OpeningRunning = 0;
std::int32_t g_EndingRunning = 0;
std::int32_t g_MainMenuRunning = 0;

void SceneDispatcher() {
  // The code read here decides this call, even when serving a new-scenario
  // request below changes the word.
  const std::int32_t code = NextScene;
  ServeNewScenarioRequest();

  switch (code) {
    case SceneBoot:
      StartCursorTask();
      StartEventSlotTasks();
      // The opening starts on the next call, since this one has already read its code.
      NextScene = SceneOpening;
      break;
    case SceneOpening:
      CurrentScene = SceneOpening;
      g_OpeningRunning = 1;
      StartOpeningScene(&g_OpeningRunning);
      // Written after the start call, so it replaces any scene word set during it.
      NextScene = SceneNone;
      break;
    case SceneEnding:
      CurrentScene = SceneEnding;
      g_EndingRunning = 1;
      StartEndingScene(&g_EndingRunning);
      NextScene = SceneNone;
      break;
    case SceneMainMenu:
      RestoreMouseSpeed();
      MuteMusic(0);
      MuteEffects(0);
      GameOverPending = 0;
      CurrentScene = SceneMainMenu;
      g_MainMenuRunning = 1;
      StartMainMenu(&g_MainMenuRunning);
      NextScene = SceneNone;
      break;
    case ScenePlay:
      CurrentScene = ScenePlay;
      SetMouseSpeed(OptionMousePreset());
      // The option says on while the call takes mute, hence the inversion: music on gives 0.
      MuteMusic(OptionMusicOn() ? 0 : 1);
      MuteEffects(OptionEffectsOn() ? 0 : 1);
      SetHudModeA1();
      SetHudModeB3();
      StartHudTaskA();
      StartHudTaskB();
      StartFieldScene();
      NextScene = SceneNone;
      break;
    case SceneGameOver:
      CurrentScene = SceneGameOver;
      StartGameOverScene();
      NextScene = SceneNone;
      break;
    case SceneQuit:
      PostDestroyMessage();
      NextScene = SceneNone;
      break;
    default:
      break;
  }
  // Runs whatever the code was. A scene word set by a task here is acted on at the next call.
  RunTasks();
}
