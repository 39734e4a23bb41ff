#include "ui/MenuInput.h"

#include "edition/Edition.h"
#include "engine/input/InputDevice.h"
#include "shell/GameHeader.h"

namespace {

constexpr int kLeftButton = 1;

// The letter pad: M J K L U I O 7 8 9 stand for the digits 0 to 9.
constexpr int kLetterPad[10] = {'M', 'J', 'K', 'L', 'U', 'I', 'O', '7', '8', '9'};
constexpr int kKeypad0 = 96;

struct KeyGroup {
  int first;
  int second;  // 0: none
  bool holds;  // the group can be tested as held
};

constexpr KeyGroup kGroups[20] = {
    {kKeypad0 + 0, kLetterPad[0], true}, {kKeypad0 + 1, kLetterPad[1], true},
    {kKeypad0 + 2, kLetterPad[2], true}, {kKeypad0 + 3, kLetterPad[3], true},
    {kKeypad0 + 4, kLetterPad[4], true}, {kKeypad0 + 5, kLetterPad[5], true},
    {kKeypad0 + 6, kLetterPad[6], true}, {kKeypad0 + 7, kLetterPad[7], true},
    {kKeypad0 + 8, kLetterPad[8], true}, {kKeypad0 + 9, kLetterPad[9], true},
    {13, 0, true},    // Enter (held also by the left button)
    {40, 0, true},    // Down
    {38, 0, true},    // Up
    {37, 0, false},   // Left
    {39, 0, false},   // Right
    {8, 0, false},    // BackSpace
    {46, 0, false},   // Delete
    {32, 0, false},   // Space
    {107, 187, true}, // keypad + or the "+;" key
    {109, 189, true}, // keypad - or the "-" key
};

}  // namespace

int GetControlMode() {
  const int mode = g_GameHeader.options.controlMode;
  if constexpr (IsStandard) return mode == 1 ? 1 : 0;
  return mode;
}

int NumberKeyTriggered(int index) {
  if (index < 0 || index >= 20) return 0;
  const KeyGroup& g = kGroups[index];
  return (KeyTriggered(g.first) || (g.second != 0 && KeyTriggered(g.second))) ? 1 : 0;
}

int NumberKeyHeld(int index) {
  if (index < 0 || index >= 20 || !kGroups[index].holds) return 0;
  const KeyGroup& g = kGroups[index];
  if (KeyHeld(g.first) || (g.second != 0 && KeyHeld(g.second))) return 1;
  return (index == 10 && KeyHeld(kLeftButton)) ? 1 : 0;
}

namespace {

int KeyboardGoOn(int allKeys) {
  if (!allKeys) return NumberKeyTriggered(10);
  for (int i = 0; i < 20; ++i)
    if (NumberKeyTriggered(i)) return 1;
  return 0;
}

}  // namespace

int AnyOptionKey(int allKeys) {
  switch (GetControlMode()) {
    case 0: return KeyTriggered(kLeftButton) ? 1 : 0;
    case 1: return KeyboardGoOn(allKeys);
    case 2: return (KeyboardGoOn(allKeys) || KeyTriggered(kLeftButton)) ? 1 : 0;
    default: return 0;
  }
}

