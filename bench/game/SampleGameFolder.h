#pragma once
// A game folder holding the sample tables, the working folder while it
// lives, with the tables loaded and the party state set up: what the
// scenario benchmarks run on.

#include <filesystem>
#include <string>

#include "SampleData.h"
#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

// Writes the sample tables into the folder `name` under the temporary
// folder; its path.
inline std::filesystem::path WriteSampleFolder(const char* name) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(folder);
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = folder.string();
  target.sourceDir = std::string(ORV_SOURCE_DIR) + "/tools/sample-data";
  WriteSampleTables(target);
  return folder;
}

class SampleGameFolder {
 public:
  explicit SampleGameFolder(const char* name) {
    folder_ = WriteSampleFolder(name);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    ResetGameHeader();
    LoadGameTables();
    InitPartyState();
  }
  ~SampleGameFolder() {
    FreeScenario();
    ReleasePartyState();
    FreeGameTables();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }
  SampleGameFolder(const SampleGameFolder&) = delete;
  SampleGameFolder& operator=(const SampleGameFolder&) = delete;

 private:
  std::filesystem::path folder_, previous_;
};
