#include "platform/SdlKeys.h"

#include "platform/SdlLibrary.h"

namespace plat {

namespace {
// On a Japanese (JIS) keyboard the main block's plus key is the one right of
// L (";" and "+"), where a US keyboard has ";"; the key where a US keyboard
// has "=" and "+" carries "^" there. Scancodes name US positions, so the
// layout decides which of the two is the plus key.
bool JisLayout() {
  const SdlLibrary* sdl = LoadSdlLibrary();  // loaded by the backend that took the key
  return sdl != nullptr && sdl->SDL_GetKeyFromScancode(SDL_SCANCODE_EQUALS) == SDLK_CARET;
}
}  // namespace

int VirtualKeyOf(SDL_Scancode code) {
  if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return 65 + (code - SDL_SCANCODE_A);
  if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return 49 + (code - SDL_SCANCODE_1);
  if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return 112 + (code - SDL_SCANCODE_F1);
  if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return 97 + (code - SDL_SCANCODE_KP_1);
  switch (code) {
    case SDL_SCANCODE_0: return 48;
    case SDL_SCANCODE_KP_0: return 96;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_RETURN: return 13;
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_DELETE: return 46;
    case SDL_SCANCODE_SPACE: return 32;
    case SDL_SCANCODE_UP: return 38;
    case SDL_SCANCODE_DOWN: return 40;
    case SDL_SCANCODE_LEFT: return 37;
    case SDL_SCANCODE_RIGHT: return 39;
    case SDL_SCANCODE_KP_PLUS: return 107;
    case SDL_SCANCODE_KP_MINUS: return 109;
    case SDL_SCANCODE_EQUALS: return JisLayout() ? 0 : 187;
    case SDL_SCANCODE_SEMICOLON: return JisLayout() ? 187 : 0;
    case SDL_SCANCODE_MINUS: return 189;
    case SDL_SCANCODE_HOME: return 36;
    case SDL_SCANCODE_LSHIFT: return 16;
    case SDL_SCANCODE_RSHIFT: return 16;
    default: return 0;
  }
}

}  // namespace plat
