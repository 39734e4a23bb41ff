#pragma once
// The sample game folder for whole-program tests, with the diagnostic
// pictures (so that no golden frame depends on the tile package). The
// folder is written once per writer build and sources into the build
// folder (sample-cache/); each test gets a folder of its own whose pictures,
// movies and sounds are hard links to the cached files (the game never
// writes them) and whose data files are copies.

#include <filesystem>
#include <string>

// Writes the edition's sample folder into `out`; false with what went wrong
// (the writer's output) in `why`.
bool WriteSampleGameFolder(const std::string& edition, const std::filesystem::path& out, std::string& why);
