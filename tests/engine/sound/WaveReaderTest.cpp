/*
 * Checks that the wave reader finds the format and samples of a RIFF file whatever chunks surround
 * them, and refuses what it cannot play. Tests put a file in a temporary folder, open it by a
 * relative name, then compare the reader's fields and the bytes it returns. Most files come from
 * the wave fixtures, whose counting samples show exactly which byte a read began at; others are
 * made by sox, so the reader also meets files these builders did not write.
 */
#include "engine/sound/WaveReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WaveFixtures.h"
#include "support/TempFolder.h"

using namespace wavefix;

namespace {

// Refused files give only `ok` as 0; the remaining fields then go unread, since the test moves on
// to the next case.
struct WaveExpect {
  int ok;
  int channels = 0;
  int bits = 0;
  std::uint32_t rate = 0;
  std::uint32_t dataLength = 0;
  std::uint32_t dataOffset = 0;  // 0: not checked
};

struct WaveCase {
  const char* name;
  std::string bytes;
  WaveExpect expect;
};

// Expected offsets add up what stands before the samples: 12 bytes of RIFF header, 24 of format
// chunk and 8 of the data chunk's own header, plus any extra chunk. The LIST row adds 32, an
// 8-byte header and a 24-byte body.
std::vector<WaveCase> WaveCases() {
  const std::string fmt = Fmt(2, 44100, 16);
  const std::string data = Chunk("data", Ramp16(100, 2));
  // A LIST chunk whose text holds "data" followed by a plausible size.
  const std::string list = Chunk("LIST", "INFOICMT" + Le32(12) + "data" + Le32(4) + "xxxx");
  // Only the bytes are cut: the data chunk's header still claims 400, so the expected 356 can come
  // only from what the file really holds.
  std::string truncated = Riff(fmt + data);
  truncated.resize(truncated.size() - 41);  // 359 data bytes held: 89 whole frames
  return {
      {"ExtraChunkBeforeFmt", Riff(Chunk("junk", std::string(30, 'j')) + fmt + data), {1, 2, 16, 44100, 400, 12 + 38 + 24 + 8}},
      {"DataBeyondFirstKilobyte", Riff(fmt + Chunk("JUNK", std::string(3000, '\0')) + data), {1, 2, 16, 44100, 400, 12 + 24 + 3008 + 8}},
      {"DataTagInsideList", Riff(list + fmt + data), {1, 2, 16, 44100, 400, 12 + 32 + 24 + 8}},
      {"OddChunkIsPadded", Riff(Chunk("odd ", "abc") + fmt + data), {1, 2, 16, 44100, 400, 12 + 12 + 24 + 8}},
      {"TruncatedData", truncated, {1, 2, 16, 44100, 356, 12 + 24 + 8}},
      {"EmptyData", Riff(fmt + Chunk("data", "")), {1, 2, 16, 44100, 0, 12 + 24 + 8}},
      {"FormatAfterData", Riff(data + fmt), {1, 2, 16, 44100, 400, 12 + 8}},
      {"NoDataChunk", Riff(fmt), {0}},
      {"NoFormatChunk", Riff(data), {0}},
      {"NotRiff", "RIFX" + Riff(fmt + data).substr(4), {0}},
      {"Compressed", Riff(Chunk("fmt ", Le16(2) + Fmt(2, 44100, 16).substr(10)) + data), {0}},
      {"TwentyFourBit", Riff(Fmt(2, 44100, 24) + data), {0}},
      {"ChunkSizeOverflows", Riff(fmt + "LIST" + Le32(0xFFFFFFF0u) + data), {0}},
      {"Empty", "", {0}},
  };
}

TEST(WaveReaderTest, ChunkLayouts) {
  TempFolder folder;
  for (const WaveCase& c : WaveCases()) {
    SCOPED_TRACE(c.name);
    folder.Write("t.wav", c.bytes);
    WaveReader reader;
    ASSERT_EQ(OpenWave(reader, ".\\t.wav"), c.expect.ok);
    if (!c.expect.ok) continue;
    EXPECT_EQ(reader.format.channels, c.expect.channels);
    EXPECT_EQ(reader.format.bitsPerSample, c.expect.bits);
    EXPECT_EQ(reader.format.samplesPerSec, c.expect.rate);
    EXPECT_EQ(reader.dataLength, c.expect.dataLength);
    if (c.expect.dataOffset != 0) {
      EXPECT_EQ(reader.dataOffset, c.expect.dataOffset);
    }
    // The whole data reads back as the ramp, and no further.
    std::vector<std::uint8_t> got(c.expect.dataLength + 64, 0xEE);
    std::uint32_t count = 0;
    // The buffer is 64 bytes larger than the data. Such a short read still returns 1 and reports
    // its size through `count`, which is 0 for the empty data chunk.
    ASSERT_EQ(ReadWave(reader, got.data(), static_cast<std::uint32_t>(got.size()), &count), 1);
    ASSERT_EQ(count, c.expect.dataLength);
    const std::string ramp = Ramp16(c.expect.dataLength / 4, 2);
    EXPECT_EQ(std::string(got.begin(), got.begin() + count), ramp);
    EXPECT_EQ(WaveDataLeft(reader), 0u);
  }
}

// 50 mono 16-bit frames make 100 bytes, so reads of 40 return 40, 40 and 20.
TEST(WaveReaderTest, ReadsInPiecesAndSeeks) {
  TempFolder folder;
  folder.Write("t.wav", Wave16(50, 1, 22050));
  WaveReader reader;
  // The file was written in lower case, so the open must match names regardless of case.
  ASSERT_EQ(OpenWave(reader, "T.WAV"), 1);
  std::uint8_t buf[40];
  std::uint32_t count = 0;
  ASSERT_EQ(ReadWave(reader, buf, 40, &count), 1);
  EXPECT_EQ(count, 40u);
  ASSERT_EQ(ReadWave(reader, buf, 40, &count), 1);
  EXPECT_EQ(count, 40u);
  EXPECT_EQ(buf[0], 21);  // frame 20 holds 21
  ASSERT_EQ(ReadWave(reader, buf, 40, &count), 1);
  EXPECT_EQ(count, 20u);
  // Seeks count bytes from the start of the samples: byte 2 is frame 1, which holds 2. A seek past
  // the end leaves nothing to read.
  SeekWave(reader, 2);
  ASSERT_EQ(ReadWave(reader, buf, 2, &count), 1);
  EXPECT_EQ(buf[0], 2);
  SeekWave(reader, 1000000);
  EXPECT_EQ(WaveDataLeft(reader), 0u);
}

TEST(WaveReaderTest, FilesMadeBySox) {
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  TempFolder folder;
  ASSERT_EQ(std::system("sox -n -r 22050 -c 1 -b 8 -e unsigned-integer m8.wav synth 0.1 sine 440"), 0);
  ASSERT_EQ(std::system("sox -n -r 44100 -c 2 -b 16 s16.wav synth 0.05 sine 440"), 0);
  WaveReader reader;
  ASSERT_EQ(OpenWave(reader, "m8.wav"), 1);
  EXPECT_EQ(reader.format.channels, 1);
  EXPECT_EQ(reader.format.bitsPerSample, 8);
  EXPECT_EQ(reader.format.samplesPerSec, 22050u);
  // 0.1 s at 22050 Hz is 2205 frames of one byte each.
  EXPECT_EQ(reader.dataLength, 2205u);
  // The same reader is opened again, so every field checked below must be replaced by the new
  // file's.
  ASSERT_EQ(OpenWave(reader, "s16.wav"), 1);
  EXPECT_EQ(reader.format.channels, 2);
  EXPECT_EQ(reader.format.bitsPerSample, 16);
  EXPECT_EQ(reader.format.blockAlign, 4);
  EXPECT_EQ(reader.dataLength, 2205u * 4u);
}

TEST(WaveReaderTest, MissingFile) {
  TempFolder folder;
  WaveReader reader;
  EXPECT_EQ(OpenWave(reader, ".\\SOUND\\NONE.WAV"), 0);
}

}  // namespace
