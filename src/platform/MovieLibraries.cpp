/*
 * Fills tables of FFmpeg function pointers at run time, one for decoding and one for encoding.
 * Each public function passes LoadOnce a loader that opens the four libraries and then takes the
 * functions named in an .inc list. The same list declares the table's fields in the header, so a
 * function added there gets both its pointer and its lookup.
 */
#include "platform/MovieLibraries.h"

#include <string>

#include "platform/SharedLibraries.h"

namespace plat {

namespace {

// Opens the libraries of the major versions the headers describe.
#define ORV_SONAME(lib, major) "lib" lib ".so." AV_STRINGIFY(major)
// The major version is part of the file name because the pointer types and structures come from
// the headers, and FFmpeg may change its binary interface between majors.
bool OpenMovieLibraries(SharedLibraries& libraries, std::string& missing) {
  return libraries.Open({ORV_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), ORV_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR),
                         ORV_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR),
                         ORV_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)},
                        missing);
}
#undef ORV_SONAME

// Holds a hidden return, so it works only where `libraries`, `api` and `missing` are in scope. The
// first function not found ends the load, leaving later pointers null.
#define ORV_TAKE_FUNCTION(name) \
  if (!libraries.Take(#name, api.name, missing)) return false;

bool Load(MovieLibraries& api, std::string& missing) {
  SharedLibraries libraries;
  if (!OpenMovieLibraries(libraries, missing)) return false;
#define ORV_MOVIE_FUNCTION(name) ORV_TAKE_FUNCTION(name)
#include "platform/MovieFunctions.inc"
#undef ORV_MOVIE_FUNCTION
  return true;
}

// Has its own list, so a missing encoding function does not stop movies from playing.
bool Load(EncoderLibraries& api, std::string& missing) {
  SharedLibraries libraries;
  if (!OpenMovieLibraries(libraries, missing)) return false;
#define ORV_ENCODER_FUNCTION(name) ORV_TAKE_FUNCTION(name)
#include "platform/EncoderFunctions.inc"
#undef ORV_ENCODER_FUNCTION
  return true;
}

#undef ORV_TAKE_FUNCTION

}  // namespace

// The lambda's parameter type picks the Load overload.
const MovieLibraries* LoadMovieLibraries() {
  return LoadOnce<MovieLibraries>([](MovieLibraries& api, std::string& missing) { return Load(api, missing); },
                                  "movies are skipped: the movie libraries could not be loaded");
}

const EncoderLibraries* LoadEncoderLibraries() {
  return LoadOnce<EncoderLibraries>([](EncoderLibraries& api, std::string& missing) { return Load(api, missing); },
                                    "movies cannot be written: the movie libraries could not be loaded");
}

}  // namespace plat
