// What the programs say on standard error when they start without what they
// need; they run on as before, unless a headless run asked for a new game.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/title/MainMenu.h"
#include "support/ProgramRun.h"

namespace {

struct Case {
  const char* what;
  const char* edition;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, bytes
  std::vector<std::string> says;
};

TEST(StartupMessages, MissingOrForeignDataIsNamed) {
  const std::string someBytes(100, 'x');
  const Case cases[] = {
      {"an empty folder", "deluxe", {},
       {"OrvDeluxe: no game data: the folder Data_p was not found in the working folder ",
        "orv-sample-data --edition deluxe --out DIR"}},
      {"an empty folder", "standard", {}, {"OrvStandard: no game data: the folder Data was not found"}},
      {"the standard edition's folder", "deluxe", {{"Data/Chara.dat", someBytes}},
       {"holds the standard edition's data (Data), not the deluxe edition's (Data_p); start OrvStandard"}},
      {"the deluxe edition's folder", "standard", {{"DATA_P/CHARA.DAT", someBytes}, {"Data/seen.bin", someBytes}},
       {"holds the deluxe edition's data (Data_p), not the standard edition's (Data); start OrvDeluxe"}},
      {"files missing and short", "deluxe", {{"Data_p/Chara.dat", someBytes}, {"Data_p/Event.dat", ""}},
       {"game data incomplete in ",
        "/Data_p: missing Weapon.dat, item.dat, Chara.tbl, CharaA.tbl, RandMsg.dat, Orv1035b, Orv1036b, Orv1004b, "
        "EvFtMk.dat, Stuff.dat, Zukan.dat;",
        "short or damaged Chara.dat, Event.dat;", "orv-sample-data --edition deluxe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + c.edition);
    TempFolder folder;
    for (const auto& [path, bytes] : c.files) folder.Write(path, bytes);
    const OrvRun r = RunOrv(c.edition, folder.Path(), folder.Path(), {"--frames", "3"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& part : c.says) EXPECT_NE(r.output.find(part), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(folder.Path().string()), std::string::npos) << r.output;
  }
}

// The data files read later (scenario making, the books, the ending), the
// bitmaps and the sounds: each missing or short one is said at start-up in
// the tables' form, the bitmaps and sounds as a count and the first names;
// the game runs on.
class StartupFiles : public SampleGameTest {};

// The line of `output` that holds `part` (empty when none does).
std::string LineWith(const std::string& output, const std::string& part) {
  const std::size_t at = output.find(part);
  if (at == std::string::npos) return {};
  const std::size_t start = output.rfind('\n', at);
  const std::size_t end = output.find('\n', at);
  return output.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos ? std::string::npos : end - (start == std::string::npos ? 0 : start + 1));
}

TEST_P(StartupFiles, EveryMissingOrShortFileIsSaid) {
  namespace fs = std::filesystem;
  const std::string data = Deluxe() ? "Data_p" : "Data";
  const fs::path folder = game.Game();
  auto cut = [&](const std::string& name, std::uintmax_t bytes) { fs::resize_file(folder / data / name, bytes); };
  fs::remove(folder / data / "Orv1035b");
  cut("Orv1036b", 100);
  cut("Orv1004b", 10);
  fs::remove(folder / data / "EvFtMk.dat");
  cut("Stuff.dat", 0);
  cut("Zukan.dat", 370);
  if (Deluxe()) fs::remove(folder / "Data" / "Orv1036b");  // the ending's copy
  // Seven bitmaps gone (movies are not bitmaps).
  std::vector<std::string> gone;
  std::vector<fs::path> bitmaps;
  for (const auto& entry : fs::recursive_directory_iterator(folder / "GRAPHIC"))
    if (entry.is_regular_file() && entry.path().extension() == ".BMP") bitmaps.push_back(entry.path());
  std::sort(bitmaps.begin(), bitmaps.end());
  for (std::size_t i = 0; i < 7; ++i) {
    gone.push_back(fs::relative(bitmaps[i * 97], folder / "GRAPHIC").string());
    fs::remove(bitmaps[i * 97]);
  }
  fs::remove(folder / "SOUND" / "SE01.WAV");
  fs::remove(folder / "SOUND" / "BGM02.WAV");

  const OrvRun r = game.Run({"--frames", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string here = folder.string();
  EXPECT_NE(r.output.find("game data incomplete in " + here + "/" + data +
                          ": missing Orv1035b, EvFtMk.dat; short or damaged Orv1036b, Orv1004b, Stuff.dat, "
                          "Zukan.dat; a sample game folder is written by orv-sample-data"),
            std::string::npos)
      << r.output;
  if (Deluxe()) {
    EXPECT_NE(r.output.find("game data incomplete in " + here + "/Data: missing Orv1036b;"), std::string::npos)
        << r.output;
  }
  EXPECT_NE(r.output.find("game data incomplete in " + here + "/SOUND: 2 of " + (Deluxe() ? "101" : "98") +
                          " sounds missing: BGM02.WAV, SE01.WAV;"),
            std::string::npos)
      << r.output;
  const std::string bitmapLine = LineWith(r.output, " bitmaps missing: ");
  EXPECT_NE(bitmapLine.find("game data incomplete in " + here + "/GRAPHIC: 7 of "), std::string::npos) << r.output;
  EXPECT_NE(bitmapLine.find(" and 2 more;"), std::string::npos) << bitmapLine;
  // The first five named are five of those taken away.
  const std::size_t from = bitmapLine.find("missing: ") + 9;
  std::string names = bitmapLine.substr(from, bitmapLine.find(" and 2 more") - from);
  int named = 0;
  for (std::size_t start = 0; start <= names.size();) {
    const std::size_t comma = names.find(", ", start);
    const std::string name = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    EXPECT_NE(std::find(gone.begin(), gone.end(), name), gone.end()) << name;
    ++named;
    if (comma == std::string::npos) break;
    start = comma + 2;
  }
  EXPECT_EQ(named, 5);

  // Without the folders, the folders are said instead of their files.
  fs::remove_all(folder / "GRAPHIC");
  fs::remove_all(folder / "SOUND");
  const OrvRun bare = game.Run({"--frames", "3"});
  EXPECT_EQ(bare.exitCode, 0) << bare.output;
  EXPECT_NE(bare.output.find("game data incomplete in " + here + ": missing the folders GRAPHIC, SOUND;"),
            std::string::npos)
      << bare.output;
  EXPECT_EQ(bare.output.find(" bitmaps missing"), std::string::npos) << bare.output;
}

// Damaged bitmaps, sounds and movies, a data file far too large and a
// missing movie folder are said as missing ones are: one line each, a count
// and the first names.
TEST_P(StartupFiles, DamagedMediaAndOversizedDataAreSaid) {
  namespace fs = std::filesystem;
  const std::string data = Deluxe() ? "Data_p" : "Data";
  const fs::path folder = game.Game();
  std::vector<fs::path> bitmaps;
  for (const auto& entry : fs::recursive_directory_iterator(folder / "GRAPHIC"))
    if (entry.is_regular_file() && entry.path().extension() == ".BMP") bitmaps.push_back(entry.path());
  std::sort(bitmaps.begin(), bitmaps.end());
  ASSERT_GE(bitmaps.size(), 4u);
  const std::string garbage(2000, 'x');
  struct Damage {
    fs::path file;
    std::function<void(const fs::path&)> make;
  };
  // The game's media are linked from the shared sample folder: each damaged
  // file is a new one in its place.
  const auto cut = [](std::uintmax_t bytes) {
    return [bytes](const fs::path& f) {
      std::string kept(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes, fs::file_size(f))), '\0');
      std::ifstream(f, std::ios::binary).read(kept.data(), static_cast<std::streamsize>(kept.size()));
      fs::remove(f);
      std::ofstream(f, std::ios::binary) << kept;
      fs::resize_file(f, bytes);
    };
  };
  const auto overwrite = [&](const fs::path& f) {
    fs::remove(f);
    std::ofstream(f, std::ios::binary) << garbage;
  };
  const Damage damages[] = {
      {bitmaps[0], cut(0)},                      // empty
      {bitmaps[1], cut(fs::file_size(bitmaps[1]) / 2)},  // cut short
      {bitmaps[2], overwrite},                  // garbage
      {bitmaps[3], cut(300u << 20)},             // huge
      {folder / "SOUND" / "SE01.WAV", cut(20)},
      {folder / "SOUND" / "BGM02.WAV", overwrite},
      {folder / data / "Stuff.dat", cut(300u << 20)},  // zeros past anything the game reads
  };
  for (const Damage& d : damages) d.make(d.file);
  std::vector<fs::path> movies;
  for (const auto& entry : fs::directory_iterator(folder / "GRAPHIC" / "MOVE")) movies.push_back(entry.path());
  std::sort(movies.begin(), movies.end());
  ASSERT_FALSE(movies.empty());
  cut(100)(movies[0]);

  const OrvRun r = game.Run({"--frames", "3"});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string here = folder.string();
  const std::string bitmapLine = LineWith(r.output, "/GRAPHIC: 4 damaged");
  EXPECT_FALSE(bitmapLine.empty()) << r.output;
  for (int i = 0; i < 4; ++i)
    EXPECT_NE(bitmapLine.find(fs::relative(bitmaps[static_cast<std::size_t>(i)], folder / "GRAPHIC").string()),
              std::string::npos)
        << bitmapLine;
  EXPECT_NE(r.output.find("/SOUND: 2 damaged (empty, cut short, not of their kind or too large): BGM02.WAV, SE01.WAV"),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("/GRAPHIC: 1 damaged (empty, cut short, not of their kind or too large): MOVE/" +
                          movies[0].filename().string()),
            std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("short or damaged Stuff.dat"), std::string::npos) << r.output;

  fs::remove_all(folder / "GRAPHIC" / "MOVE");
  const OrvRun bare = game.Run({"--frames", "3"});
  EXPECT_NE(bare.output.find("/GRAPHIC: missing the movie folder MOVE"), std::string::npos) << bare.output;
}

// A headless run that asks for a new game it cannot have ends at once with
// an error that says why, where the programs alone run on to the title: in
// a folder without the game's data, and with one of its tables missing.
TEST_P(StartupFiles, ARequestedNewGameThatCannotStartEndsTheRunWithAnError) {
  namespace fs = std::filesystem;
  const std::vector<std::string> args = {"--frames", "3000", "--new-game", "1,2,3,4,5:2"};
  const std::string refused = std::string(Deluxe() ? "OrvDeluxe" : "OrvStandard") +
                              ": the requested new game cannot start: ";
  TempFolder empty;
  const OrvRun none = RunOrv(Edition(), empty.Path(), empty.Path(), args);
  EXPECT_EQ(none.exitCode, RequestedNewGameFailed) << none.output;
  EXPECT_NE(none.output.find(refused + "no game data: the folder " + (Deluxe() ? "Data_p" : "Data")), std::string::npos)
      << none.output;

  fs::remove(game.Game() / (Deluxe() ? "Data_p" : "Data") / "Chara.tbl");
  const OrvRun missing = game.Run(args);
  EXPECT_EQ(missing.exitCode, RequestedNewGameFailed) << missing.output;
  EXPECT_NE(missing.output.find(refused + "game data incomplete in "), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("missing Chara.tbl"), std::string::npos) << missing.output;
}

INSTANTIATE_TEST_SUITE_P(Editions, StartupFiles, ::testing::Values("deluxe", "standard"));

}  // namespace
