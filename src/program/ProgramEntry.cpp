/*
 * Brings up the window, input, display, sound and records in turn, runs the frame loop, then takes
 * them down. The loop handles waiting events first, idles until a frame is due, and otherwise runs
 * one frame. Input, input method, screen and sound objects are locals of RunProgram whose
 * addresses are handed to the engine, so they must outlive the loop and the shutdown calls after
 * it.
 */
#include "program/ProgramEntry.h"

#include <cstdio>
#include <memory>
#include <string>

#include "edition/Edition.h"
#include "program/AppWindow.h"
#include "program/FrameTimes.h"
#include "program/ProgramRecords.h"
#include "program/SceneDispatcher.h"
#include "world/state/SceneWords.h"
#include "program/StartupCheck.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "engine/common/FrameClock.h"
#include "engine/ime/ImeInput.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTables.h"
#include "ui/MouseCursor.h"
#include "world/records/GameHeader.h"
#include "platform/Files.h"
#include "platform/Platform.h"

namespace {

// Input is polled before the scene so its tasks see this frame's state; drawing is presented and
// sounds updated after them. An open request raised during the scene waits for the next frame,
// while a close request is served in the same one, after the queued string is applied.
void RunOneFrame() {
  ServeScreenModeToggle();
  PollInput();
  if (GetImeState() == ImeOpenRequested) {
    OpenIme();
    SetImeState(ImeOpen);
  }
  SceneDispatcher();
  ApplyQueuedImeString();
  if (GetImeState() == ImeCloseRequested) {
    CloseIme();
    SetImeState(ImeIdle);
  }
  PresentFrame();
  UpdateSounds();
}

}  // namespace

int RunProgram() {
  plat::FailWritesPastTheFileSizeLimit();
  if (!CreateAppWindow(WindowClassName, WindowTitle)) {
    // Creation can fail after a lock was taken, so the partial set-up is released here too.
    CloseAppWindow();
    return -1;
  }
  ShowAppWindow();

  InputDevice input;  // keeps the player's own pointer speed
  SetInputDevice(&input);
  RegisterGameKeys();
  ImeInput ime;
  ime.window = true;
  SetImeInput(&ime);
  plat::ShowSystemCursor(false);  // the game draws its own
  Screen screen;
  StartUpDisplay(screen);
  SoundSystem sound;  // silent, kept by the clock, when there is no audio device
  InitSoundSystem(sound);
  SetSoundTables(sound, SoundFileNames.data(), SoundParams.data(), SoundCount);
  SetSoundSystem(&sound);
  OpenProgramRecords();
  // Without its data the program runs on as it can, but says why.
  ReportStartupProblems();
  // The first SceneDispatcher call acts on this word and starts the scene chain.
  NextScene = SceneBoot;
  FrameClock clock(60);
  const std::unique_ptr<FrameTimeLog> frameTimes = FrameTimesWanted() ? std::make_unique<FrameTimeLog>() : nullptr;
  if (const std::string file = FrameTimesFile(); frameTimes && !file.empty() && !frameTimes->WriteEachFrameTo(file))
    plat::ReportProblem("the frame times cannot be written to " + file + "; only their table is printed");

  for (;;) {
    // Each event goes back to the top of the loop, so the queue is emptied before a frame runs.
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
    if (frameTimes) {
      const std::uint64_t start = plat::MonotonicMicroseconds();
      RunOneFrame();
      // The kind is read after the frame, so a frame that switches scenes counts under the new
      // screen.
      frameTimes->Record(CurrentScreenKind(), static_cast<std::uint32_t>(plat::MonotonicMicroseconds() - start));
    } else {
      RunOneFrame();
    }
    clock.EndFrame();
  }
  if (frameTimes) std::fputs(frameTimes->Report().c_str(), stderr);

  // Goes first because ending the tasks may still need the records, and sound, display and input
  // are still up at this point.
  CloseProgramRecords();
  ReleaseSoundSystem();
  ClearSoundTables(sound);
  ShutdownSoundSystem(sound);
  ShutDownDisplay();
  ReleaseImeContext();
  ClearKeys();
  ClearInputDevice();
  CloseAppWindow();
  return plat::QuitCode();
}
