#include "support/SampleFolderCache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <system_error>
#include <vector>

#include "engine/common/Fnv1a.h"
#include "support/RunProgram.h"

#ifndef ORV_TEST_SOURCE_DIR
#define ORV_TEST_SOURCE_DIR "."
#endif
#ifndef ORV_TEST_BINARY_DIR
#define ORV_TEST_BINARY_DIR "."
#endif

namespace fs = std::filesystem;

namespace {

// The files the game only reads: linked, not copied.
bool Linked(const fs::path& relative) {
  const std::string top = relative.begin()->string();
  return top == "GRAPHIC" || top == "SOUND";
}

// The writer: this build's, or another build's named by ORV_TEST_SAMPLE_DATA
// (it writes the same folder, and a sanitizer build's own writer takes half
// a minute for it).
fs::path WriterProgram() {
  const char* writer = std::getenv("ORV_TEST_SAMPLE_DATA");
  return writer != nullptr && *writer != '\0' ? fs::path(writer) : fs::path(BuiltProgramPath("orv-sample-data"));
}

// What the cached folder depends on: the writer and its sources (their
// sizes and times; a change of either gives another key).
std::string CacheKey(const std::string& edition) {
  std::uint64_t h = Fnv1aBasis;
  auto mix = [&h](std::uint64_t v) {
    std::uint8_t bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<std::uint8_t>(v >> (8 * i));
    h = Fnv1a(bytes, sizeof bytes, h);
  };
  auto file = [&](const fs::path& p) {
    std::error_code ec;
    mix(fs::file_size(p, ec));
    mix(static_cast<std::uint64_t>(fs::last_write_time(p, ec).time_since_epoch().count()));
    for (const char c : p.string()) mix(static_cast<unsigned char>(c));
  };
  file(WriterProgram());
  std::vector<fs::path> sources;
  std::error_code ec;
  for (const auto& e : fs::recursive_directory_iterator(fs::path(ORV_TEST_SOURCE_DIR) / "tools" / "sample-data", ec))
    if (e.is_regular_file()) sources.push_back(e.path());
  std::sort(sources.begin(), sources.end());
  for (const fs::path& p : sources) file(p);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return edition + "-" + text;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const fs::path& file) : fd_(open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644)) {
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~FileLock() {
    if (fd_ >= 0) close(fd_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// The cached folder of the edition, written when it is missing. Tests run
// side by side: one writes it (into a folder of its own, renamed into place
// when whole) while the others wait for the lock.
bool CachedFolder(const std::string& edition, fs::path& folder, std::string& why) {
  const fs::path root = fs::path(ORV_TEST_BINARY_DIR) / "sample-cache";
  folder = root / CacheKey(edition);
  if (fs::exists(folder / "complete")) return true;
  std::error_code ec;
  fs::create_directories(root, ec);
  const FileLock lock(root / (edition + ".lock"));
  if (fs::exists(folder / "complete")) return true;
  const fs::path temporary = root / (folder.filename().string() + ".part" + std::to_string(getpid()));
  fs::remove_all(temporary, ec);
  const ProgramResult r =
      RunBuiltProgram(WriterProgram().string(), {"--edition", edition, "--out", temporary.string(), "--diagnostic"});
  if (r.exitCode != 0) {
    why = "orv-sample-data exit " + std::to_string(r.exitCode) + "\n" + r.output;
    fs::remove_all(temporary, ec);
    return false;
  }
  std::ofstream(temporary / "complete") << "written\n";
  fs::rename(temporary, folder, ec);
  if (ec) {
    fs::remove_all(temporary, ec);
  } else {
    // The folders of earlier writers or sources are of no use any more.
    for (const auto& e : fs::directory_iterator(root, ec))
      if (e.path() != folder && e.path().filename().string().rfind(edition + "-", 0) == 0 &&
          e.path().filename().string().find(".part") == std::string::npos)
        fs::remove_all(e.path(), ec);
  }
  if (!fs::exists(folder / "complete")) {
    why = "the cached sample folder " + folder.string() + " could not be made";
    return false;
  }
  return true;
}

}  // namespace

bool WriteSampleGameFolder(const std::string& edition, const fs::path& out, std::string& why) {
  fs::path cached;
  if (!CachedFolder(edition, cached, why)) return false;
  std::error_code ec;
  fs::create_directories(out, ec);
  for (const auto& e : fs::recursive_directory_iterator(cached)) {
    const fs::path relative = fs::relative(e.path(), cached);
    if (relative == "complete") continue;
    const fs::path target = out / relative;
    if (e.is_directory()) {
      fs::create_directories(target, ec);
      continue;
    }
    ec.clear();
    if (Linked(relative)) fs::create_hard_link(e.path(), target, ec);
    if (!Linked(relative) || ec) fs::copy_file(e.path(), target, fs::copy_options::overwrite_existing, ec);
    if (ec) {
      why = "cannot put " + target.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}
