#include "ui/menu/MenuWaits.h"

#include "engine/common/TaskScheduler.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"

namespace {

template <typename GoOn>
void WaitGoOn(int frames, GoOn goOn) {
  SetCursorShape5();
  for (int waited = 0; !goOn(); ++waited) {
    if (frames != 0 && waited >= frames) break;
    WaitFrames(1);
  }
  SetCursorShape0();
}

}  // namespace

void WaitForKeyBy(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*goOn)()) {
  WaitFrames(1);
  if (frames == 0) ShowNextCursor(cursorMode, cursorArgument, anchor);
  WaitGoOn(frames, goOn);
  HideNextCursor();
}

void WaitForKey(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor) {
  WaitForKeyBy(frames, cursorMode, cursorArgument, anchor, [] { return AnyOptionKey(0); });
}

void WaitKeyOrFrames(int frames) {
  WaitFrames(1);
  WaitGoOn(frames, [] { return AnyOptionKey(1); });
}
