// orv-sample-data --edition deluxe|standard --out DIR [--art TILES | --diagnostic]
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

#include "SampleData.h"
#include "art/ArtSources.h"

#ifndef ORV_SAMPLE_SOURCE_DIR
#define ORV_SAMPLE_SOURCE_DIR "."
#endif

int main(int argc, char** argv) {
  SampleTarget target;
  std::string edition;
  if (argc == 3 && std::string(argv[1]) == "--earlier-game") return WriteEarlierGame(argv[2]) ? 0 : 1;
  target.sourceDir = ORV_SAMPLE_SOURCE_DIR;
  target.artFolder = art::kDefaultTileFolder;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--edition" && i + 1 < argc) edition = argv[++i];
    else if (a == "--out" && i + 1 < argc) target.out = argv[++i];
    else if (a == "--sources" && i + 1 < argc) target.sourceDir = argv[++i];
    else if (a == "--art" && i + 1 < argc) target.artFolder = argv[++i];
    else if (a == "--diagnostic") target.artFolder.clear();
    else edition.clear(), i = argc;
  }
  if ((edition != "deluxe" && edition != "standard") || target.out.empty()) {
    std::fprintf(stderr,
                 "usage: orv-sample-data --edition deluxe|standard --out DIR [--art TILES | --diagnostic]\n"
                 "       orv-sample-data --earlier-game DIR\n");
    return 2;
  }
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
