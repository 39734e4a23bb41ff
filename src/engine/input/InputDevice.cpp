/*
 * Turns key, mouse and wheel readings into states that stay put between polls. PollInput updates
 * each key through UpdateKey, lets HoldKeysAside overrule the outcome, then takes over the clicks
 * and wheel movement the message hooks left since the last poll. The query functions only read
 * these results, while ResetKeys, ClaimKeys and SetKeysAside mark keys so that later polls judge
 * them differently. Everything goes through the one published device, and a key must be registered
 * before it can be read. Code that marks keys outside the poll must also clear keysQuiet, or the
 * next poll may pass them over.
 */
#include "engine/input/InputDevice.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "edition/Edition.h"

namespace {

InputDevice* g_input = nullptr;

// The virtual-key codes the game reads, in the order they are registered.
constexpr int GameKeys[] = {
    27, 13, 8, 46, 32,                                              // Esc, Enter, Backspace, Delete, Space
    38, 40, 37, 39,                                                 // up, down, left, right
    96, 97, 98, 99, 100, 101, 102, 103, 104, 105,                   // keypad 0-9
    1, 4, 2,                                                        // left, middle, right button
    48, 49, 50, 51, 52, 53, 54, 55, 56, 57,                         // 0-9
    107, 109,                                                       // keypad + -
    73, 74, 75, 76, 77, 79, 85,                                     // I J K L M O U
    187, 189,                                                       // + - of the main block
    36,                                                             // Home
    112, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,     // F1-F12
    65, 66, 67, 68, 69, 70, 71, 72,                                 // A-H
    78,                                                             // N
    80, 81, 82, 83, 84,                                             // P-T
    86, 87, 88, 89, 90,                                             // V-Z
    16,                                                             // Shift
};
static_assert(sizeof GameKeys / sizeof GameKeys[0] == 76);

// Mouse-speed presets: threshold 1, threshold 2, acceleration.
constexpr int SpeedPresets[7][3] = {
    {0, 0, 0}, {10, 0, 1}, {7, 0, 1}, {4, 0, 1}, {4, 12, 2}, {4, 9, 2}, {4, 6, 2},
};

// Codes 0 to 255 come straight from the table, others from a walk of the list. Both give the first
// record registered with the code.
InputKey* FindKey(int code) {
  if (g_input == nullptr) return nullptr;
  if (code >= 0 && code < InputDevice::KeyCodes) return g_input->byCode[code];
  for (PtrListNode* n = g_input->keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    if (key->code == code) return key;
  }
  return nullptr;
}

// A key down at polls 5 and 6 and up at 7 and 8 reads held, held, let go, idle. The let-go state
// therefore lasts exactly one poll.
void UpdateKey(InputKey& key, std::uint32_t poll) {
  if (plat::AsyncKeyDown(key.code)) {
    key.state = key.awaitsRelease != 0 ? KeyStateIdle : KeyStateHeld;
    // Recorded even when the key reads idle, so a key set aside restarts its window for as long as
    // it is down.
    key.lastDownPoll = poll;
    return;
  }
  key.awaitsRelease = 0;
  // The mark lasts until the first poll that finds the key up, and swallows the release if there
  // is one.
  if (key.consumed != 0) {
    key.state = KeyStateIdle;
    key.consumed = 0;
  } else {
    key.state = key.state == KeyStateHeld ? KeyStateLetGo : KeyStateIdle;
  }
}

bool AllKeysQuiet(const InputDevice& device) {
  for (PtrListNode* n = device.keys.head; n != nullptr; n = n->next) {
    const auto* key = static_cast<const InputKey*>(n->item);
    // A key just let go is not quiet yet: one more poll has to turn it idle.
    if (key->state != KeyStateIdle || key->consumed != 0 || key->awaitsRelease != 0 || key->setAside != 0) return false;
  }
  return true;
}

// The window lost the focus: nothing that was down counts any more.
void LetEveryKeyGo(InputDevice& device) {
  device.keysQuiet = false;
  for (PtrListNode* n = device.keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    key->state = KeyStateIdle;
    key->consumed = 1;
    key->awaitsRelease = 1;
  }
}

bool WithinWindow(const InputDevice& device, std::uint32_t since) {
  // The unsigned difference stays right when the poll counter wraps. With a window of 3 and a key
  // last down at poll 10, polls up to 13 are within it and 14 is not.
  return device.polls - since <= static_cast<std::uint32_t>(device.asideWindow);
}

bool InUse(const InputDevice& device, const InputKey& key) {
  // Zero means never down. Without that test, a key never pressed would seem recently used during
  // the first polls.
  return key.state != KeyStateIdle || (key.lastDownPoll != 0 && WithinWindow(device, key.lastDownPoll));
}

// The keys set aside read idle until they have stayed up for the window.
void HoldKeysAside(InputDevice& device) {
  // Until SetKeysAside's keys are all quiet (none in use), each of them in
  // use is set aside.
  if (device.quietPending) {
    bool busy = false;
    for (PtrListNode* n = device.keys.head; n != nullptr; n = n->next) {
      auto* key = static_cast<InputKey*>(n->item);
      if (key->asideListed == 0 || !InUse(device, *key)) continue;
      key->setAside = 1;
      busy = true;
    }
    // The first pass that finds no listed key in use ends the wait; from then on no further key is
    // set aside.
    device.quietPending = busy;
  }
  for (PtrListNode* n = device.keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    if (key->setAside == 0) continue;
    // The window runs from the last poll that found the key down, so each new tap starts it again.
    if (key->state == KeyStateIdle && !WithinWindow(device, key->lastDownPoll)) {
      key->setAside = 0;
      continue;
    }
    if (key->state == KeyStateLetGo) key->state = KeyStateIdle;
    if (key->state != KeyStateHeld) continue;
    // The key reads idle now, and awaitsRelease keeps it idle at later polls while it stays down,
    // so its release never shows as let go.
    key->state = KeyStateIdle;
    key->consumed = 1;
    key->awaitsRelease = 1;
  }
}

void FreeKeys(InputDevice& device) {
  for (PtrListNode* n = device.keys.head; n != nullptr; n = n->next) delete static_cast<InputKey*>(n->item);
  PtrListClear(device.keys);
  // The table points at the records just deleted, so it has to be emptied along with the list.
  std::fill(std::begin(device.byCode), std::end(device.byCode), nullptr);
}

}  // namespace

InputDevice::InputDevice() : savedSpeed(plat::CurrentPointerSpeed()) {}

InputDevice::~InputDevice() {
  plat::SetPointerSpeed(savedSpeed);
  savedSpeed = plat::PointerSpeed{};
  FreeKeys(*this);
  if (g_input == this) g_input = nullptr;
}

void SetInputDevice(InputDevice* device) { g_input = device; }
void ClearInputDevice() { g_input = nullptr; }

int RegisterKey(int code) {
  if (g_input == nullptr) return 0;
  auto* key = new (std::nothrow) InputKey;
  if (key == nullptr) return 0;
  key->code = code;
  if (PtrListAppend(g_input->keys, key) == 0) {
    delete key;
    return 0;
  }
  // A second record for the same code is still listed and polled, but lookups keep finding the
  // first.
  if (code >= 0 && code < InputDevice::KeyCodes && g_input->byCode[code] == nullptr) g_input->byCode[code] = key;
  return 1;
}

void RegisterGameKeys() {
  for (int code : GameKeys) RegisterKey(code);
}

void PollInput() {
  if (g_input == nullptr || !g_input->live) return;
  InputDevice& d = *g_input;
  // Counted before the keys are updated, so the first poll is number 1 and 0 stays free to mean
  // never.
  ++d.polls;
  if (!d.keysQuiet || plat::AnyKeyDown()) {
    for (PtrListNode* n = d.keys.head; n != nullptr; n = n->next) UpdateKey(*static_cast<InputKey*>(n->item), d.polls);
    // Must follow the update, whose states it overrules, and precede the quiet check, which has to
    // see the marks it sets.
    HoldKeysAside(d);
    d.keysQuiet = AllKeysQuiet(d);
  }
  plat::MousePosition(d.mouseX, d.mouseY);
  d.leftDoubleClick = d.messageFlags & LeftDoubleClickFlag;
  d.rightDoubleClick = d.messageFlags & RightDoubleClickFlag;
  // Cleared once copied, so a double click is reported until the next poll and no longer.
  d.messageFlags = 0;
  d.wheelDirection = d.wheelDelta > 0 ? 1 : d.wheelDelta < 0 ? -1 : 0;
  d.wheelDelta = 0;
}

int KeyTriggered(int code) {
  const InputKey* key = FindKey(code);
  return key != nullptr && key->state == KeyStateLetGo ? 1 : 0;
}

int KeyHeld(int code) {
  const InputKey* key = FindKey(code);
  return key != nullptr && key->state == KeyStateHeld ? 1 : 0;
}

int GetMouseX() { return g_input != nullptr ? g_input->mouseX : 0; }
int GetMouseY() { return g_input != nullptr ? g_input->mouseY : 0; }
int IsDoubleClick() { return g_input != nullptr ? g_input->leftDoubleClick : 0; }
int IsWheelUp() { return g_input != nullptr && g_input->wheelDirection == 1 ? 1 : 0; }
int IsWheelDown() { return g_input != nullptr && g_input->wheelDirection == -1 ? 1 : 0; }

void ResetKeys() {
  if (g_input == nullptr) return;
  g_input->keysQuiet = false;
  // The state itself is untouched: a key already let go in this frame still reads as triggered
  // until the next poll, unlike after ClaimKeys.
  for (PtrListNode* n = g_input->keys.head; n != nullptr; n = n->next) static_cast<InputKey*>(n->item)->consumed = 1;
}

void ClaimKeys() {
  if (g_input == nullptr) return;
  g_input->keysQuiet = false;
  for (PtrListNode* n = g_input->keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    if (key->state == KeyStateLetGo) key->state = KeyStateIdle;
    // Only a key down now: one pressed later is a fresh press.
    if (key->state == KeyStateHeld) key->consumed = 1;
  }
}

void SetKeysAside(const int* codes, int count, int polls) {
  if (g_input == nullptr) return;
  InputDevice& d = *g_input;
  d.keysQuiet = false;
  const auto listed = [codes, count](int code) {
    for (int i = 0; i < count; ++i)
      if (codes[i] == code) return true;
    return false;
  };
  for (PtrListNode* n = d.keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    key->asideListed = listed(key->code) ? 1 : 0;
    key->setAside = 0;
  }
  // A negative count would turn into a huge window in the unsigned comparison of WithinWindow.
  d.asideWindow = polls > 0 ? polls : 0;
  d.quietPending = true;
  // Applied at once, so the current frame already reads the keys as idle. With a window of 10, a
  // listed key last down at poll 95 is set aside by a call at poll 100 and, if left alone, counts
  // again from poll 106.
  HoldKeysAside(d);
}

void ReleaseKeysAside() {
  if (g_input == nullptr) return;
  for (PtrListNode* n = g_input->keys.head; n != nullptr; n = n->next) {
    auto* key = static_cast<InputKey*>(n->item);
    // consumed and awaitsRelease stay as they are, which is why a key still down has to come up
    // before it counts.
    key->setAside = 0;
    key->asideListed = 0;
  }
  g_input->asideWindow = 0;
  g_input->quietPending = false;
}

void InputMessageHook(const plat::Event& message) {
  if (g_input == nullptr || !g_input->live || message.kind != plat::EventKind::MouseDoubleClick) return;
  // Assigned, not combined: of a left and a right double click between two polls, only the later
  // one is reported.
  if (message.vk == 1) g_input->messageFlags = LeftDoubleClickFlag;
  else if (message.vk == 2) g_input->messageFlags = RightDoubleClickFlag;
}

void WheelMessageHook(const plat::Event& message) {
  if (g_input == nullptr || !g_input->live || message.kind != plat::EventKind::Wheel) return;
  g_input->wheelDelta = message.wheel;
}

void SetInputActive(int active) {
  if constexpr (!HasInputActivation) return;
  if (g_input == nullptr) return;
  InputDevice& d = *g_input;
  d.messageFlags = 0;
  d.leftDoubleClick = d.rightDoubleClick = 0;
  d.wheelDelta = d.wheelDirection = 0;
  d.mouseX = d.mouseY = 0;
  // PollInput does nothing while live is off, so these marks wait for the first poll after the
  // focus returns.
  if (active != 1) LetEveryKeyGo(d);
  d.live = active == 1;
}

void SetMouseSpeed(int preset) {
  if (g_input == nullptr) return;
  // The range matches the seven rows of SpeedPresets.
  if (preset < 0 || preset > 6) {
    plat::SetPointerSpeed(g_input->savedSpeed);
    return;
  }
  plat::PointerSpeed speed;
  speed.desktop = false;
  speed.threshold1 = SpeedPresets[preset][0];
  speed.threshold2 = SpeedPresets[preset][1];
  speed.acceleration = SpeedPresets[preset][2];
  plat::SetPointerSpeed(speed);
}

void RestoreMouseSpeed() {
  if (g_input != nullptr) plat::SetPointerSpeed(g_input->savedSpeed);
}

void ClearKeys() {
  // The device stays published; with the table emptied, queries for codes 0 to 255 return 0 until
  // keys are registered again.
  if (g_input != nullptr) FreeKeys(*g_input);
}
