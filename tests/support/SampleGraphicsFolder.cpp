/*
 * Writes a chosen few sample bitmaps into a folder of this process and edition under the system's
 * temporary folder; a failed write shows only in Written().
 */
#include "support/SampleGraphicsFolder.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "SampleData.h"
#include "edition/Edition.h"

SampleGraphicsFolder::SampleGraphicsFolder(const std::string& name, std::vector<int> cells) {
  path_ = std::filesystem::temp_directory_path() /
          ("orv-" + name + "-" + std::to_string(getpid()) + (IsDeluxe ? "-deluxe" : "-standard"));
  // An earlier process with the same id may have left its files here.
  std::filesystem::remove_all(path_);
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = path_.string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  target.onlyCells = std::move(cells);
  written_ = WriteSampleGraphics(target);
}

SampleGraphicsFolder::~SampleGraphicsFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
