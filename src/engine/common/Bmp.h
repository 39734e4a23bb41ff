#pragma once
// Reads .BMP files into 16-bit 5-6-5 pixels for the display: 1-, 4-, 8-, 16-,
// 24- and 32-bit pictures, uncompressed or run-length encoded (8- and 4-bit),
// stored bottom-up or top-down, with any of the usual header versions.
// Colours are reduced by Pack565 (engine/common/Dib.h).
//
// A file that is not a sound picture (bad header, zero or oversized
// dimensions, pixels past the end of the file, a palette index beyond the
// palette) is refused as a whole; nothing larger than the limits below is
// ever allocated.

#include <cstddef>
#include <cstdint>
#include <functional>

// Limits on what a picture may claim; the game's largest is one screen.
inline constexpr int BmpMaxSide = 8192;
inline constexpr std::int64_t BmpMaxPixels = 4096 * 4096;
inline constexpr std::uint32_t BmpMaxFileBytes = 64u << 20;

// Where a picture's pixels are decoded: called once, with the picture's size,
// after its header has been checked; returns width * height pixels of memory
// (rows top first, no gaps), or null to refuse the picture. The display
// decodes straight into a new surface this way, without a copy between.
using BmpPixelPlace = std::function<std::uint16_t*(int width, int height)>;

// Decodes a whole file image into the memory `place` gives. Returns 1, or 0
// when the data is refused (what was written to that memory is then no picture).
int DecodeBmpInto(const std::uint8_t* data, std::size_t size, const BmpPixelPlace& place);
// Reads and decodes a game path (see engine/common/FileObject.h) as DecodeBmpInto.
int LoadBmpFile(const char* gamePath, const BmpPixelPlace& place);
