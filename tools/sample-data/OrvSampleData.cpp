// orv-sample-data --edition deluxe|standard --out DIR [--art TILES | --diagnostic] [--sources DIR]
// orv-sample-data --earlier-game DIR
//
// Writes a complete sample game folder for that edition: bitmaps, sounds,
// movies and data files, generated from the readable sources under
// tools/sample-data. The bitmaps and movies are drawn from the tile sheets
// of the Debian package crawl-tiles-data (or the folder TILES); without them,
// or with --diagnostic, they are the diagnostic boxes. Nothing it writes is
// committed.

#include <cstdio>
#include <filesystem>
#include <string>

#include "../common/ToolOptions.h"
#include "SampleData.h"
#include "art/ArtSources.h"

#ifndef ORV_SAMPLE_SOURCE_DIR
#define ORV_SAMPLE_SOURCE_DIR "."
#endif

namespace {

constexpr std::string_view kUsage =
    "usage: orv-sample-data --edition deluxe|standard --out DIR [--art TILES | --diagnostic] [--sources DIR]\n"
    "       orv-sample-data --earlier-game DIR\n";

constexpr ToolOption kOptions[] = {
    {"--edition", "deluxe or standard"},
    {"--out", "the game folder to write (made when missing)"},
    {"--art", "the tile folder the pictures are drawn from (default /usr/share/crawl/dat/tiles)"},
    {"--diagnostic", "draws the diagnostic boxes instead of the tiles", true},
    {"--sources", "the folder of the readable sources (default tools/sample-data)"},
    {"--earlier-game", "a folder to write the earlier game's finished scenarios into, alone"},
};

constexpr ToolCommandLine kLine("orv-sample-data", kUsage, kOptions);

}  // namespace

int main(int argc, char** argv) {
  SampleTarget target;
  std::string edition, earlier;
  target.sourceDir = ORV_SAMPLE_SOURCE_DIR;
  target.artFolder = art::kDefaultTileFolder;
  const int read = kLine.Read(argc, argv, [&](const std::string& a, const std::string& v, std::string&) {
    if (a == "--edition") edition = v;
    else if (a == "--out") target.out = v;
    else if (a == "--sources") target.sourceDir = v;
    else if (a == "--art") target.artFolder = v;
    else if (a == "--diagnostic") target.artFolder.clear();
    else if (a == "--earlier-game") earlier = v;
    return true;
  });
  if (read != 0) return ToolExitStatus(read);
  if (!earlier.empty()) {
    if (argc != 3) return kLine.Refuse("--earlier-game goes alone");
    return WriteEarlierGame(earlier) ? 0 : 1;
  }
  if (edition.empty()) return kLine.RefuseMissing("--edition");
  if (edition != "deluxe" && edition != "standard") return kLine.RefuseValue("--edition", edition);
  if (target.out.empty()) return kLine.RefuseMissing("--out");
  target.deluxe = edition == "deluxe";
  std::error_code ec;
  std::filesystem::create_directories(target.out, ec);
  if (ec) {
    std::fprintf(stderr, "orv-sample-data: cannot create %s: %s\n", target.out.c_str(), ec.message().c_str());
    return 1;
  }
  const bool ok = WriteSampleGraphics(target) && WriteSampleSounds(target) && WriteSampleTables(target) &&
                  WriteSampleStory(target) && WriteSampleBooks(target) && WriteSampleStaffRoll(target);
  return ok ? 0 : 1;
}
