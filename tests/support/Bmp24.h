#pragma once
// A 24-bit bottom-up .BMP file image of the given pixels (0x00RRGGBB), for
// test and benchmark fixtures.

#include <cstdint>
#include <functional>
#include <string>

std::string Bmp24(int width, int height, const std::function<std::uint32_t(int x, int y)>& pixel);
