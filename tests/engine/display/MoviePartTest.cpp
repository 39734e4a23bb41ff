#include <gtest/gtest.h>

#include <filesystem>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/display/DisplayTestKit.h"
#include "platform/PngWriter.h"
#include "platform/VideoEncoder.h"
#include "engine/movie/GreyMovie.h"
#include "support/MilliClock.h"

using namespace testkit;

namespace {

using testclock::g_millis;
using testclock::TestClock;

using greymovie::WriteMovie;

struct MoviePartTest : ::testing::Test {
  void SetUp() override {
    g_millis = 5000;
    SetMilliClockSource(TestClock);
  }
  void TearDown() override { SetMilliClockSource(nullptr); }
  // The frame number the screen shows at (x, y), from its grey level.
  int FrameAt(int x, int y) {
    const unsigned grey = plat::Expand6((d.At(x, y) >> 5) & 63);
    return static_cast<int>((grey + 10) / 20);
  }
  TestDisplay d;
};

// The stored path doubles its separators.
constexpr const char* kMovie = ".\\\\GRAPHIC\\\\MOVE\\\\t.avi";
// Deluxe callers pass a speed in percent, standard callers frames per second.
constexpr int kNormalRate = MovieRateIsPercent ? 100 : 10;

TEST_F(MoviePartTest, PlaysByTheClockStretchesEndsAndComesBackAfterALoss) {
  WriteMovie(d.folder, "GRAPHIC/MOVE/t.avi", 12);
  SpriteNode& n = d.NewNode();
  SetNodeMovie(d.screen, n, kNormalRate, kMovie, 0, 0, 1, 0, -1);
  SetNodeMoviePos(n, 100, 100);
  EXPECT_EQ(GetNodeMovieLength(n), 0);  // opened at the next render
  ASSERT_EQ(d.Frame(), 1);
  EXPECT_EQ(GetNodeMovieLength(n), 12);
  EXPECT_EQ(FrameAt(116, 112), 1);  // the first step moves one frame
  EXPECT_EQ(d.At(140, 112), 0);     // 32 pixels wide
  g_millis += 100;
  d.Frame();
  EXPECT_EQ(FrameAt(116, 112), 2);
  g_millis += 250;  // two frames and 50 ms carried
  d.Frame();
  EXPECT_EQ(FrameAt(116, 112), 4);
  g_millis += 50;
  d.Frame();
  EXPECT_EQ(FrameAt(116, 112), 5);

  // Drawn at a size of its own.
  SpriteNode& sized = d.NewNode();
  SetNodeMovie(d.screen, sized, kNormalRate, kMovie, 64, 48, 0, 0, -1);
  SetNodeMoviePos(sized, 300, 300);
  SeekNodeMovie(sized, 3);
  d.Frame();
  SeekNodeMovie(sized, 3);
  d.Frame();
  EXPECT_EQ(FrameAt(300, 300), 3);
  EXPECT_EQ(FrameAt(363, 347), 3);
  EXPECT_EQ(IsNodeMovieEnded(sized), 1);  // not playing

  // A lost movie surface is made again and filled where the edition recovers.
  LoseSurface(n.movie.node->surface);
  if constexpr (HasSurfaceRecovery) {
    EXPECT_EQ(d.Frame(), 1);
    EXPECT_EQ(FrameAt(116, 112), 5);
  } else {
    RestoreSurface(n.movie.node->surface);
  }

  // Trimmed by 2, it ends on frame 9.
  SetNodeMovieTrim(n, 2);
  g_millis += 2000;
  d.Frame();
  EXPECT_EQ(IsNodeMovieEnded(n), 1);
  EXPECT_EQ(FrameAt(116, 112), 9);
  CloseNodeMovie(d.screen, n);
  d.Frame();
  EXPECT_EQ(d.At(116, 112), 0);
}

TEST_F(MoviePartTest, TheDeluxeEditionPrefersTheSecondCopy) {
  WriteMovie(d.folder, "GRAPHIC/MOVE/t.avi", 12);
  WriteMovie(d.folder, "GRAPHIC/MOVE_m/t.avi", 12);
  SpriteNode& n = d.NewNode();
  SetNodeMovie(d.screen, n, kNormalRate, kMovie, 0, 0, 1, 1, -1);
  d.Frame();
  ASSERT_TRUE(n.movie.node);
  EXPECT_EQ(n.movie.node->opened, 1);
  EXPECT_EQ(n.movie.node->player.open, HasDirectShow ? 1 : 0);
  EXPECT_EQ(GetNodeMovieLength(n), 12);
  // A movie that opens with neither reader shows nothing and, played once, ends.
  SpriteNode& none = d.NewNode();
  SetNodeMovie(d.screen, none, kNormalRate, ".\\\\GRAPHIC\\\\MOVE\\\\none.avi", 0, 0, 1, 0, -1);
  EXPECT_EQ(d.Frame(), 1);
  EXPECT_EQ(IsNodeMovieEnded(none), 1);
}

}  // namespace
