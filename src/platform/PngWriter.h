#pragma once
// Writes an RGB565 picture as an 8-bit RGB PNG file; reads PNG files back.

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// 5- and 6-bit channels widen to 8 bits by repeating their top bits, so
// pure white stays 255 and black stays 0.
inline std::uint8_t Expand5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
inline std::uint8_t Expand6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

bool WritePng565(const std::string& path, const std::uint16_t* pixels, int width, int height, int pitch);
bool WritePngRgb(const std::string& path, const std::uint8_t* rgb, int width, int height);
// Reads an 8-bit RGB or RGBA PNG into packed RGB bytes; false on any error.
bool ReadPngRgb(const std::string& path, std::string& rgb, int& width, int& height);
// Both readers refuse a picture of more than kPngMaxPixels pixels or a side
// above kPngMaxSide.
inline constexpr unsigned kPngMaxSide = 16384;
inline constexpr unsigned long long kPngMaxPixels = 1ull << 24;
// Decodes a PNG file image into packed RGBA bytes (8 bits a channel; opaque
// pictures get alpha 255); false on any error.
bool DecodePngRgba(const std::uint8_t* bytes, std::size_t size, std::string& rgba, int& width, int& height);

}  // namespace plat
