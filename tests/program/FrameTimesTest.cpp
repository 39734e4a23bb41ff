/*
 * Checks frame time statistics from plain lists up to the printed table. SummarizeFrameTimes works
 * on a bare list, while FrameTimeLog takes a screen kind and a time for each frame, then reports
 * them or writes them to a file as they come. Times go in as whole microseconds and the report
 * shows milliseconds. The last test sets the global CurrentScene and reads back the kind of screen
 * it stands for.
 */
#include "program/FrameTimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "world/state/SceneWords.h"

namespace {

std::vector<std::uint32_t> OneTo(std::uint32_t n) {
  std::vector<std::uint32_t> v;
  // Counting down makes the summary find the ranks itself: taken as given, the 50th of 1 to 100
  // would be 51, not 50. Stopping at 1 keeps the unsigned i from wrapping.
  for (std::uint32_t i = n; i >= 1; --i) v.push_back(i);  // in no order
  return v;
}

TEST(FrameTimes, SummaryTakesRanksAndCountsFramesOverTheBudget) {
  // Ranks round up and the median is not averaged: of four frames it is the 2nd smallest, and the
  // 99th percentile is the 4th, since 3.96 becomes 4.
  struct Case {
    const char* what;
    std::vector<std::uint32_t> times;
    std::size_t count;
    double mean;
    std::uint32_t median, p99, worst;
    std::size_t over;
  } cases[] = {
      {"none", {}, 0, 0, 0, 0, 0, 0},
      {"one frame", {700}, 1, 700, 700, 700, 700, 0},
      {"1 to 100", OneTo(100), 100, 50.5, 50, 99, 100, 0},
      // Of 1,000 frames the 99th percentile is the 990th; one slow frame in
      // a hundred does not reach it, two do.
      {"1 to 1000", OneTo(1000), 1000, 500.5, 500, 990, 1000, 0},
      {"the budget itself is no frame over it", {16'667, 16'668, 500, 40'000}, 4, 18'458.75, 16'667, 40'000, 40'000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FrameTimeSummary s = SummarizeFrameTimes(c.times);
    EXPECT_EQ(s.count, c.count);
    EXPECT_DOUBLE_EQ(s.mean, c.mean);
    EXPECT_EQ(s.median, c.median);
    EXPECT_EQ(s.percentile99, c.p99);
    EXPECT_EQ(s.worst, c.worst);
    EXPECT_EQ(s.overBudget, c.over);
  }
}

TEST(FrameTimes, ReportGivesAllFramesThenEachKindThatHadFrames) {
  FrameTimeLog log;
  for (int i = 0; i < 3; ++i) log.Record(ScreenKind::Title, 1'000);
  log.Record(ScreenKind::Battle, 20'000);
  // The mean of all frames is (3 x 1000 + 20000) / 4 = 5750, shown as 5.75.
  const std::string report = log.Report();
  EXPECT_EQ(report,
            "frame times in ms\n"
            "  screen      frames     mean   median     99th    worst over 16.7\n"
            "  all              4     5.75     1.00    20.00    20.00         1\n"
            "  title            3     1.00     1.00     1.00     1.00         0\n"
            "  battle           1    20.00    20.00    20.00    20.00         1\n");
}

// Each frame goes to the file as it is recorded, numbered as the input
// scripts count frames; a file that cannot be made leaves the table alone.
TEST(FrameTimes, EachFrameIsWrittenToTheFileAsItEnds) {
  TempFolder folder;
  {
    // The block destroys this log before the file is read back.
    FrameTimeLog log;
    log.Record(ScreenKind::Title, 900);  // before the file: counted, not written
    ASSERT_TRUE(log.WriteEachFrameTo((folder.Path() / "frames.txt").string()));
    log.Record(ScreenKind::Field, 1'200);
    log.Record(ScreenKind::Camp, 45'000);
    log.Record(ScreenKind::Field, 300);
  }
  // Numbering starts when the file is opened, so the first field frame is 1 although a title frame
  // was recorded earlier.
  EXPECT_EQ(folder.Read("frames.txt"), "1 field 1200\n2 camp 45000\n3 field 300\n");

  FrameTimeLog log;
  EXPECT_FALSE(log.WriteEachFrameTo((folder.Path() / "no-such-folder" / "frames.txt").string()));
  log.Record(ScreenKind::Battle, 20'000);
  EXPECT_NE(log.Report().find("  battle           1    20.00"), std::string::npos) << log.Report();
}

TEST(FrameTimes, ScreenKindFollowsTheSceneWords) {
  // Other tests in the process share this global, so it is put back at the end; EXPECT_EQ does not
  // return on failure, so a wrong kind cannot skip that.
  const std::int32_t scene = CurrentScene;
  struct Case {
    std::int32_t scene;
    ScreenKind kind;
  } cases[] = {
      {SceneBoot, ScreenKind::Title},         {SceneOpening, ScreenKind::Title},
      {SceneMainMenu, ScreenKind::Title},     {LocationWorldMap, ScreenKind::Field},
      {LocationTown, ScreenKind::Field},      {LocationDungeon, ScreenKind::Field},
      {SceneBattleField, ScreenKind::Battle}, {SceneCovered, ScreenKind::Camp},
      {SceneEnding, ScreenKind::Ending},      {SceneGameOver, ScreenKind::Ending},
  };
  for (const Case& c : cases) {
    CurrentScene = c.scene;
    EXPECT_EQ(CurrentScreenKind(), c.kind) << c.scene;
  }
  CurrentScene = scene;
}

}  // namespace
