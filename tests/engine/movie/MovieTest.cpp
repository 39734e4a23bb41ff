/*
 * Checks movies from the file up: the AVI reader that fetches single pictures, the step function
 * that turns elapsed time into a frame number, and the player that runs on its own clock. The
 * movie is generated so that its grey level tells which frame is on show, and time moves only when
 * a test changes g_millis or passes a time in. Damaged files go through both the reader and the
 * player, which may refuse them or end early but must not run on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "edition/Edition.h"
#include "engine/common/FrameClock.h"
#include "engine/movie/AviMovieStep.h"
#include "engine/movie/AviReader.h"
#include "engine/movie/MoviePlayer.h"
#include "platform/VideoEncoder.h"
#include "support/TempFolder.h"
#include "engine/movie/GreyMovie.h"
#include "support/MilliClock.h"

namespace {

using testclock::g_millis;
using testclock::TestClock;

// With 20 grey levels per frame the last picture, 11, is 220. A movie of more than 13 frames would
// reach 260, which wraps in a byte and would be mistaken for an early frame.
constexpr int MovieFrames = 12;

using greymovie::WriteMovie;

// The grey level of the middle of a picture, as the nearest frame number.
int FrameShown(const DibImage& image) {
  if (image.Empty()) return -1;
  // Row 12, column 16, three bytes a pixel: the middle of a 32 x 24 picture. Adding 10 before the
  // division rounds to the nearest frame, so a grey that coding shifted from 100 to 97 still gives
  // 107 / 20 = 5.
  const int grey = image.bits[static_cast<std::size_t>(12 * image.stride + 16 * 3)];
  return (grey + 10) / 20;
}

struct MovieTest : ::testing::Test {
  // The clock is set before its source is installed, so the first reading is already 7000.
  void SetUp() override {
    g_millis = 7000;
    SetMilliClockSource(TestClock);
    WriteMovie(folder, "GRAPHIC/MOVE/t.avi", MovieFrames);
  }
  void TearDown() override { SetMilliClockSource(nullptr); }
  TempFolder folder;
};

TEST_F(MovieTest, AviReaderFetchesTheFrameAskedFor) {
  AviReader reader;
  ASSERT_EQ(OpenAviFile(reader, ".\\\\GRAPHIC\\\\MOVE\\\\t.avi"), 1);
  EXPECT_EQ(reader.frameCount, MovieFrames);
  EXPECT_EQ(reader.frameWidth, 32);
  EXPECT_EQ(reader.frameHeight, 24);
  EXPECT_DOUBLE_EQ(AviFrameRate(reader), 10.0);
  // The order mixes steps, jumps both ways and a repeat, so the reader cannot pass by just
  // decoding onwards. It ends on 9, which the out-of-range loop below expects to find still
  // current.
  for (const int n : {0, 1, 5, 11, 2, 2, 9}) {
    ASSERT_EQ(GetAviFrame(reader, n), 1);
    EXPECT_EQ(FrameShown(reader.frame), n);
  }
  // Out of range: the current frame stays.
  for (const int n : {MovieFrames, -1, 1 << 30}) {
    EXPECT_EQ(GetAviFrame(reader, n), 1);
    EXPECT_EQ(reader.currentFrame, 9);
    EXPECT_EQ(FrameShown(reader.frame), 9);
  }
  CloseAvi(reader);
  // A closed reader reports failure, unlike an open one asked for a frame out of range, which
  // returns 1 and keeps its picture.
  EXPECT_EQ(GetAviFrame(reader, 0), 0);
}

// A damaged file may open or not. If it does not, the reader must be left with no frames; if it
// does, it may not claim more than the real movie has, and playing it must come to a stop.
TEST_F(MovieTest, MissingAndDamagedMoviesShowNothingOrEndEarly) {
  const std::string good = folder.Read("GRAPHIC/MOVE/t.avi");
  folder.Write("GRAPHIC/MOVE/half.avi", good.substr(0, good.size() / 2));
  folder.Write("GRAPHIC/MOVE/head.avi", good.substr(0, 300));
  std::string noise(5000, '\0');
  // A fixed formula instead of random numbers, so that a failure repeats with the same bytes.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
  folder.Write("GRAPHIC/MOVE/noise.avi", noise);
  folder.Write("GRAPHIC/MOVE/wave.avi", "RIFF\x24\0\0\0WAVEfmt ");
  std::string scrambled = good;
  // Starts at byte 400, leaving the beginning of the file as it was, and flips bits in every third
  // byte after it.
  for (std::size_t i = 400; i < scrambled.size(); i += 3) scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5A);
  folder.Write("GRAPHIC/MOVE/scrambled.avi", scrambled);
  for (const char* name : {"missing.avi", "half.avi", "head.avi", "noise.avi", "wave.avi", "scrambled.avi"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string("GRAPHIC\\MOVE\\") + name;
    AviReader reader;
    const int opened = OpenAviFile(reader, path.c_str());
    if (!opened) {
      EXPECT_EQ(reader.frameCount, 0);
      EXPECT_EQ(GetAviFrame(reader, 0), 0);
    }
    EXPECT_LE(reader.frameCount, MovieFrames);
    // The results are ignored, as a damaged frame may fail; what counts is getting through every
    // frame the reader claims to have.
    for (int n = 0; n < reader.frameCount; ++n) GetAviFrame(reader, n);
    MoviePlayer player;
    if (OpenMoviePlayer(player, path.c_str())) {
      EXPECT_LE(player.frameCount, MovieFrames);
      GrabMovieFrame(player);
      PlayMovie(player, 0, -1);
      // The limit of 40 turns, 4 seconds of movie time, is well over the 1.2 seconds of the whole
      // movie and keeps a player that never stops from hanging the test.
      for (int i = 0; i < 40 && player.state == 3; ++i) {
        g_millis += 100;
        GrabMovieFrame(player);
        ServeMovieEvents(player);
      }
      EXPECT_EQ(player.state, 1);
    } else {
      EXPECT_EQ(player.open, 0);
    }
  }
}

TEST(AviMovieStepTest, FramesFromElapsedTimeAtFullAndHalfSpeed) {
  // The movie runs at 10 frames a second; the deluxe edition passes a speed
  // in percent, the standard edition frames per second.
  const int full = MovieRateIsPercent ? 100 : 10;
  const int half = MovieRateIsPercent ? 50 : 5;
  // The steps of a row share one clock, so each result builds on the time carried before. At half
  // speed a frame takes 200 ms: 250 ms give one frame and carry 50, the next 250 make 300, one
  // frame and 100 carried, 99 more make 199 and no frame, and the last millisecond completes it.
  struct Step {
    std::uint32_t at;
    int frame;
    int carried;
  };
  struct Case {
    const char* name;
    int rate;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"full speed", full, {{1000, 1, 0}, {1250, 3, 50}, {1500, 6, 0}, {1599, 6, 99}, {1600, 7, 0}}},
      {"half speed", half, {{1000, 1, 0}, {1250, 2, 50}, {1500, 3, 100}, {1599, 3, 199}, {1600, 4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AviMovieClock clock;
    clock.playing = 1;
    for (const Step& s : c.steps) {
      StepAviMovie(clock, s.at, c.rate, 10.0, 100);
      EXPECT_EQ(clock.currentFrame, s.frame) << s.at;
      EXPECT_EQ(clock.carried, s.carried) << s.at;
    }
    EXPECT_EQ(clock.ended, 0);
  }
}

TEST(AviMovieStepTest, EndTrimLoopAndGuards) {
  const int full = MovieRateIsPercent ? 100 : 10;
  struct Case {
    const char* name;
    int rate;
    double movieRate;
    int frameCount;
    // Frames cut from the end, with -1 for none: 2 of 12 makes frame 9 the last one shown.
    int trim;
    int loop;
    int frameAfter;  // after 1 s more than the movie lasts
    int ended;
  };
  const Case cases[] = {
      {"plays to its last frame", full, 10.0, 12, -1, 0, 11, 1},
      {"trim cuts the end", full, 10.0, 12, 2, 0, 9, 1},
      {"loop goes back to 0", full, 10.0, 12, -1, 1, 0, 0},
      {"trim past the length", full, 10.0, 12, 12, 0, 0, 1},
      {"no frames", full, 10.0, 0, -1, 0, 0, 1},
      {"no frames, looping", full, 10.0, 0, -1, 1, 0, 1},
      {"zero speed", 0, 10.0, 12, -1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AviMovieClock clock;
    clock.playing = 1;
    clock.loop = c.loop;
    clock.endTrim = c.trim;
    StepAviMovie(clock, 5000, c.rate, c.movieRate, c.frameCount);
    // Exactly the time to the end: the looping movie lands on frame 0.
    const std::uint32_t toEnd = static_cast<std::uint32_t>(100 * (c.frameCount - 1 - (c.trim > 0 ? c.trim : 0)));
    StepAviMovie(clock, 5000 + (c.frameCount > 0 ? toEnd : 1000), c.rate, c.movieRate, c.frameCount);
    EXPECT_EQ(clock.currentFrame, c.frameAfter);
    EXPECT_EQ(clock.ended, c.ended);
    EXPECT_GE(clock.currentFrame, 0);
  }
  if constexpr (MovieRateIsPercent) {
    AviMovieClock clock;  // a file without a frame rate (scale 0)
    clock.playing = 1;
    StepAviMovie(clock, 5000, 100, 0.0, 12);
    EXPECT_EQ(clock.ended, 1);
  }
  // A clock that is not playing forgets its last step and carried time, so that a later start does
  // not count the time it stood still.
  AviMovieClock stopped;
  stopped.lastStep = 3;
  stopped.carried = 40;
  StepAviMovie(stopped, 5000, full, 10.0, 12);
  EXPECT_EQ(stopped.lastStep, -1);
  EXPECT_EQ(stopped.carried, 0);
}

TEST_F(MovieTest, SecondPlayerRunsOnItsOwnClock) {
  WriteMovie(folder, "GRAPHIC/MOVE_m/t.avi", MovieFrames);
  const std::string copy = MovieCopyPath(".\\\\GRAPHIC\\\\MOVE\\\\t.avi");
  EXPECT_EQ(copy, ".\\\\GRAPHIC\\\\MOVE_m\\t.avi");
  EXPECT_EQ(MovieCopyPath(".\\GRAPHIC\\MOVE\\t.avi"), ".\\GRAPHIC\\MOVE_m\\t.avi");
  MoviePlayer player;
  ASSERT_EQ(OpenMoviePlayer(player, copy.c_str()), 1);
  EXPECT_EQ(MovieLength(player), MovieFrames);
  EXPECT_DOUBLE_EQ(player.frameRate, 10.0);
  EXPECT_EQ(player.state, 1);
  EXPECT_EQ(player.pendingSeek, 0);
  EXPECT_EQ(FrameShown(player.frame), 0);
  // The first grab applies the seek to frame 0 that opening left pending.
  GrabMovieFrame(player);
  EXPECT_EQ(player.state, 2);
  EXPECT_EQ(player.pendingSeek, -1);

  // Play goes on from the current frame, here 0. At 10 frames a second 500 ms reach 5; at half
  // speed 400 ms add two, counted from the frame where the rate changed, which gives 7.
  PlayMovie(player, 0, -1);
  g_millis += 500;
  EXPECT_EQ(MovieFrame(player), 5);
  SetMovieRate(player, 50);
  g_millis += 400;
  EXPECT_EQ(MovieFrame(player), 7);
  PauseMovie(player);
  g_millis += 1000;
  GrabMovieFrame(player);
  EXPECT_EQ(MovieFrame(player), 7);
  EXPECT_EQ(FrameShown(player.frame), 7);
  // A stop frame holds the run there; the end event then stops it.
  SetMovieRate(player, 100);
  // From frame 7 a second would lead to 17, but the run is held at 9. The state changes only when
  // ServeMovieEvents handles the end.
  PlayMovie(player, 0, 9);
  g_millis += 1000;
  EXPECT_EQ(MovieFrame(player), 9);
  ServeMovieEvents(player);
  EXPECT_EQ(player.state, 1);
  // A seek pauses a player that does not run.
  SeekMovie(player, 3);
  GrabMovieFrame(player);
  EXPECT_EQ(MovieFrame(player), 3);
  EXPECT_EQ(player.state, 2);
  EXPECT_EQ(FrameShown(player.frame), 3);
  // Looping: at the end it runs again from frame 0.
  PlayMovie(player, 1, 11);
  g_millis += 800;
  ServeMovieEvents(player);
  EXPECT_EQ(player.state, 3);
  EXPECT_EQ(MovieFrame(player), 0);
  g_millis += 200;
  EXPECT_EQ(MovieFrame(player), 2);
  // Zero speed ends the run.
  SetMovieRate(player, 0);
  EXPECT_EQ(player.state, 1);
  CloseMoviePlayer(player);
  EXPECT_EQ(player.open, 0);
  EXPECT_EQ(OpenMoviePlayer(player, ".\\\\GRAPHIC\\\\MOVE_m\\\\none.avi"), 0);
}

}  // namespace
