#include "engine/program/StartupCheck.h"

#include <cstring>
#include <set>

#include "edition/Edition.h"
#include "engine/common/FileObject.h"
#include "engine/display/CellTable.h"
#include "engine/sound/SoundTables.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/books/BookData.h"
#include "shell/ending/StaffRoll.h"
#include "world/keys/KeyTable.h"
#include "world/story/Ending.h"
#include "world/story/StoryFiles.h"
#include "world/story/StoryLayout.h"
#include "world/tables/GameTables.h"

namespace {

// A missing-files summary names this many and counts the rest.
constexpr std::size_t kNamesShown = 5;

// A data file beside the tables, read when the game needs it (scenario
// making, the books, the ending), and the bytes the game reads of it: a
// shorter file cuts what is read.
struct DataFile {
  const char* folder;
  const char* name;
  std::size_t bytes;
};

std::vector<DataFile> DataFiles() {
  std::vector<DataFile> files = {
      {DataFolder, StoryFileName35, StoryFileBytesUsed(StoryFile35)},
      {DataFolder, StoryFileName36, StoryFileBytesUsed(StoryFile36)},
      {DataFolder, KeyNameFile, static_cast<std::size_t>(KeyNameFileBytes)},
      {DataFolder, FootprintEntryFile, FootprintEntryCount * FootprintEntrySize},
      {DataFolder, StaffRollFile, 1},
      {DataFolder, BookEntryFile, BookEntryCount * BookEntrySize},
  };
  // The ending reads its own copy where that is another folder.
  if (std::strcmp(EndingTextFolder(), DataFolder) != 0)
    files.push_back({EndingTextFolder(), StoryFileName36, StoryFileBytesUsed(StoryFile36)});
  return files;
}

// The files of one folder that are not there whole.
struct FolderFiles {
  const char* folder;
  std::vector<std::string> missing;
  std::vector<std::string> damaged;
};

FolderFiles& GroupOf(std::vector<FolderFiles>& groups, const char* folder) {
  for (FolderFiles& g : groups)
    if (std::strcmp(g.folder, folder) == 0) return g;
  groups.push_back({folder, {}, {}});
  return groups.back();
}

void CheckDataFile(const DataFile& file, std::vector<FolderFiles>& groups) {
  const std::string path = std::string(file.folder) + file.name;
  FileObject f;
  if (!f.Open(path.c_str(), 0)) {
    FolderFiles& g = GroupOf(groups, file.folder);
    (plat::GameFileExists(path.c_str()) ? g.damaged : g.missing).emplace_back(file.name);
    return;
  }
  if (f.Size() < file.bytes) GroupOf(groups, file.folder).damaged.emplace_back(file.name);
}

// "N of M <kind> missing: A, B, C and K more" for the paths of `paths`
// (each in `folder`) that are not there; empty when all are.
std::string MissingSummary(const std::vector<const char*>& paths, const char* folder, const char* kind) {
  std::set<std::string> distinct;
  std::vector<std::string> missing;
  const std::size_t prefix = std::strlen(folder);
  for (const char* path : paths) {
    if (path == nullptr || !distinct.insert(path).second) continue;
    if (plat::GameFileExists(path)) continue;
    std::string name = std::strncmp(path, folder, prefix) == 0 ? path + prefix : path;
    for (char& c : name)
      if (c == '\\') c = '/';
    missing.push_back(std::move(name));
  }
  if (missing.empty()) return {};
  std::string line(" ");
  line.append(std::to_string(missing.size())).append(" of ").append(std::to_string(distinct.size()));
  line.append(" ").append(kind).append(" missing: ");
  for (std::size_t i = 0; i < missing.size() && i < kNamesShown; ++i) line.append(i == 0 ? "" : ", ").append(missing[i]);
  if (missing.size() > kNamesShown)
    line.append(" and ").append(std::to_string(missing.size() - kNamesShown)).append(" more");
  return line;
}

std::vector<const char*> BitmapPaths() { return std::vector<const char*>(BitmapNames, BitmapNames + BitmapCount); }

std::vector<const char*> SoundPaths() {
  std::vector<const char*> paths;
  for (const SoundFileName& name : SoundFileNames) paths.push_back(name.data());
  return paths;
}

}  // namespace

std::vector<std::string> StartupProblems() {
  std::vector<std::string> lines;
  // A missing or foreign data folder: its line is all a player in the wrong
  // folder needs.
  if (DataFolderMissingOrForeign()) {
    if (const std::string tables = DescribeTableProblems(); !tables.empty()) lines.push_back(tables);
    return lines;
  }
  std::vector<FolderFiles> groups;
  const TableFileProblems& tables = TableFilesNotRead();
  FolderFiles& data = GroupOf(groups, DataFolder);
  data.missing = tables.missing;
  data.damaged = tables.damaged;
  for (const DataFile& file : DataFiles()) CheckDataFile(file, groups);
  for (const FolderFiles& g : groups)
    if (!g.missing.empty() || !g.damaged.empty())
      lines.push_back(IncompleteDataLine(GameFolderName(g.folder), MissingOrDamaged(g.missing, g.damaged)));

  struct Media {
    const char* folder;
    std::vector<const char*> paths;
    const char* kind;
  };
  const Media media[] = {{BitmapFolder, BitmapPaths(), "bitmaps"}, {SoundFolder, SoundPaths(), "sounds"}};
  std::vector<std::string> missingFolders;
  for (const Media& m : media) {
    if (!plat::GameFolderExists(m.folder)) {
      missingFolders.push_back(GameFolderName(m.folder));
    } else if (const std::string summary = MissingSummary(m.paths, m.folder, m.kind); !summary.empty()) {
      lines.push_back(IncompleteDataLine(GameFolderName(m.folder), summary));
    }
  }
  if (!missingFolders.empty()) {
    std::string what = missingFolders.size() == 1 ? " missing the folder " : " missing the folders ";
    for (std::size_t i = 0; i < missingFolders.size(); ++i) what += (i == 0 ? "" : ", ") + missingFolders[i];
    lines.push_back(IncompleteDataLine("", what));
  }
  return lines;
}

void ReportStartupProblems() {
  for (const std::string& line : StartupProblems()) plat::ReportProblem(line);
}
