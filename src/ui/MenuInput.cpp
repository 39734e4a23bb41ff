#include "ui/MenuInput.h"

#include <cstring>

#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"

namespace {


// A digit is its keypad key, its key on the top row, or for 0-6 the letter
// pad M J K L U I O.
constexpr int kLetterPad[7] = {'M', 'J', 'K', 'L', 'U', 'I', 'O'};
constexpr int kKeypad0 = 96;
constexpr int kTopRow0 = '0';

struct KeyGroup {
  int codes[3];  // 0: none
  bool holds;    // the group can be tested as held
};

constexpr KeyGroup DigitGroup(int d) { return {{kKeypad0 + d, kTopRow0 + d, d < 7 ? kLetterPad[d] : 0}, true}; }

constexpr KeyGroup kGroups[20] = {
    DigitGroup(0), DigitGroup(1), DigitGroup(2), DigitGroup(3), DigitGroup(4),
    DigitGroup(5), DigitGroup(6), DigitGroup(7), DigitGroup(8), DigitGroup(9),
    {{13, 0, 0}, true},     // Enter (held also by the left button)
    {{40, 0, 0}, true},     // Down
    {{38, 0, 0}, true},     // Up
    {{37, 0, 0}, false},    // Left
    {{39, 0, 0}, false},    // Right
    {{8, 0, 0}, false},     // BackSpace
    {{46, 0, 0}, false},    // Delete
    {{32, 0, 0}, false},    // Space
    {{107, 187, 0}, true},  // keypad + or the "+;" key
    {{109, 189, 0}, true},  // keypad - or the "-" key
};

template <typename Test>
bool AnyCode(const KeyGroup& g, Test test) {
  for (int code : g.codes)
    if (code != 0 && test(code)) return true;
  return false;
}

}  // namespace

int GetControlMode() {
  return OptionControlMode();
}

int NumberKeyTriggered(int index) {
  if (index < 0 || index >= 20) return 0;
  return AnyCode(kGroups[index], KeyTriggered) ? 1 : 0;
}

int NumberKeyHeld(int index) {
  if (index < 0 || index >= 20 || !kGroups[index].holds) return 0;
  if (AnyCode(kGroups[index], KeyHeld)) return 1;
  return (index == 10 && KeyHeld(LeftButton)) ? 1 : 0;
}

namespace {

int KeyboardGoOn(int allKeys) {
  if (!allKeys) return NumberKeyTriggered(KeyGroupEnter);
  for (int i = 0; i < 20; ++i)
    if (NumberKeyTriggered(i)) return 1;
  return 0;
}

}  // namespace

int AnyOptionKey(int allKeys) {
  switch (GetControlMode()) {
    case ControlMouse: return KeyTriggered(LeftButton) ? 1 : 0;
    case ControlKeyboard: return KeyboardGoOn(allKeys);
    case ControlKeyboardAndMouse: return (KeyboardGoOn(allKeys) || KeyTriggered(LeftButton)) ? 1 : 0;
    default: return 0;
  }
}

int ArrowKeyDigit(const char* keys) {
  if (keys == nullptr) return -1;
  constexpr struct {
    int group;
    char digit;
  } kArrows[] = {{KeyGroupUp, '8'}, {KeyGroupDown, '2'}, {KeyGroupLeft, '4'}, {KeyGroupRight, '6'}};
  for (const auto& a : kArrows)
    if (std::strchr(keys, a.digit) != nullptr && NumberKeyTriggered(a.group)) return a.digit - '0';
  return -1;
}
