/*
 * Walks the chunks of a RIFF WAVE source to find its format and sample data, then serves the data
 * in pieces. OpenWave and ParseWaveImage share one walk and differ only in how bytes are fetched.
 * A successful walk leaves the read position at the first sample; SeekWave and ReadWave then move
 * it within the data. ReadWave opens the file again by its stored path, so it suits only readers
 * filled by OpenWave.
 */
#include "engine/sound/WaveReader.h"

#include <cstring>

#include "engine/common/FileObject.h"

namespace {

std::uint32_t Le32(const std::uint8_t* p) {
  // Each byte is widened before shifting, as a top byte of 128 or more would not fit a signed int.
  // The bytes 44 AC 00 00 (hex) give 44100.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// All or nothing: a short read counts as a failure.
bool ReadAt(FileObject& file, std::uint32_t position, void* buffer, std::uint32_t count) {
  std::uint32_t got = 0;
  return file.Seek(static_cast<std::int32_t>(position), 0) != 0 && file.Read(buffer, count, &got) != 0 &&
         got == count;
}

}  // namespace

namespace {

// The chunk walk over any source of bytes: `readAt(position, buffer, count)`
// reads exactly count bytes or fails.
template <typename ReadAt>
int WalkWave(WaveReader& reader, std::uint64_t fileSize, ReadAt&& readAt) {
  // Positions are handed to a signed seek.
  if (fileSize < 12 || fileSize > 0x7FFFFFFFu) return 0;

  std::uint8_t head[12];
  // The size field in bytes 4 to 7 is not used; the real file size bounds the walk.
  if (!readAt(0, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return 0;

  bool haveFormat = false;
  bool haveData = false;
  // Kept in 64 bits, so adding a chunk size near 4 GB cannot wrap round and send the walk
  // backwards.
  std::uint64_t position = 12;
  // Every chunk takes at least its 8-byte header, so the walk ends.
  while (position + 8 <= fileSize && !(haveFormat && haveData)) {
    std::uint8_t chunk[8];
    if (!readAt(static_cast<std::uint32_t>(position), chunk, 8)) return 0;
    const std::uint32_t size = Le32(chunk + 4);
    const std::uint64_t body = position + 8;
    if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0) {
      // A plain PCM format chunk has 16 bytes; the extra-size word may be
      // missing.
      std::uint8_t fmt[18] = {};
      // A size of 16 reads 16 bytes, and 18 or more reads 18; below 16 the file is refused.
      const std::uint32_t want = size < 18 ? size : 18;
      if (want < 16 || body + want > fileSize || !readAt(static_cast<std::uint32_t>(body), fmt, want)) return 0;
      reader.format.formatTag = Le16(fmt);
      reader.format.channels = Le16(fmt + 2);
      reader.format.samplesPerSec = Le32(fmt + 4);
      reader.format.avgBytesPerSec = Le32(fmt + 8);
      reader.format.blockAlign = Le16(fmt + 12);
      reader.format.bitsPerSample = Le16(fmt + 14);
      reader.format.extraSize = want == 18 ? Le16(fmt + 16) : 0;
      haveFormat = true;
    } else if (!haveData && std::memcmp(chunk, "data", 4) == 0) {
      reader.dataOffset = static_cast<std::uint32_t>(body);
      const std::uint64_t held = fileSize - body;
      // A data chunk that claims more than the file holds is cut: a size of 5000 with 1000 bytes
      // left gives 1000.
      reader.dataLength = static_cast<std::uint32_t>(size < held ? size : held);
      haveData = true;
    }
    // Chunks are padded to an even length, so one of 5 bytes is followed by the next header 6
    // bytes on.
    position = body + size + (size & 1u);
  }
  if (!haveFormat || !haveData) return 0;
  // Block size and byte rate follow from the rest; writers get them wrong
  // now and then, and the stream halves must hold whole frames.
  WaveFormat& f = reader.format;
  // Two channels of 16 bits give 4 bytes a frame, and at 44100 Hz a rate of 176400.
  f.blockAlign = static_cast<std::uint16_t>(f.channels * (f.bitsPerSample / 8u));
  f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
  // Checked after the two values are worked out again, so it judges the format the stream will
  // really use.
  if (!MixableFormat(f)) return 0;
  // With 4-byte frames, 1003 bytes become 1000.
  reader.dataLength -= reader.dataLength % reader.format.blockAlign;
  reader.readPosition = reader.dataOffset;
  return 1;
}

}  // namespace

int OpenWave(WaveReader& reader, const char* path) {
  reader = WaveReader{};
  reader.path = path != nullptr ? path : "";
  FileObject file;
  if (path == nullptr || file.Open(path, 0) == 0) return 0;
  const int ok = WalkWave(reader, file.Size(), [&](std::uint32_t position, void* buffer, std::uint32_t count) {
    return ReadAt(file, position, buffer, count);
  });
  if (ok == 0) {
    // A walk that fails halfway may have set some fields; they are dropped and only the path is
    // kept.
    reader = WaveReader{};
    reader.path = path;
  }
  return ok;
}

int ParseWaveImage(WaveReader& reader, const std::uint8_t* data, std::size_t size) {
  reader = WaveReader{};
  if (data == nullptr) return 0;
  const int ok = WalkWave(reader, size, [&](std::uint32_t position, void* buffer, std::uint32_t count) {
    // The second test subtracts instead of adding, so it cannot overflow; the first one keeps that
    // subtraction from going below zero.
    if (position > size || count > size - position) return false;
    std::memcpy(buffer, data + position, count);
    return true;
  });
  if (ok == 0) reader = WaveReader{};
  return ok;
}

void SeekWave(WaveReader& reader, std::uint32_t offset) {
  // An offset past the data lands on its end, where WaveDataLeft gives 0.
  if (offset > reader.dataLength) offset = reader.dataLength;
  reader.readPosition = reader.dataOffset + offset;
}

std::uint32_t WaveDataLeft(const WaveReader& reader) {
  const std::uint32_t end = reader.dataOffset + reader.dataLength;
  return reader.readPosition < end ? end - reader.readPosition : 0;
}

int ReadWave(WaveReader& reader, void* buffer, std::uint32_t count, std::uint32_t* countRead) {
  if (countRead != nullptr) *countRead = 0;
  const std::uint32_t left = WaveDataLeft(reader);
  if (count > left) count = left;
  // At the end of the data this succeeds with nothing read and does not open the file.
  if (count == 0) return 1;
  FileObject file;
  if (file.Open(reader.path.c_str(), 0) == 0) return 0;
  std::uint32_t got = 0;
  const int ok = file.Seek(static_cast<std::int32_t>(reader.readPosition), 0) != 0 && file.Read(buffer, count, &got) != 0;
  // Moves by what was really read. If the file has been cut short since it was opened, the
  // position stays put and WaveDataLeft remains above 0, so callers must look at the count as
  // well.
  reader.readPosition += got;
  if (countRead != nullptr) *countRead = got;
  return ok;
}
