// The characters' ending movies of the art set: each shows its picture
// kind's being in colour up to the picture where a living character's movie
// stops (one before the last), and the same being in grey in the last one,
// where a dead character's movie stops, never a black picture. The prologue
// movies show their scenes to the end and come to rest on the last.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SampleData.h"
#include "art/ArtMovies.h"
#include "world/story/Prologue.h"

namespace {

constexpr int kWidth = 200, kHeight = 150, kFrames = 10;

struct Picture {
  std::vector<std::uint8_t> bgr = std::vector<std::uint8_t>(static_cast<std::size_t>(kWidth) * kHeight * 3);
  // Pixels that differ from the ground (the top-left pixel) by more than a little.
  int Figure() const {
    int n = 0;
    for (std::size_t i = 0; i < bgr.size(); i += 3)
      if (std::abs(bgr[i] - bgr[0]) + std::abs(bgr[i + 1] - bgr[1]) + std::abs(bgr[i + 2] - bgr[2]) > 60) ++n;
    return n;
  }
  // Pixels whose channels differ by more than a grey's tint.
  int Coloured() const {
    int n = 0;
    for (std::size_t i = 0; i < bgr.size(); i += 3) {
      const int b = bgr[i], g = bgr[i + 1], r = bgr[i + 2];
      if (std::abs(r - g) > 24 || std::abs(g - b) > 24 || std::abs(r - b) > 24) ++n;
    }
    return n;
  }
};

// The deluxe movies' painter over the packaged tiles (skipped where the
// tile package is missing).
class ArtMovies : public ::testing::Test {
 protected:
  void SetUp() override {
    SampleTarget target;
    target.deluxe = true;
    target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
    target.artFolder = "/usr/share/crawl/dat/tiles";
    if (!std::filesystem::exists(target.artFolder + "/player.png"))
      GTEST_SKIP() << "the tile package crawl-tiles-data is not installed";
    std::string error;
    movies = art::MoviePictures::Open(target, error);
    ASSERT_NE(movies, nullptr) << error;
  }
  std::unique_ptr<art::MoviePictures> movies;
};

TEST_F(ArtMovies, EndingMoviesShowTheLivingInColourAndTheDeadInGrey) {
  // The king, the queen, the hero and an adventurer of the cast (kind 1).
  for (const int kind : {240, 241, 237, 1}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    Picture first, living, dead;
    movies->PaintCharacter(kind, 0, kFrames, kWidth, kHeight, first.bgr.data(), kWidth * 3);
    movies->PaintCharacter(kind, kFrames - 2, kFrames, kWidth, kHeight, living.bgr.data(), kWidth * 3);
    movies->PaintCharacter(kind, kFrames - 1, kFrames, kWidth, kHeight, dead.bgr.data(), kWidth * 3);
    // A figure from the first picture on.
    EXPECT_GT(first.Figure(), 1000);
    EXPECT_GT(living.Figure(), 1000);
    EXPECT_GT(living.Coloured(), 1000);
    // The dead: the same figure, grey.
    EXPECT_GT(dead.Figure(), 1000);
    EXPECT_LT(dead.Coloured(), 50);
  }
}

// The game keeps a prologue movie's last picture while the text goes on:
// from its first seconds to its end every picture shows a scene, never a
// dark band, and its last seconds stand still.
TEST_F(ArtMovies, PrologueMoviesShowTheirScenesAndComeToRest) {
  constexpr int kW = 600, kH = 336, kFrames = 420;
  const auto paint = [&](int kind, int frame) {
    std::vector<std::uint8_t> bgr(static_cast<std::size_t>(kW) * kH * 3);
    movies->PaintPrologue(kind, frame, kFrames, kW, kH, bgr.data(), kW * 3);
    return bgr;
  };
  const auto brightness = [](const std::vector<std::uint8_t>& bgr) {
    long sum = 0;
    for (const std::uint8_t v : bgr) sum += v;
    return static_cast<double>(sum) / static_cast<double>(bgr.size());
  };
  for (const int kind : {PrologueFallen, PrologueMorning, PrologueDark}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    for (const int frame : {30, kFrames / 3, kFrames / 2, kFrames * 2 / 3, kFrames - 1})
      EXPECT_GT(brightness(paint(kind, frame)), 12.0) << "picture " << frame;
    EXPECT_EQ(paint(kind, kFrames - 40), paint(kind, kFrames - 1));
  }
}

}  // namespace
