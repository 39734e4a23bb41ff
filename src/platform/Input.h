#pragma once
// Keyboard and pointer state of the platform layer, beside the messages of
// Platform.h: the down state of every key and button (what the system's
// asynchronous key state reports), the pointer speed the game asks for, and
// the text-composition control that the IME front end needs.

namespace plat {

// True while the key or mouse button with this virtual-key code is down
// (1 left, 2 right, 4 middle button), as the messages taken so far tell, and
// also when it went down since the last call for this code even if it is up
// again: the system's asynchronous key state reports such a press, so a key
// tapped between two polls is not lost. The frame loop takes every waiting
// message before a frame runs, so at the frame's poll this is the state of
// that moment.
bool AsyncKeyDown(int vk);
// False when AsyncKeyDown would say false for every code: no key or button
// is down and none went down since it was last asked for.
bool AnyKeyDown();

// The pointer speed the game asks for, in the system's terms: two motion
// thresholds and an acceleration level 0-2. `desktop` keeps the desktop's own
// pointer behaviour. The desktop's settings are never changed: the speed is
// applied to the pointer's motion inside the game's full-screen window only,
// and leaves with the program however it ends.
struct PointerSpeed {
  bool desktop = true;
  int threshold1 = 0;
  int threshold2 = 0;
  int acceleration = 0;
};

void SetPointerSpeed(const PointerSpeed& speed);
PointerSpeed CurrentPointerSpeed();

// Applies the acceleration to one relative motion report: an axis moved by
// more than threshold 1 is doubled when the acceleration is at least 1, and
// by more than threshold 2 doubled again when it is 2.
void AcceleratePointerMotion(const PointerSpeed& speed, int& dx, int& dy);

// Drops the composition the input method holds, without ending text input.
void CancelTextComposition();

}  // namespace plat
