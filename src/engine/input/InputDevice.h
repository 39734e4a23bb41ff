#pragma once
// The input device: keyboard and mouse turned into per-frame states that game
// code polls. It is polled once at the start of every frame, so every task of
// a frame sees the same input. Mouse buttons are keys like the others (codes
// 1 left, 2 right, 4 middle): a click is a button that was let go.
//
// A key counts as pressed in the frame of its release: KeyHeld reports it
// each frame it is down, KeyTriggered once, in the frame it comes up (unless
// ResetKeys was called in between). A key pressed and released between two
// polls counts as held at the next poll and let go at the one after.

#include <cstdint>

#include "engine/common/PtrList.h"
#include "platform/Input.h"
#include "platform/Platform.h"

inline constexpr int KeyStateIdle = 0;
inline constexpr int KeyStateLetGo = 1;  // let go in this frame
inline constexpr int KeyStateHeld = 2;

inline constexpr int LeftDoubleClickFlag = 16;
inline constexpr int RightDoubleClickFlag = 32;

struct InputKey {
  int code = 0;  // virtual-key code
  int state = KeyStateIdle;
  int consumed = 0;  // set by ResetKeys: the coming release does not count
  // Let go when the window lost the focus: the key reads idle, even held,
  // until a poll finds it up; only a fresh press counts after that.
  int awaitsRelease = 0;
  std::uint32_t lastDownPoll = 0;  // the poll that last found it down (0 never)
  int setAside = 0;                // its presses are set aside (SetKeysAside)
  int asideListed = 0;             // one of the keys SetKeysAside was given
};

// A local of the program entry, published by SetInputDevice.
class InputDevice {
 public:
  // Keeps the pointer speed in use when it is made: the player's own.
  InputDevice();
  // Gives the player's own pointer speed back and frees the keys.
  ~InputDevice();
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  PtrList keys;  // of InputKey, in registration order
  // The first key registered with each code below KeyCodes (the screens ask
  // for keys by code many times a frame).
  static constexpr int KeyCodes = 256;
  InputKey* byCode[KeyCodes] = {};
  int mouseX = 0;
  int mouseY = 0;
  int messageFlags = 0;  // the last double-click message since the poll
  int leftDoubleClick = 0;
  int rightDoubleClick = 0;
  int wheelDelta = 0;      // the last wheel movement since the poll
  int wheelDirection = 0;  // 1 away from the user, -1 towards, 0 none
  plat::PointerSpeed savedSpeed;
  bool live = true;  // off while the window is inactive (deluxe edition)
  std::uint32_t polls = 0;  // polls so far
  // Every key idle, with no release to swallow or wait for and none set
  // aside: a poll that finds no key down leaves every key as it is, so it
  // need not ask each one (a headless run polls every pass of its tasks).
  bool keysQuiet = false;
  int asideWindow = 0;      // polls a key set aside must stay up to count again (SetKeysAside)
  // SetKeysAside's keys count only once every one of them has stayed up
  // for the window: until then each of them in use is set aside.
  bool quietPending = false;
};

void SetInputDevice(InputDevice* device);
void ClearInputDevice();

// The front end. Without a published device these do nothing and return 0.
int RegisterKey(int code);
// Registers the 76 keys the game reads, in the order of start-up.
void RegisterGameKeys();
void PollInput();
int KeyTriggered(int code);
int KeyHeld(int code);
int GetMouseX();
int GetMouseY();
int IsDoubleClick();  // 16 after a left double click, else 0
int IsWheelUp();
int IsWheelDown();
// Marks every key consumed: a key held now does not count when it is let go.
void ResetKeys();
// A key read by a screen is that screen's: a key let go in this frame reads
// idle for every later reader of the frame, and a key held now does not
// count when it is let go (as ResetKeys).
void ClaimKeys();
// A screen that must not take the keys of the one before it (a battle's
// orders after the walk that met the foe): while any of the `count` keys of
// `codes` is down, let go or was down in the last `polls` polls, each of
// them that is so is set aside: it reads idle, pressed again or not, until
// it has stayed up for `polls` polls. Once all of them have been up for
// `polls` polls they count as ever. So a walk that goes on tapping, with the
// key it walked by or another, gives no order; when none was in use at the
// call, every key counts at once. Other keys count at once.
void SetKeysAside(const int* codes, int count, int polls);
// The screen that set keys aside has ended: they count again at once (a
// key down now counts when it is pressed afresh).
void ReleaseKeysAside();
// The window procedure hands every message to both hooks.
void InputMessageHook(const plat::Event& message);
void WheelMessageHook(const plat::Event& message);
// Window activation: clears the clicks, the wheel and the mouse position;
// while inactive nothing is read. Losing the focus lets every key and button
// go (idle and consumed, as ResetKeys does): nobody is at the keys of an
// inactive window, and what was pressed before must not be read by every
// screen that follows. A key still down when the focus comes back counts
// only after it has been let go and pressed afresh. The standard edition's
// device has no such switch.
void SetInputActive(int active);
// Presets 0-6 of the game's mouse-speed option; any other gives the player's
// own speed back.
void SetMouseSpeed(int preset);
void RestoreMouseSpeed();
// Frees the key records (shutdown).
void ClearKeys();
