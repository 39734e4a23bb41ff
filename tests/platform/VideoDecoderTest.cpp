#include "platform/VideoDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/VideoEncoder.h"
#include "support/TempFolder.h"

namespace {

constexpr int Frames = 3;
constexpr int Guard = 64;

// Every picture is decoded into a buffer of exactly stride x height bytes,
// followed by guard bytes that must stay as they were: the scaler writes past
// the end of its output for many widths (those below 15, and those whose
// remainder by 16 is 7-14), so it must never write into the caller's rows.
TEST(VideoDecoder, PicturesOfAnyWidthStayInsideTheirRows) {
  TempFolder folder;
  for (const int width : {2, 8, 14, 24, 30, 32, 40, 96}) {
    SCOPED_TRACE(width);
    const int height = 4;
    char name[32];
    std::snprintf(name, sizeof name, "m%d.avi", width);
    ASSERT_TRUE(plat::WriteMovieFile((folder.Path() / name).string(), width, height, 10, Frames,
                                     [&](int n, std::uint8_t* bgr, int stride) {
                                       for (int i = 0; i < stride * height; ++i) bgr[i] = static_cast<std::uint8_t>(60 * n);
                                     }));
    const std::string bytes = folder.Read(name);
    for (const bool fromMemory : {false, true}) {
      SCOPED_TRACE(fromMemory ? "from memory" : "from the file");
      auto decoder = fromMemory ? plat::VideoDecoder::OpenBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()))
                                : plat::VideoDecoder::Open(name);
      ASSERT_NE(decoder, nullptr);
      EXPECT_EQ(decoder->Info().width, width);
      EXPECT_EQ(decoder->Info().frameCount, Frames);
      const int stride = (width * 3 + 3) & ~3;
      for (int n = 0; n < Frames; ++n) {
        std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height + Guard, 0xAB);
        ASSERT_TRUE(decoder->DecodeFrame(n, bits.data(), stride)) << n;
        EXPECT_NEAR(bits[static_cast<std::size_t>(stride) + 3], 60 * n, 8) << n;
        for (int i = 0; i < Guard; ++i) ASSERT_EQ(bits[static_cast<std::size_t>(stride) * height + i], 0xAB) << n;
      }
    }
  }
}

TEST(VideoDecoder, DamagedImagesInMemoryAreRefused) {
  for (const std::string& bytes : {std::string(), std::string("RIFF"), std::string(1000, '\0')}) {
    EXPECT_EQ(plat::VideoDecoder::OpenBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end())), nullptr);
  }
}

}  // namespace
