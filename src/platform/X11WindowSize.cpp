// Compiled on its own, outside the unity batches: SDL_syswm.h brings Xlib's
// headers, whose macros (None, Bool, Status, ...) stay out of every other
// source.
#include "platform/X11WindowSize.h"

#include <SDL_syswm.h>

#include <cstring>
#include <string>

#include "platform/SharedLibraries.h"

namespace plat {

namespace {

// Xlib's functions, from the library SDL's video driver has loaded, and
// SDL's own way to the window's X11 handles (in SDL_syswm.h, not in the
// backend's table).
struct X11WindowApi {
  decltype(&::SDL_GetWindowWMInfo) SDL_GetWindowWMInfo = nullptr;
  decltype(&::XGrabServer) XGrabServer = nullptr;
  decltype(&::XUngrabServer) XUngrabServer = nullptr;
  decltype(&::XGetGeometry) XGetGeometry = nullptr;
  decltype(&::XTranslateCoordinates) XTranslateCoordinates = nullptr;
  decltype(&::XSendEvent) XSendEvent = nullptr;
  decltype(&::XFlush) XFlush = nullptr;
};

bool LoadX11WindowApi(X11WindowApi& api, std::string& missing) {
  SharedLibraries library;
  return library.Open({"libSDL2-2.0.so.0", "libX11.so.6"}, missing) &&
         library.Take("SDL_GetWindowWMInfo", api.SDL_GetWindowWMInfo, missing) &&
         library.Take("XGrabServer", api.XGrabServer, missing) &&
         library.Take("XUngrabServer", api.XUngrabServer, missing) &&
         library.Take("XGetGeometry", api.XGetGeometry, missing) &&
         library.Take("XTranslateCoordinates", api.XTranslateCoordinates, missing) &&
         library.Take("XSendEvent", api.XSendEvent, missing) && library.Take("XFlush", api.XFlush, missing);
}

}  // namespace

void MatchSdlToX11WindowSize(const SdlLibrary& sdl, SDL_Window* window) {
  const char* driver = sdl.SDL_GetCurrentVideoDriver();
  if (window == nullptr || driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  const X11WindowApi* x = LoadOnce<X11WindowApi>(LoadX11WindowApi, "cannot ask the X server for the window's size");
  if (x == nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (x->SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window own = info.info.x11.window;
  // The server answers and takes the notice with no other client between:
  // a window manager's change comes after it, and SDL follows that too.
  x->XGrabServer(display);
  Window root = 0, child = 0;
  int left = 0, top = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  int sdlWidth = 0, sdlHeight = 0;
  sdl.SDL_GetWindowSize(window, &sdlWidth, &sdlHeight);
  if (x->XGetGeometry(display, own, &root, &left, &top, &width, &height, &border, &depth) != 0 &&
      (static_cast<int>(width) != sdlWidth || static_cast<int>(height) != sdlHeight) &&
      x->XTranslateCoordinates(display, own, root, 0, 0, &left, &top, &child) != 0) {
    // A sent notice gives the position on the root window, as a window
    // manager's does.
    XEvent notice;
    std::memset(&notice, 0, sizeof notice);
    notice.xconfigure.type = ConfigureNotify;
    notice.xconfigure.display = display;
    notice.xconfigure.event = own;
    notice.xconfigure.window = own;
    notice.xconfigure.x = left;
    notice.xconfigure.y = top;
    notice.xconfigure.width = static_cast<int>(width);
    notice.xconfigure.height = static_cast<int>(height);
    notice.xconfigure.border_width = static_cast<int>(border);
    x->XSendEvent(display, own, False, StructureNotifyMask, &notice);
  }
  x->XUngrabServer(display);
  x->XFlush(display);
}

}  // namespace plat
