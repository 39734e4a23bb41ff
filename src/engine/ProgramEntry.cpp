/*
 * Opens the window, starts the services and game data, then loops until the quit event. A waiting
 * event is handled before anything else, a frame that is not yet due idles, and otherwise one
 * frame runs and the clock is told it has ended. After the loop the services and data are
 * released, largely in reverse order of their start.
 */
#include "engine/ProgramEntry.h"

#include "edition/Edition.h"
#include "engine/AppWindow.h"
#include "engine/SceneDispatcher.h"
#include "engine/SceneWords.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "engine/common/FrameClock.h"
#include "engine/common/TaskScheduler.h"
#include "hooks/Services.h"
#include "platform/Platform.h"

namespace {

void RunOneFrame() {
  PollInput();
  // State 1 is tested before the scene and state 3 after it, so a close asked for during
  // SceneDispatcher happens in this frame, an opening in the next.
  if (ImeRequestState() == 1) {
    OpenIme();
    SetImeRequestState(2);
  }
  SceneDispatcher();
  ApplyQueuedImeString();
  if (ImeRequestState() == 3) {
    CloseIme();
    SetImeRequestState(0);
  }
  PresentFrame();
  UpdateSounds();
}

}  // namespace

int RunProgram() {
  if (!CreateAppWindow(WindowClassName, WindowTitle)) {
    CloseAppWindow();
    return -1;
  }
  ShowAppWindow();

  StartUpInput();
  StartUpIme();
  plat::ShowSystemCursor(false);  // the game draws its own
  Screen screen;
  StartUpDisplay(screen);
  StartUpSound();
  ResetTaskScheduler();
  StartPersistentData();
  LoadGameTables();
  NextScene = SceneBoot;
  g_SceneBlock.firstWord = 0;
  ResetCurrentWorldIndex();
  InitPartyState();
  FrameClock clock(60);

  for (;;) {
    if (plat::PeekEvent()) {
      plat::Event message;
      if (!plat::TakeEvent(message) || message.kind == plat::EventKind::Quit) break;
      MainWindowProc(message);
      continue;
    }
    if (clock.FrameWaiting()) {
      plat::IdleUntilDue(clock.TimeUntilDue());
      continue;
    }
    RunOneFrame();
    clock.EndFrame();
  }

  ReleasePartyState();
  FreeGameTables();
  StopPersistentData();
  KillAllTasks();
  ShutDownSound();
  ShutDownDisplay();
  ShutDownIme();
  ShutDownInput();
  CloseAppWindow();
  return plat::QuitCode();
}
