#pragma once
// Internal to the platform layer: SDL's window kept to the size the X server
// gives it.
//
// SDL takes a full-screen window to cover its display as soon as it is
// shown, and leaves making it so to the window manager. On an X server
// without one (a bare server, some kiosk set-ups) the window keeps the size
// it was made with while SDL's surface and its renderer's output have the
// display's size, so a picture scaled and placed for those is cropped and
// shifted in the window. SDL follows every size change the server reports;
// what it has assumed, the server never reports.

#include <SDL.h>

#include "platform/SdlLibrary.h"

namespace plat {

// When `window` is an X11 window whose size on the server differs from
// SDL's own idea of it, tells SDL the window's true geometry, in the configure
// notice a window manager sends; SDL then reports the size change
// (SDL_WINDOWEVENT_SIZE_CHANGED) at its next pump. Nothing happens on another
// video driver, when the sizes agree or when libX11 cannot be had.
void MatchSdlToX11WindowSize(const SdlLibrary& sdl, SDL_Window* window);

}  // namespace plat
