#pragma once
// Whole-program runs over a sample game folder: the folder written once per
// test, an input script built frame by frame, orv-run with the frames to
// shoot, and each shot compared with its golden frame under
// tests/programs/golden (ORV_UPDATE_GOLDEN=1 rewrites them).
//
// Header only: every test program links the shared helpers of tests/support,
// and only the game's and the whole-program tests link the golden-frame
// comparison.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/SampleFolderCache.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

// The scenario code most runs play, and its new game at difficulty 1.
inline constexpr const char* kSampleCode = "1,2,3,4,5";
inline constexpr const char* kSampleNewGame = "1,2,3,4,5:1";
// A free companion of that scenario's cast.
inline constexpr int kSampleCompanion = 7;

// A keypad digit's key.
inline int Pad(int digit) { return 96 + digit; }

// Scripts are UTF-8 whatever the execution character set.
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// Every file under `root` with its bytes, by its path relative to `root`.
inline std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
  std::map<std::string, std::string> files;
  if (!std::filesystem::exists(root)) return files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files[std::filesystem::relative(entry.path(), root).string()] = ReadAll(entry.path());
  return files;
}

// A frame to shoot and the shot's name.
struct FrameShot {
  int frame = 0;
  std::string name;
};

// The input script of a run: "<frame> <event>" lines, either at a given
// frame or at the running frame, which each step then moves on; and the
// frames to shoot.
class InputScript {
 public:
  explicit InputScript(int frame = 0) : frame_(frame) {}

  void At(int frame, const std::string& event) { text_ += std::to_string(frame) + " " + event + "\n"; }
  void TapAt(int frame, int vk) { At(frame, "key tap " + std::to_string(vk)); }
  void ShotAt(int frame, const std::string& name) { shots_.push_back({frame, name}); }
  // Lines written as they are.
  void Raw(const std::string& lines) { text_ += lines; }

  // At the running frame, which then moves on by `wait`.
  void Line(const std::string& event, int wait = 0) {
    At(frame_, event);
    frame_ += wait;
  }
  void Tap(int vk, int wait = 0) { Line("key tap " + std::to_string(vk), wait); }
  void Shot(const std::string& name) { ShotAt(frame_, name); }
  void Wait(int frames) { frame_ += frames; }
  int Frame() const { return frame_; }

  const std::string& Text() const { return text_; }
  const std::vector<FrameShot>& Shots() const { return shots_; }

 private:
  int frame_;
  std::string text_;
  std::vector<FrameShot> shots_;
};

// Scenario making from the main menu, as a player types it, from the running
// frame: "2" scenario making, slot `slot` (with `import`, yes to taking the
// earlier game's companions over, and its slot "1"), "NORMAL", the code
// 07-12-34-56-89 typed on the top row, the name 勇者 through the input
// method, Down to the button, Enter, "メイキング". The last key 370 frames
// on (430 with `import`); the slot flashes after it.
inline void AddScenarioMaking(InputScript& s, int slot = 1, bool import = false) {
  constexpr int kEnter = 13, kDown = 40;
  s.Tap(Pad(2), 30);  // scenario making
  s.Tap(Pad(slot), 30);
  if (import) {
    s.Tap(Pad(1), 30);  // take companions over: yes
    s.Tap(Pad(1), 30);  // the earlier game's slot 1
  }
  s.Tap(Pad(2), 30);  // NORMAL
  s.Tap(Pad(1), 30);  // the code is typed
  for (const char digit : std::string("0712345689")) s.Tap(digit, 10);
  s.Tap(kEnter, 40);
  s.At(s.Frame(), Utf8(u8"compose ゆうしゃ"));
  s.At(s.Frame() + 10, Utf8(u8"text 勇者"));
  s.Wait(30);
  s.Tap(kDown, 20);  // down to the button
  s.Tap(kEnter, 30);
  s.Tap(Pad(1), 30);  // メイキング
}

// Scenario making from the title: Enter ends the opening, then the making
// of AddScenarioMaking in slot "1". From frame 10, the last key at 380 (440
// with `import`).
inline InputScript TitleMakingScript(bool import = false) {
  InputScript s(10);
  s.Tap(13, 30);
  AddScenarioMaking(s, 1, import);
  return s;
}

// The deluxe edition's summoning prologue answered from frame `from` on:
// seven lines (Enter each), the first gift ("1"), the prayer, and three
// lines after the blessing; the last key 520 frames after `from`.
inline void AnswerSummoning(InputScript& s, int from) {
  constexpr int kEnter = 13;
  int f = from;
  for (int i = 0; i < 7; ++i, f += 20) s.TapAt(f, kEnter);
  s.TapAt(f, '1');
  s.TapAt(f + 40, kEnter);
  for (int i = 0, g = f + 300; i < 3; ++i, g += 40) s.TapAt(g, kEnter);
}

// What orv-run did, and the file of each shot it was asked for.
struct OrvRun : ProgramResult {
  std::filesystem::path input;  // the script's file; empty when there was none
  std::vector<std::pair<std::string, std::filesystem::path>> shots;  // name, file; in the script's order

  std::filesystem::path Shot(const std::string& name) const {
    for (const auto& [n, file] : shots)
      if (n == name) return file;
    ADD_FAILURE() << "no shot named " << name;
    return {};
  }
};

// Reads a shot and compares it with the golden frame `name`.
inline void ExpectShotMatchesGolden(const std::string& name, const std::filesystem::path& png) {
  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(png.string(), rgb, w, h)) << name << ": " << png;
  ExpectGolden("tests/programs/golden", name, rgb);
}

// Every shot of a run against the goldens "<prefix><shot name>".
inline void ExpectShotsMatchGoldens(const OrvRun& run, const std::string& prefix) {
  for (const auto& [name, file] : run.shots) ExpectShotMatchesGolden(prefix + name, file);
}

// orv-run over a game folder: the edition and the folder, then `args`; the
// script's text as its input (none when empty) and a --shot for each of its
// shots, the script and the shots written into `dir`.
inline OrvRun RunOrv(const std::string& edition, const std::filesystem::path& game, const std::filesystem::path& dir,
                     const std::vector<std::string>& args, const InputScript& script = InputScript(),
                     const std::vector<std::string>& env = {}) {
  std::vector<std::string> all = {"--edition", edition, "--game", game.string()};
  all.insert(all.end(), args.begin(), args.end());
  OrvRun run;
  if (!script.Text().empty()) {
    run.input = dir / "script.txt";
    std::ofstream(run.input) << script.Text();
    all.insert(all.end(), {"--input", run.input.string()});
  }
  for (const FrameShot& shot : script.Shots()) {
    const std::filesystem::path png = dir / (shot.name + ".png");
    all.insert(all.end(), {"--shot", std::to_string(shot.frame) + ":" + png.string()});
    run.shots.push_back({shot.name, png});
  }
  static_cast<ProgramResult&>(run) = RunBuiltProgram("orv-run", all, env);
  return run;
}

// A temporary folder (the working folder while it lives) holding an
// edition's sample game as "game"; scripts, dumps and shots go beside it.
class SampleGame {
 public:
  // Writes the sample folder (orv-sample-data's, with the diagnostic pictures).
  ::testing::AssertionResult Write(const std::string& edition) {
    edition_ = edition;
    std::string why;
    if (!WriteSampleGameFolder(edition, Game(), why)) return ::testing::AssertionFailure() << why;
    return ::testing::AssertionSuccess();
  }

  const std::string& Edition() const { return edition_; }
  bool Deluxe() const { return edition_ == "deluxe"; }
  const std::filesystem::path& Folder() const { return folder_.Path(); }
  std::filesystem::path Game() const { return folder_.Path() / "game"; }
  // A file beside the game (a dump, a script); its folders are made.
  std::filesystem::path File(const std::string& relative) const {
    const std::filesystem::path path = folder_.Path() / relative;
    std::filesystem::create_directories(path.parent_path());
    return path;
  }
  // The script line that dumps the state into File(name), and what it wrote.
  std::string DumpLine(const std::string& name) const { return "test dump " + File(name).string(); }
  // The script line that writes the sounds playing into File(name).
  std::string SoundsLine(const std::string& name) const { return "test sounds " + File(name).string(); }
  std::string Read(const std::string& name) const { return ReadAll(File(name)); }
  std::filesystem::path SaveFolder() const { return Game() / (Deluxe() ? "save_p" : "save"); }

  // orv-run over the game (RunOrv), the script and the shots written into a
  // fresh folder per run.
  OrvRun Run(const std::vector<std::string>& args, const InputScript& script = InputScript(),
             const std::vector<std::string>& env = {}) {
    const std::filesystem::path dir = File("orv-run-" + std::to_string(++runs_) + "/script.txt").parent_path();
    return RunOrv(edition_, Game(), dir, args, script, env);
  }

  // orv-scenario over the game: the edition and the folder, then `args`.
  ProgramResult Scenario(const std::vector<std::string>& args) const {
    std::vector<std::string> all = {"--edition", edition_, "--game", Game().string()};
    all.insert(all.end(), args.begin(), args.end());
    return RunBuiltProgram("orv-scenario", all);
  }

 private:
  TempFolder folder_;
  std::string edition_;
  int runs_ = 0;
};

// A test of both editions (the parameter) over the edition's sample game,
// written before the test begins.
class SampleGameTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ASSERT_TRUE(game.Write(GetParam())); }
  std::string Edition() const { return GetParam(); }
  bool Deluxe() const { return game.Deluxe(); }

  SampleGame game;
};
