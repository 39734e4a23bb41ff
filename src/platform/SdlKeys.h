#pragma once
// Virtual-key codes for SDL scancodes: the keys the game registers (Esc,
// Enter, Backspace, Delete, Space, arrows, keypad 0-9 and + -, digits,
// letters, the main-block + and - keys, Home, F1-F12, Shift). 0 for a key
// the game has no code for.

#include <SDL.h>

namespace plat {
int VirtualKeyOf(SDL_Scancode code);
}
