#pragma once
// Finds the format and the sample data of a RIFF .WAV file and reads the
// data piece by piece. The file is opened only for each read.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sound/SoundDevice.h"

struct WaveReader {
  std::string path;
  std::uint32_t dataOffset = 0;    // file position of the first sample byte
  std::uint32_t readPosition = 0;  // file position of the next read
  WaveFormat format;
  std::uint32_t dataLength = 0;    // bytes of sample data the file holds
};

// Walks the file's chunks: the "fmt " and "data" chunks are taken where they
// stand at the top level of the RIFF form (a tag inside another chunk is
// data of that chunk); the data length is cut to what the file holds, in
// whole frames. Returns 1, or 0 when the file cannot be read, is no WAVE
// form, lacks either chunk or has a format the mixer cannot play.
int OpenWave(WaveReader& reader, const char* path);
// The same walk over a whole file image in memory (the reader gets no path:
// its data is read from the image by the caller).
int ParseWaveImage(WaveReader& reader, const std::uint8_t* data, std::size_t size);
// Read position = start of the data + offset (at most the end of the data).
void SeekWave(WaveReader& reader, std::uint32_t offset);
// Reads up to `count` bytes of sample data, never past the data's end.
// Returns 1 (with *countRead possibly 0 at the end), or 0 when the file
// cannot be read.
int ReadWave(WaveReader& reader, void* buffer, std::uint32_t count, std::uint32_t* countRead);
// Bytes of sample data from the read position to the end of the data.
std::uint32_t WaveDataLeft(const WaveReader& reader);
