#pragma once
// A player reading a story scene, for the tools that run battles without an
// input script: while a line waits, the confirm key (the left button in the
// mouse-only control mode) goes down on one frame and up on the next.

#include "event/screens/ScriptScreens.h"
#include "platform/Platform.h"
#include "world/state/OptionValues.h"

// Posts this frame's half of the answer; `pressed` carries the key's state
// from one frame to the next.
inline void PostStoryLineAnswer(bool& pressed) {
  const bool mouse = OptionControlMode() == 0;
  plat::Event e;
  e.vk = mouse ? 1 : 13;
  if (pressed) {
    e.kind = mouse ? plat::EventKind::MouseUp : plat::EventKind::KeyUp;
    plat::PostEvent(e);
    pressed = false;
  } else if (IsScriptMessageOpen()) {
    e.kind = mouse ? plat::EventKind::MouseDown : plat::EventKind::KeyDown;
    plat::PostEvent(e);
    pressed = true;
  }
}
