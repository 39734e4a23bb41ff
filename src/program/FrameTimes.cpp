/*
 * Sorts frame durations by the kind of screen showing and turns them into a text table. Record
 * appends each time to its kind's list and, when a file is open, writes a line for it at once.
 * Report summarises the lists joined together and then each list that has entries. Times stay in
 * microseconds until Row prints them as milliseconds.
 */
#include "program/FrameTimes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "town/frame/FacilityStart.h"
#include "world/state/SceneWords.h"

// The facility test comes before the scene word, since that word alone would give the field kind
// for a town.
ScreenKind CurrentScreenKind() {
  // A facility's screen stands in a town, over its field.
  if (FacilityScreenCode() != 0) return ScreenKind::Facility;
  switch (CurrentScene) {
    case LocationWorldMap:
    case LocationDungeon:
    case LocationTown: return ScreenKind::Field;
    case SceneBattleField: return ScreenKind::Battle;
    case SceneCovered: return ScreenKind::Camp;
    case SceneEnding:
    case SceneGameOver: return ScreenKind::Ending;
    default: return ScreenKind::Title;
  }
}

// Takes its own copy of the times because it sorts them. An empty list returns all zeros, which
// also keeps atRank and the mean from working on no frames.
FrameTimeSummary SummarizeFrameTimes(std::vector<std::uint32_t> microseconds) {
  FrameTimeSummary s;
  s.count = microseconds.size();
  if (s.count == 0) return s;
  std::sort(microseconds.begin(), microseconds.end());
  // The frame at rank ceil(n * percent / 100), counted from 1.
  const auto atRank = [&](std::size_t percent) { return microseconds[(s.count * percent + 99) / 100 - 1]; };
  s.mean = std::accumulate(microseconds.begin(), microseconds.end(), 0.0) / static_cast<double>(s.count);
  // With 4 frames the rank is (4 * 50 + 99) / 100 = 2, so the median is the lower middle time, not
  // an average of two.
  s.median = atRank(50);
  s.percentile99 = atRank(99);
  s.worst = microseconds.back();
  // upper_bound skips times equal to the budget: 16667 is within it, 16668 is over.
  s.overBudget = static_cast<std::size_t>(
      microseconds.end() - std::upper_bound(microseconds.begin(), microseconds.end(), FrameBudgetMicroseconds));
  return s;
}

namespace {

// Indexed by ScreenKind's value, so the order must match the enum.
constexpr const char* KindNames[ScreenKindCount] = {"title", "field", "battle", "camp", "facility", "ending"};

}  // namespace

FrameTimeLog::~FrameTimeLog() {
  if (eachFrame_ != nullptr) std::fclose(eachFrame_);
}

bool FrameTimeLog::WriteEachFrameTo(const std::string& path) {
  if (eachFrame_ != nullptr) std::fclose(eachFrame_);
  eachFrame_ = std::fopen(path.c_str(), "w");
  return eachFrame_ != nullptr;
}

void FrameTimeLog::Record(ScreenKind kind, std::uint32_t microseconds) {
  times_[static_cast<std::size_t>(kind)].push_back(microseconds);
  if (eachFrame_ != nullptr)
    std::fprintf(eachFrame_, "%zu %s %u\n", frames_, KindNames[static_cast<std::size_t>(kind)],
                 static_cast<unsigned>(microseconds));
  // Counts across all kinds and with or without a file, so a line's number is the frame's place in
  // the whole run.
  ++frames_;
}

namespace {

std::string Row(const char* name, const FrameTimeSummary& s) {
  char line[160];
  std::snprintf(line, sizeof line, "  %-9s %8zu %8.2f %8.2f %8.2f %8.2f %9zu\n", name, s.count, s.mean / 1000.0,
                s.median / 1000.0, s.percentile99 / 1000.0, s.worst / 1000.0, s.overBudget);
  return line;
}

}  // namespace

std::string FrameTimeLog::Report() const {
  std::vector<std::uint32_t> all;
  for (const auto& kind : times_) all.insert(all.end(), kind.begin(), kind.end());
  char heading[160];
  std::snprintf(heading, sizeof heading, "frame times in ms\n  %-9s %8s %8s %8s %8s %8s %9s\n", "screen", "frames", "mean",
                "median", "99th", "worst", "over 16.7");
  std::string report = heading + Row("all", SummarizeFrameTimes(all));
  for (std::size_t k = 0; k < ScreenKindCount; ++k)
    if (!times_[k].empty()) report += Row(KindNames[k], SummarizeFrameTimes(times_[k]));
  return report;
}

std::string FrameTimesFile() {
  const char* v = std::getenv("ORV_FRAME_TIMES_FILE");
  return v != nullptr ? v : "";
}

bool FrameTimesWanted() {
  const char* v = std::getenv("ORV_FRAME_TIMES");
  // Only the exact text "0" or an empty value turns it off; "00" turns it on.
  return v != nullptr && *v != '\0' && std::strcmp(v, "0") != 0;
}
