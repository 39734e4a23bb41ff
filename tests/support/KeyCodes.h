#pragma once
// Virtual-key codes that the tests press.

namespace keycode {

inline constexpr int kEnter = 13;
inline constexpr int kUp = 38, kDown = 40;
inline constexpr int kKeypad0 = 96, kKeypad1 = 97, kKeypad2 = 98, kKeypad3 = 99, kKeypad4 = 100, kKeypad7 = 103, kKeypad8 = 104,
                     kKeypad9 = 105;
inline constexpr int kKeypadPlus = 107, kKeypadMinus = 109;
inline constexpr int kF5 = 0x74;
// The letter keys that walk the party.
inline constexpr int kNorth = '8', kSouth = 'K', kWest = 'U', kEast = 'O';

}  // namespace keycode
