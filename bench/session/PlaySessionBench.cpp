// A scripted session of each edition, played by the real program through
// orv-run (headless: frames run back to back, each timed as it runs), with
// the worst frame of each phase as a counter, in milliseconds:
//   making         the title's frames, the scenario made and saved in one
//   camp_open1     the camp's first opening (its pictures read the first time)
//   camp_open      the worst later opening of ten, camp_close the worst closing
//   save, load     the game saved and loaded again from the camp's record
//   field_load     the field after that load: the camp closed, a walk
//   battle_first   a battle's first three frames, battle the rest of it
//   ordinary       every other frame after the first ten of each run
// Target: every phase but the making and the save (flushes to disk) under
// 33 ms, and ordinary play under 16.7. Headless runs show the program's own work; a
// window adds the upload of each frame, the same for every frame.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/SampleFolderCache.h"

namespace {

namespace fs = std::filesystem;

struct Frame {
  std::string kind;
  double ms = 0;
};

// The frames of one run, in order.
using FrameList = std::vector<Frame>;

class SessionFolder {
 public:
  explicit SessionFolder(const std::string& edition) : edition_(edition) {
    folder_ = fs::temp_directory_path() / ("orv-bench-session-" + edition + "-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::string why;
    ok_ = WriteSampleGameFolder(edition, folder_ / "game", why);
    if (!ok_) std::fprintf(stderr, "%s\n", why.c_str());
  }
  ~SessionFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  SessionFolder(const SessionFolder&) = delete;
  SessionFolder& operator=(const SessionFolder&) = delete;

  bool ok() const { return ok_; }

  // Runs orv-run with `args` and the input `script` (none when empty); the
  // frames, empty when the run failed.
  FrameList Run(const std::vector<std::string>& args, const std::string& script) {
    const fs::path input = folder_ / "script.txt", frames = folder_ / "frames.txt";
    std::ofstream(input) << script;
    std::vector<std::string> all = {"--edition", edition_, "--game", (folder_ / "game").string()};
    // Without a script a battle's units act on their own.
    if (!script.empty()) all.insert(all.end(), {"--input", input.string()});
    all.insert(all.end(), args.begin(), args.end());
    const ProgramResult r = RunBuiltProgram("orv-run", all, {"ORV_FRAME_TIMES=1", "ORV_FRAME_TIMES_FILE=" + frames.string()});
    FrameList list;
    if (r.exitCode != 0) {
      std::fprintf(stderr, "orv-run %s failed (%d): %s\n", edition_.c_str(), r.exitCode, r.output.c_str());
      return list;
    }
    std::ifstream in(frames);
    for (std::string line; std::getline(in, line);) {
      int number = 0;
      char kind[16] = {};
      unsigned us = 0;
      if (std::sscanf(line.c_str(), "%d %15s %u", &number, kind, &us) == 3) list.push_back({kind, us / 1000.0});
    }
    return list;
  }

 private:
  std::string edition_;
  fs::path folder_;
  bool ok_ = false;
};

// The worst frame of [first, last) (clamped to the run).
double Worst(const FrameList& f, std::size_t first, std::size_t last) {
  double worst = 0;
  for (std::size_t i = first; i < std::min(last, f.size()); ++i) worst = std::max(worst, f[i].ms);
  return worst;
}

constexpr int kNumpad9 = 105;  // the camp, and back to the field from its menu
constexpr int kEnter = 13;
constexpr int kCampCycles = 10;
constexpr int kFirstCamp = 400, kCampStep = 60;  // a frame each tap waits
constexpr std::size_t kPhaseFrames = 8;           // frames a tap's work may take to show

struct Phases {
  std::map<std::string, double> worst;
  void Take(const std::string& name, double ms) { worst[name] = std::max(worst[name], ms); }
};

// The frames of the script: taps, each with the frames it waits.
class Script {
 public:
  explicit Script(int start) : frame_(start) {}
  int Tap(int key, int wait) {
    const int at = frame_;
    text_ << frame_ << " key tap " << key << "\n";
    frame_ += wait;
    return at;
  }
  int Hold(int key, int frames, int wait) {
    const int at = frame_;
    text_ << frame_ << " key down " << key << "\n" << frame_ + frames << " key up " << key << "\n";
    frame_ += wait;
    return at;
  }
  int Frame() const { return frame_; }
  std::string Text() const { return text_.str(); }

 private:
  int frame_;
  std::ostringstream text_;
};

int Pad(int digit) { return 96 + digit; }

// A new game on the field; the camp opened and closed ten times; the game
// saved and loaded from the camp's travel record; then a walk on the field.
void PlaySession(SessionFolder& folder, Phases& p) {
  Script s(kFirstCamp);
  std::vector<std::pair<const char*, int>> taps;  // phase, frame
  for (int c = 0; c < kCampCycles; ++c) {
    taps.push_back({c == 0 ? "camp_open1" : "camp_open", s.Tap(Pad(9), kCampStep)});
    taps.push_back({"camp_close", s.Tap(Pad(9), kCampStep)});
  }
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(8), 30);  // the travel record
  s.Tap(Pad(1), 20);  // save
  const int save = s.Tap(Pad(1), 120);  // do save, and its word
  s.Tap(kEnter, 30);  // the word closed
  s.Tap(Pad(2), 20);  // load
  const int load = s.Tap(Pad(1), 120);  // do load: back in the camp's record
  s.Tap(kEnter, 30);
  s.Tap(Pad(9), 20);  // the camp menu
  const int field = s.Tap(Pad(9), 60);  // the field
  for (const int key : {2, 6, 8, 4, 2, 6}) s.Hold(Pad(key), 45, 60);  // south, east, north, west
  const FrameList f = folder.Run({"--frames", std::to_string(s.Frame() + 30), "--new-game", "1,2,3,4,5:1",
                                  "--no-encounters"}, s.Text());
  std::vector<bool> named(f.size(), false);
  const auto take = [&](const char* phase, std::size_t first, std::size_t last) {
    p.Take(phase, Worst(f, first, last));
    for (std::size_t i = first; i < std::min(last, f.size()); ++i) named[i] = true;
  };
  std::size_t title = 0;
  while (title < f.size() && f[title].kind == "title") ++title;
  take("making", 0, title);
  for (const auto& [phase, at] : taps) take(phase, static_cast<std::size_t>(at), static_cast<std::size_t>(at) + kPhaseFrames);
  take("save", static_cast<std::size_t>(save), static_cast<std::size_t>(save) + 120);
  take("load", static_cast<std::size_t>(load), static_cast<std::size_t>(field));
  take("field_load", static_cast<std::size_t>(field), f.size());
  for (std::size_t i = 10; i < f.size(); ++i)
    if (!named[i]) p.Take("ordinary", f[i].ms);
}

// A battle on the world map, every unit acting on its own.
void BattleSession(SessionFolder& folder, Phases& p) {
  const FrameList f = folder.Run({"--frames", "100000", "--new-game", "1,2,3,4,5:1", "--battle", "0,world"}, "");
  std::size_t first = 0;
  while (first < f.size() && f[first].kind != "battle") ++first;
  if (first == f.size()) {
    std::fprintf(stderr, "the battle session had no battle\n");
    return;
  }
  p.Take("battle_first", Worst(f, first, first + 3));
  p.Take("battle", Worst(f, first + 3, f.size()));
}

void BM_PlaySession(benchmark::State& state, const char* edition) {
  SessionFolder folder(edition);
  if (!folder.ok()) {
    state.SkipWithError("the sample game folder could not be written");
    return;
  }
  Phases p;
  for (auto _ : state) {
    PlaySession(folder, p);
    BattleSession(folder, p);
  }
  for (const auto& [name, ms] : p.worst) state.counters[name] = ms;
}
BENCHMARK_CAPTURE(BM_PlaySession, deluxe, "deluxe")->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlaySession, standard, "standard")->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
