#include "platform/MovieLibraries.h"

#include <dlfcn.h>

#include <cstdio>
#include <iterator>
#include <string>

namespace plat {

namespace {

// The library names of the major versions the headers describe.
#define ORV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
constexpr const char* LibraryNames[] = {
    ORV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR),
    ORV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
    ORV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
    ORV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
};
#undef ORV_SONAME

// Looks `name` up in every library; false when none has it.
template <class Function>
bool Take(void* const* handles, const char* name, Function& out) {
  for (std::size_t i = 0; i < std::size(LibraryNames); ++i) {
    if (void* symbol = dlsym(handles[i], name)) {
      out = reinterpret_cast<Function>(symbol);
      return true;
    }
  }
  return false;
}

bool Load(MovieLibraries& api, std::string& missing) {
  void* handles[std::size(LibraryNames)] = {};
  for (std::size_t i = 0; i < std::size(LibraryNames); ++i) {
    handles[i] = dlopen(LibraryNames[i], RTLD_NOW | RTLD_LOCAL);
    if (handles[i] == nullptr) {
      missing = LibraryNames[i];
      return false;
    }
  }
  // The libraries stay loaded for the life of the program.
#define ORV_MOVIE_FUNCTION(name) \
  if (!Take(handles, #name, api.name)) { \
    missing = #name; \
    return false; \
  }
#include "platform/MovieFunctions.inc"
#undef ORV_MOVIE_FUNCTION
  return true;
}

}  // namespace

const MovieLibraries* LoadMovieLibraries() {
  static MovieLibraries api;
  static const bool loaded = [] {
    std::string missing;
    if (Load(api, missing)) return true;
    std::fprintf(stderr, "movies are skipped: the movie libraries could not be loaded (%s is missing)\n",
                 missing.c_str());
    return false;
  }();
  return loaded ? &api : nullptr;
}

}  // namespace plat
