/*
 * Suspends a screen task until the player goes on or time runs out. The public functions differ
 * only in the go-on test, the pass-on test and whether the next cursor is used; all of them end up
 * in WaitGoOn, which polls once a frame.
 */
#include "ui/menu/MenuWaits.h"

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/input/InputDevice.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"

namespace {

int NothingPassedOn() { return 0; }

// With frames 3 it tests, waits a frame three times, tests once more and stops. The go-on test
// comes first, so it wins when both tests hold in one frame.
template <typename GoOn>
void WaitGoOn(int frames, GoOn goOn, int (*passOn)()) {
  SetCursorShape5();
  // The arrow comes back however the wait ends, its task killed too.
  ScopeExit arrow{[] { SetCursorShape0(); }};
  for (int waited = 0; !goOn(); ++waited) {
    // Returning here skips ClaimKeys, which leaves the key for the screen behind.
    if (passOn()) return;
    if (frames != 0 && waited >= frames) break;
    WaitFrames(1);
  }
  ClaimKeys();
}

void WaitWithCursor(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*goOn)(),
                    int (*passOn)()) {
  WaitFrames(1);
  // Set up before the cursor is shown, so leaving the wait by any path hides it.
  ScopeExit hide{[] { HideNextCursor(); }};
  if (frames == 0) ShowNextCursor(cursorMode, cursorArgument, anchor);
  WaitGoOn(frames, goOn, passOn);
}

int AnyGoOnKey() { return AnyOptionKey(0); }

}  // namespace

void WaitForKeyBy(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*goOn)()) {
  WaitWithCursor(frames, cursorMode, cursorArgument, anchor, goOn, NothingPassedOn);
}

void WaitForKey(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor) {
  WaitWithCursor(frames, cursorMode, cursorArgument, anchor, AnyGoOnKey, NothingPassedOn);
}

void WaitForKeyOrPassOn(int frames, int cursorMode, int cursorArgument, SpriteHandle* anchor, int (*passOn)()) {
  WaitWithCursor(frames, cursorMode, cursorArgument, anchor, AnyGoOnKey, passOn);
}

void WaitKeyOrFrames(int frames) {
  WaitFrames(1);
  WaitGoOn(frames, [] { return AnyOptionKey(1); }, NothingPassedOn);
}
