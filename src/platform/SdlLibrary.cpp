/*
 * Fills a table of SDL2 function pointers by expanding SdlFunctions.inc into one symbol lookup per
 * name, so a single missing function fails the whole load.
 */
#include "platform/SdlLibrary.h"

#include <string>

#include "platform/SharedLibraries.h"

namespace plat {

namespace {

bool LoadSdl(SdlLibrary& api, std::string& missing) {
  SharedLibraries library;
  if (!library.Open({"libSDL2-2.0.so.0"}, missing)) return false;
#define ORV_SDL_FUNCTION(name) \
  if (!library.Take(#name, api.name, missing)) return false;
#include "platform/SdlFunctions.inc"
#undef ORV_SDL_FUNCTION
  return true;
}

}  // namespace

const SdlLibrary* LoadSdlLibrary() {
  return LoadOnce<SdlLibrary>(LoadSdl, SdlMissing);
}

}  // namespace plat
