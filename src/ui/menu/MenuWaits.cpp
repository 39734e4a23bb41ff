#include "ui/menu/MenuWaits.h"

#include "engine/common/TaskScheduler.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"

namespace {

void WaitGoOn(int frames, int allKeys) {
  SetCursorShape5();
  for (int waited = 0; !AnyOptionKey(allKeys); ++waited) {
    if (frames != 0 && waited >= frames) break;
    WaitFrames(1);
  }
  SetCursorShape0();
}

}  // namespace

void WaitForKey(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor) {
  WaitFrames(1);
  if (frames == 0) ShowNextCursor(cursorMode, cursorArgument, anchor);
  WaitGoOn(frames, 0);
  HideNextCursor();
}

void WaitKeyOrFrames(int frames) {
  WaitFrames(1);
  WaitGoOn(frames, 1);
}
