#pragma once
// Deterministic synthesis of the sample music and effects, and the movie
// pictures of the sample movies.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/sound/SoundCatalog.h"

namespace sample {

// Interleaved 16-bit samples of the piece (music or effect) as the catalog
// describes it.
std::vector<std::int16_t> SynthesizePiece(const SoundPiece& piece, int seed);
// A RIFF PCM file of those samples.
std::string WaveFile(const SoundPiece& piece, const std::vector<std::int16_t>& samples);
// Paints picture `frame` of a sample movie: a background of the movie's own
// colour, a bar that moves with the frame and the frame number in digits.
void PaintMoviePicture(int seed, int frame, int frames, int width, int height, std::uint8_t* bgr, int stride);

}  // namespace sample
