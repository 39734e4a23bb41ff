// The .WAV reader's chunk walk, and the data it then reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/sound/WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WaveReader reader;
  if (ParseWaveImage(reader, data, size) != 1) return 0;
  // What the reader promises: the data lies inside the file, in whole frames
  // of a format the mixer plays.
  if (std::uint64_t{reader.dataOffset} + reader.dataLength > size) __builtin_trap();
  if (reader.format.blockAlign == 0 || reader.dataLength % reader.format.blockAlign != 0) __builtin_trap();
  if (!MixableFormat(reader.format)) __builtin_trap();
  std::vector<std::uint8_t> samples(reader.dataLength);
  if (!samples.empty()) std::memcpy(samples.data(), data + reader.dataOffset, samples.size());
  SeekWave(reader, reader.dataLength / 2);
  if (WaveDataLeft(reader) > reader.dataLength) __builtin_trap();
  return 0;
}
