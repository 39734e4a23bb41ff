#pragma once
// Internal to the platform layer: SDL2's functions, taken from its shared
// library when the window backend or the sound output first needs them
// rather than linked into the programs, so that a process that never opens
// a window or a sound device (the headless backend, the tests, the tools)
// does not load SDL2's dependency tree at its start.

#include <SDL.h>

namespace plat {

struct SdlLibrary {
#define ORV_SDL_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/SdlFunctions.inc"
#undef ORV_SDL_FUNCTION
};

// What a caller reports when the library cannot be loaded.
inline constexpr const char* SdlMissing = "SDL2 could not be loaded";

// The functions, loaded at the first call; null when the library or a
// function is missing (said once on standard error).
const SdlLibrary* LoadSdlLibrary();

}  // namespace plat
