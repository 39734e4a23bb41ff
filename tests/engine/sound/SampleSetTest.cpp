// The sample game folder's sounds and movies, as orv-sample-data writes
// them, read back through the game's own readers.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "edition/Edition.h"
#include "engine/movie/AviReader.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/sound/SoundTables.h"
#include "engine/sound/WaveReader.h"
#include "support/TempFolder.h"

namespace {

bool WriteSampleFolder(const TempFolder& folder) {
  const std::string tool = std::string(ORV_TEST_BINARY_DIR) + "/bin/orv-sample-data";
  if (!std::filesystem::exists(tool)) return false;
  const std::string command = tool + " --edition " + (IsDeluxe ? "deluxe" : "standard") + " --out " +
                              folder.Path().string() + " --diagnostic > /dev/null";
  return std::system(command.c_str()) == 0;
}

TEST(SampleSetTest, SoundFilesMatchTheSoundTablesAndMoviesOpen) {
  TempFolder folder;
  if (!WriteSampleFolder(folder)) GTEST_SKIP() << "orv-sample-data is not built";
  for (int n = 0; n < SoundCount; ++n) {
    SCOPED_TRACE(SoundFileNames[static_cast<std::size_t>(n)].data());
    const SoundParamRow row = SoundParams[static_cast<std::size_t>(n)];  // a copy: the fields are packed
    const int fileIndex = row.fileIndex, rate = row.sampleRate, channels = row.channels, bits = row.bitsPerSample,
              length = row.length;
    WaveReader reader;
    ASSERT_EQ(OpenWave(reader, SoundFileNames[static_cast<std::size_t>(fileIndex)].data()), 1);
    EXPECT_EQ(static_cast<int>(reader.format.samplesPerSec), rate);
    EXPECT_EQ(reader.format.channels, channels);
    EXPECT_EQ(reader.format.bitsPerSample, bits);
    EXPECT_EQ(static_cast<int>(reader.dataLength), length);
    // Pieces played once last less than the two-second ring; effects < 1 s.
    if (n >= MusicCount) {
      EXPECT_LT(reader.dataLength, reader.format.avgBytesPerSec);
    }
  }
  std::vector<std::string> movies = {"orv4_op.avi", "pro_0.avi", "pro_1.avi", "pro_2.avi", "epi_0a.avi", "epi_0c.avi",
                                     "Fwlogo.avi", "endc000.avi", "endc359.avi"};
  for (const std::string& name : movies) {
    SCOPED_TRACE(name);
    const std::string path = ".\\\\GRAPHIC\\\\MOVE\\\\" + name;
    AviReader reader;
    ASSERT_EQ(OpenAviFile(reader, path.c_str()), 1);
    EXPECT_GT(reader.frameCount, 0);
    EXPECT_EQ(GetAviFrame(reader, reader.frameCount - 1), 1);
    MoviePlayer player;
    EXPECT_EQ(OpenMoviePlayer(player, MovieCopyPath(path.c_str()).c_str()), IsDeluxe ? 1 : 0);
    if (name.rfind("endc", 0) == 0) {
      // A character's ending movie fits the epilogue, which slides it in
      // from 200 pixels off the screen beside its texts, and the
      // encyclopedia: 200 x 150, and a last picture of its own for the dead
      // after the one where the living stop.
      EXPECT_EQ(reader.frameWidth, 200);
      EXPECT_EQ(reader.frameHeight, 150);
      EXPECT_GE(reader.frameCount, 8);
    }
  }
}

}  // namespace
