#include "event/screens/ScreenFades.h"

#include <exception>

#include "engine/common/TaskScheduler.h"
#include "engine/display/Display.h"
#include "engine/display/Screen.h"
#include "ui/MenuInput.h"

namespace {

constexpr int kFadeOut = 1, kFadeIn = 0;

// A task killed during a fade leaves the picture as it is, not white.
struct EndFadeOnUnwind {
  Screen& screen;
  int exceptions = std::uncaught_exceptions();
  ~EndFadeOnUnwind() {
    if (std::uncaught_exceptions() > exceptions) EndFade(screen);
  }
};

// Runs the fade until it is done or a go-on input skips to its end.
void RunFade(Screen& screen, int out) {
  const EndFadeOnUnwind guard{screen};
  StartFade(screen, out);
  while (!FadeDone(screen)) {
    WaitFrames(1);
    if (AnyOptionKey(1)) FinishFade(screen);
  }
}

}  // namespace

void FadeScreenOut() {
  Screen* screen = GetScreen();
  if (screen == nullptr || !InTask() || !PrepareFade(*screen)) return;
  RunFade(*screen, kFadeOut);
}

void FadeScreenIn() {
  Screen* screen = GetScreen();
  if (screen == nullptr || !InTask()) return;
  if (!screen->fade.prepared && !PrepareFade(*screen)) return;
  RunFade(*screen, kFadeIn);
  EndFade(*screen);
}
