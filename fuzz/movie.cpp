// Movies through FFmpeg's in-memory input: the header, then a few pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/VideoDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto decoder = plat::VideoDecoder::OpenBytes(std::vector<std::uint8_t>(data, data + size));
  if (decoder == nullptr) return 0;
  const plat::VideoInfo& info = decoder->Info();
  const int stride = (info.width * 3 + 3) & ~3;
  // Exactly the rows the game gives it: a write past them is caught.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * static_cast<std::size_t>(info.height));
  for (const int frame : {0, 1, 3, 0, info.frameCount - 1})
    if (frame >= 0) decoder->DecodeFrame(frame, bits.data(), stride);
  return 0;
}
