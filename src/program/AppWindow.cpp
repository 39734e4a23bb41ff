#include "program/AppWindow.h"

#include <string>

#include "edition/Edition.h"
#include "engine/display/Display.h"
#include "engine/ime/ImeInput.h"
#include "engine/input/InputDevice.h"
#include "platform/Files.h"

void (*TestCommandRunner)(const std::string& line) = nullptr;

namespace {
bool g_windowHeld = false;
bool g_lockHeld = false;
}  // namespace

int CreateAppWindow(const char* className, const char* title) {
  // The lock comes first so a second instance never shows a window at all.
  if (!plat::AcquireInstanceLock(className)) {
    plat::ReportProblem("another copy of the game is already running; only one runs at a time");
    return 0;
  }
  g_lockHeld = true;
  // The lock of one user's copies lies in their lock folder; the save
  // folder's own keeps any second copy (another login, another lock folder)
  // from playing the same saves.
  if (plat::TakenFolder taken; !plat::AcquireSaveFolderLock(SaveFolder, &taken)) {
    // The folder whose lock was met: the save folder may be another game
    // folder's, reached through a link.
    if (taken.gameFolder)
      plat::ReportProblem("another copy of the game already plays the game folder " + taken.path +
                          "; only one copy plays a game folder at a time");
    else
      plat::ReportProblem(std::string("another copy of the game already plays the save folder ") + SaveFolder + " of " +
                          plat::WorkingFolder() + " (" + taken.path + "); only one copy plays a save folder at a time");
    return 0;
  }
  if (!plat::OpenWindow(title, plat::ScreenWidth, plat::ScreenHeight)) return 0;
  g_windowHeld = true;
  return 1;
}

void CloseAppWindow() {
  if (g_windowHeld) {
    plat::CloseWindow();
    g_windowHeld = false;
  }
  plat::ReleaseSaveFolderLock();
  if (g_lockHeld) {
    plat::ReleaseInstanceLock();
    g_lockHeld = false;
  }
}

void ShowAppWindow() { plat::ShowWindow(); }

void PostDestroyMessage() {
  plat::Event e;
  e.kind = plat::EventKind::Destroy;
  plat::PostEvent(e);
}

void MainWindowProc(const plat::Event& message) {
  InputMessageHook(message);
  WheelMessageHook(message);
  // The input method's strings reach its context whatever the window does.
  ImeMessageHook(message);
  switch (message.kind) {
    case plat::EventKind::Close:
      // Closing the window destroys it, as the system's default handling does.
      PostDestroyMessage();
      break;
    case plat::EventKind::Destroy:
      plat::HideWindow();
      plat::PostQuit(0);
      break;
    case plat::EventKind::Activate:
      if constexpr (HasSurfaceRecovery) {
        if (ScreenIsFullScreen()) {
          if (!message.active) {
            SetInputActive(0);
            break;
          }
          if (!message.minimized) RequestSurfaceRestore();
        }
        SetInputActive(message.active && !message.minimized ? 1 : 0);
      }
      break;
    case plat::EventKind::TestCommand:
      if (TestCommandRunner != nullptr)
        TestCommandRunner(message.text);
      else
        plat::ReportProblem("test command \"" + message.text + "\" ignored: this program carries no test commands");
      break;
    default:
      break;
  }
}
