// The PNG decoder that reads the tile sheets of the sample art set.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PngWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string rgba;
  int w = 0, h = 0;
  if (plat::DecodePngRgba(data, size, rgba, w, h)) {
    // A picture taken is whole.
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
      __builtin_trap();
  }
  return 0;
}
