// The .BMP reader: every depth and form, run-length lines, palettes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > BmpMaxFileBytes) return 0;  // the loader refuses larger files
  int width = 0, height = 0;
  std::vector<std::uint16_t> pixels;
  const int ok = DecodeBmpInto(data, size, [&](int w, int h) {
    // Asked once, with a size within the limits.
    if (!pixels.empty() || w <= 0 || h <= 0 || w > BmpMaxSide || h > BmpMaxSide ||
        static_cast<std::int64_t>(w) * h > BmpMaxPixels)
      __builtin_trap();
    width = w;
    height = h;
    pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    return pixels.data();
  });
  // A picture taken is whole.
  if (ok == 1 && (width <= 0 || height <= 0 || pixels.empty())) __builtin_trap();
  return 0;
}
