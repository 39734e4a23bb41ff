#include "ui/menu/MenuWaits.h"

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"

namespace {

template <typename GoOn>
void WaitGoOn(int frames, GoOn goOn) {
  SetCursorShape5();
  // The arrow comes back however the wait ends, its task killed too.
  ScopeExit arrow{[] { SetCursorShape0(); }};
  for (int waited = 0; !goOn(); ++waited) {
    if (frames != 0 && waited >= frames) break;
    WaitFrames(1);
  }
}

}  // namespace

void WaitForKeyBy(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*goOn)()) {
  WaitFrames(1);
  ScopeExit hide{[] { HideNextCursor(); }};
  if (frames == 0) ShowNextCursor(cursorMode, cursorArgument, anchor);
  WaitGoOn(frames, goOn);
}

void WaitForKey(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor) {
  WaitForKeyBy(frames, cursorMode, cursorArgument, anchor, [] { return AnyOptionKey(0); });
}

void WaitKeyOrFrames(int frames) {
  WaitFrames(1);
  WaitGoOn(frames, [] { return AnyOptionKey(1); });
}
