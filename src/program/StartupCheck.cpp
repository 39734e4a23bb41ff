#include "program/StartupCheck.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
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
// No data file, bitmap or sound of the game comes near this: a larger one is
// not the game's (a file filled with zeros, a copy gone wrong).
constexpr std::uint64_t kLargestFile = 64u << 20;
// The bytes read of a bitmap or sound to check its header.
constexpr std::size_t kHeaderBytes = 1024;
constexpr const char* kMovieFolder = ".\\GRAPHIC\\MOVE\\";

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
  if (f.Size() < file.bytes || f.Size() > kLargestFile) GroupOf(groups, file.folder).damaged.emplace_back(file.name);
}

std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A bitmap's header: "BM", a known depth, a sane size, and the pixels the
// header promises all in the file (uncompressed ones).
bool BitmapHeaderWhole(const std::uint8_t* h, std::size_t n, std::uint64_t fileSize) {
  if (n < 54 || h[0] != 'B' || h[1] != 'M') return false;
  const std::uint32_t offBits = U32(h + 10), infoSize = U32(h + 14), compression = U32(h + 30);
  const std::int32_t width = static_cast<std::int32_t>(U32(h + 18)), height = static_cast<std::int32_t>(U32(h + 22));
  const std::uint16_t depth = U16(h + 28);
  if (infoSize < 40 || width <= 0 || width > 16384 || height == 0 || height < -16384 || height > 16384) return false;
  if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) return false;
  if (offBits < 14 + infoSize || offBits > fileSize) return false;
  if (compression != 0) return true;
  const std::uint64_t row = (static_cast<std::uint64_t>(width) * depth + 31) / 32 * 4;
  const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -static_cast<std::int64_t>(height) : height);
  return offBits + row * rows <= fileSize;
}

// A RIFF file of the form (`WAVE`, `AVI `) whose chunks the file holds:
// for a sound, its "data" chunk in full.
bool RiffHeaderWhole(const std::uint8_t* h, std::size_t n, std::uint64_t fileSize, const char* form, bool wave) {
  if (n < 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, form, 4) != 0) return false;
  if (std::uint64_t{U32(h + 4)} + 8 > fileSize) return false;
  if (!wave) return true;
  for (std::size_t at = 12; at + 8 <= n;) {
    const std::uint64_t size = U32(h + at + 4);
    if (std::memcmp(h + at, "data", 4) == 0) return at + 8 + size <= fileSize;
    at += 8 + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), n));
  }
  return false;
}

enum class Media { Bitmap, Sound, Movie };

// False for an empty, cut short, foreign or oversized file.
bool MediaFileWhole(const char* path, Media kind) {
  FileObject f;
  if (!f.Open(path, 0)) return false;
  const std::uint64_t size = f.Size();
  if (size == 0 || (kind != Media::Movie && size > kLargestFile)) return false;
  std::vector<std::uint8_t> head(static_cast<std::size_t>(std::min<std::uint64_t>(size, kHeaderBytes)));
  std::uint32_t got = 0;
  if (!f.Read(head.data(), static_cast<std::uint32_t>(head.size()), &got) || got != head.size()) return false;
  switch (kind) {
    case Media::Bitmap: return BitmapHeaderWhole(head.data(), head.size(), size);
    case Media::Sound: return RiffHeaderWhole(head.data(), head.size(), size, "WAVE", true);
    case Media::Movie: return RiffHeaderWhole(head.data(), head.size(), size, "AVI ", false);
  }
  return false;
}

// "<lead>K damaged: A, B, C and J more" (empty when none is).
std::string DamagedSummary(const std::vector<std::string>& damaged, const char* lead) {
  if (damaged.empty()) return {};
  std::string line(lead);
  line.append(std::to_string(damaged.size())).append(" damaged (empty, cut short, not of their kind or too large): ");
  for (std::size_t i = 0; i < damaged.size() && i < kNamesShown; ++i) line.append(i == 0 ? "" : ", ").append(damaged[i]);
  if (damaged.size() > kNamesShown)
    line.append(" and ").append(std::to_string(damaged.size() - kNamesShown)).append(" more");
  return line;
}

// "N of M <kind> missing: A, B, C and K more" for the paths of `paths`
// (each in `folder`) that are not there; empty when all are.
std::string MissingSummary(const std::vector<const char*>& paths, const char* folder, const char* kind, Media media) {
  std::set<std::string> distinct;
  std::vector<std::string> missing, damaged;
  const std::size_t prefix = std::strlen(folder);
  for (const char* path : paths) {
    if (path == nullptr || !distinct.insert(path).second) continue;
    const bool there = plat::GameFileExists(path);
    if (there && MediaFileWhole(path, media)) continue;
    std::string name = std::strncmp(path, folder, prefix) == 0 ? path + prefix : path;
    for (char& c : name)
      if (c == '\\') c = '/';
    (there ? damaged : missing).push_back(std::move(name));
  }
  if (missing.empty()) return DamagedSummary(damaged, " ");
  std::string line(" ");
  line.append(std::to_string(missing.size())).append(" of ").append(std::to_string(distinct.size()));
  line.append(" ").append(kind).append(" missing: ");
  for (std::size_t i = 0; i < missing.size() && i < kNamesShown; ++i) line.append(i == 0 ? "" : ", ").append(missing[i]);
  if (missing.size() > kNamesShown)
    line.append(" and ").append(std::to_string(missing.size() - kNamesShown)).append(" more");
  return line + DamagedSummary(damaged, "; ");
}

// The movies there are: a missing folder, or damaged files in it.
std::string MovieSummary() {
  if (!plat::GameFolderExists(kMovieFolder)) return " missing the movie folder MOVE";
  std::vector<std::string> damaged;
  std::vector<std::string> names = ListGameFolder(kMovieFolder);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name.size() < 4 || strcasecmp(name.c_str() + name.size() - 4, ".avi") != 0) continue;
    const std::string path = std::string(kMovieFolder) + name;
    if (!MediaFileWhole(path.c_str(), Media::Movie)) damaged.push_back("MOVE/" + name);
  }
  return DamagedSummary(damaged, " ");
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

  struct MediaFolder {
    const char* folder;
    std::vector<const char*> paths;
    const char* kind;
    Media media;
  };
  const MediaFolder media[] = {{BitmapFolder, BitmapPaths(), "bitmaps", Media::Bitmap},
                               {SoundFolder, SoundPaths(), "sounds", Media::Sound}};
  std::vector<std::string> missingFolders;
  for (const MediaFolder& m : media) {
    if (!plat::GameFolderExists(m.folder)) {
      missingFolders.push_back(GameFolderName(m.folder));
    } else if (const std::string summary = MissingSummary(m.paths, m.folder, m.kind, m.media); !summary.empty()) {
      lines.push_back(IncompleteDataLine(GameFolderName(m.folder), summary));
    }
  }
  if (plat::GameFolderExists(BitmapFolder))
    if (const std::string movies = MovieSummary(); !movies.empty())
      lines.push_back(IncompleteDataLine(GameFolderName(BitmapFolder), movies));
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
