/*
 * Looks up three Xlib functions at run time, then asks the X server for each extension by name
 * over a brief connection of its own.
 */
#include "platform/GpuProbe.h"

#include <string>

#include "platform/SharedLibraries.h"

namespace plat {

namespace {

// Xlib's functions, with its display as an opaque pointer (its headers'
// macros stay out of the platform's sources).
struct XlibProbe {
  void* (*XOpenDisplay)(const char*) = nullptr;
  int (*XQueryExtension)(void*, const char*, int*, int*, int*) = nullptr;
  int (*XCloseDisplay)(void*) = nullptr;
};

// The chain stops at the first failure and leaves later pointers null, so `api` may be called only
// after true.
bool LoadXlibProbe(XlibProbe& api, std::string& missing) {
  SharedLibraries library;
  return library.Open({"libX11.so.6"}, missing) && library.Take("XOpenDisplay", api.XOpenDisplay, missing) &&
         library.Take("XQueryExtension", api.XQueryExtension, missing) &&
         library.Take("XCloseDisplay", api.XCloseDisplay, missing);
}

}  // namespace

bool XServerMayDrawOnGpu() {
  XlibProbe api;
  std::string missing;
  if (!LoadXlibProbe(api, missing)) return true;
  void* display = api.XOpenDisplay(nullptr);
  if (display == nullptr) return true;
  bool found = false;
  for (const char* extension : {"DRI3", "DRI2", "NV-GLX"}) {
    int opcode = 0, event = 0, error = 0;
    // After one hit the remaining names are not asked; Xlib writes through all three pointers,
    // though only the answer counts here.
    found = found || api.XQueryExtension(display, extension, &opcode, &event, &error) != 0;
  }
  api.XCloseDisplay(display);
  return found;
}

}  // namespace plat
