#pragma once
// Internal to the platform layer: FFmpeg's decoding functions, taken from
// its shared libraries when the first movie is opened rather than linked
// into the programs, so that a start-up does not pay for loading them and a
// machine without them still plays (its movies are skipped). The movie
// writer (sample data, tests) takes its encoding functions the same way, so
// that no program or test links FFmpeg's dependency tree.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace plat {

struct MovieLibraries {
#define ORV_MOVIE_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/MovieFunctions.inc"
#undef ORV_MOVIE_FUNCTION
};

// The functions, loaded at the first call; null when a library or a function
// is missing (said once on standard error).
const MovieLibraries* LoadMovieLibraries();

struct EncoderLibraries {
#define ORV_ENCODER_FUNCTION(name) decltype(&::name) name = nullptr;
#include "platform/EncoderFunctions.inc"
#undef ORV_ENCODER_FUNCTION
};

// The movie writer's functions, loaded at the first call; null when a
// library or a function is missing (said once on standard error).
const EncoderLibraries* LoadEncoderLibraries();

}  // namespace plat
