// The .BMP reader: every depth and form, run-length lines, palettes.
#include <cstddef>
#include <cstdint>

#include "engine/common/Bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > BmpMaxFileBytes) return 0;  // the loader refuses larger files
  Bitmap565 out;
  if (DecodeBmp(data, size, out) == 1) {
    // A picture taken is whole.
    if (out.width <= 0 || out.height <= 0 ||
        out.pixels.size() != static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height))
      __builtin_trap();
  }
  return 0;
}
