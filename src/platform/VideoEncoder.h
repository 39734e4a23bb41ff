#pragma once
// Writes small movie files (AVI with Motion JPEG pictures): used by the
// sample data tool and by tests, never by the game.

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// Paints picture `frame` as 24-bit B, G, R rows, top row first.
using PaintPicture = std::function<void(int frame, std::uint8_t* bgr, int stride)>;

// The JPEG quantiser of the pictures: 2 keeps nearly every pixel's colour;
// a coarser one (up to 31) makes a long movie of many pictures far smaller.
inline constexpr int MovieFineQuantiser = 2;

// Writes `frames` pictures of width x height (even numbers) at `fps` frames
// per second to the host path. False (the file possibly half written) when
// the encoder or the file fails.
bool WriteMovieFile(const std::string& hostPath, int width, int height, int fps, int frames,
                    const PaintPicture& paint, int quantiser = MovieFineQuantiser);

}  // namespace plat
