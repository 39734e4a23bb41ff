#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace plat {

namespace {

std::vector<std::string> SplitComponents(const char* gamePath, bool& refused) {
  std::vector<std::string> parts;
  std::string current;
  refused = false;
  auto flush = [&] {
    if (current.empty() || current == ".") {
      current.clear();
      return;
    }
    if (current == "..") refused = true;
    parts.push_back(current);
    current.clear();
  };
  for (const char* p = gamePath; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') flush();
    else current.push_back(*p);
  }
  flush();
  return parts;
}

// The entry of `folder` whose name matches `name` ignoring ASCII case; an
// exact match wins. Empty when none matches.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  const std::string exact = folder + "/" + name;
  struct stat st {};
  if (::lstat(exact.c_str(), &st) == 0) return name;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return {};
  std::string found;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

// The path as written, with '/' between its components; empty when refused.
std::string ExactPath(const char* gamePath, std::vector<std::string>& parts) {
  if (gamePath == nullptr || *gamePath == '\0') return {};
  bool refused = false;
  parts = SplitComponents(gamePath, refused);
  if (refused || parts.empty()) return {};
  std::string host = gamePath[0] == '/' ? "" : ".";
  for (const std::string& part : parts) host += "/" + part;
  if (gamePath[0] != '/') host.erase(0, 2);  // drop the "./"
  return host;
}

// A file of the held save folder, reached through the held folder itself;
// empty for any other path.
std::string ThroughHeldSaveFolder(const std::vector<std::string>& parts) {
  const char* folderPath = HeldSaveFolderGamePath();
  if (folderPath == nullptr) return {};
  bool refused = false;
  const std::vector<std::string> folder = SplitComponents(folderPath, refused);
  if (refused || folder.empty() || parts.size() != folder.size() + 1) return {};
  for (std::size_t i = 0; i < folder.size(); ++i)
    if (::strcasecmp(folder[i].c_str(), parts[i].c_str()) != 0) return {};
  const std::string way = HeldSaveFolderWay();
  if (way.empty()) return {};
  const std::string match = MatchEntry(way, parts.back());
  return way + "/" + (match.empty() ? parts.back() : match);
}

}  // namespace

std::string ResolveGamePath(const char* gamePath) {
  std::vector<std::string> parts;
  const std::string exactPath = ExactPath(gamePath, parts);
  if (exactPath.empty()) return {};
  if (std::string held = ThroughHeldSaveFolder(parts); !held.empty()) return held;
  // Spelt as on disk (the usual case, and thousands of look-ups at start):
  // every component then matches itself, which wins over other spellings.
  struct stat st {};
  if (::lstat(exactPath.c_str(), &st) == 0) return exactPath;
  const bool absolute = gamePath[0] == '/';
  std::string host = absolute ? "" : ".";
  bool exists = true;
  for (const std::string& part : parts) {
    if (exists) {
      const std::string match = MatchEntry(host.empty() ? "/" : host, part);
      if (!match.empty()) {
        host += "/" + match;
        continue;
      }
      exists = false;
    }
    host += "/" + part;
  }
  if (!absolute && host.size() > 2) host.erase(0, 2);  // drop the "./"
  return host;
}

namespace {

// The kind of what a game path names (its stat mode), 0 when nothing is there.
mode_t GamePathMode(const char* gamePath) {
  std::vector<std::string> parts;
  const std::string exactPath = ExactPath(gamePath, parts);
  struct stat st {};
  // Found as spelt: the case-blind look-up would give the same path (a file
  // of the held save folder aside).
  if (!exactPath.empty() && ThroughHeldSaveFolder(parts).empty() && ::stat(exactPath.c_str(), &st) == 0)
    return st.st_mode;
  const std::string host = ResolveGamePath(gamePath);
  return !host.empty() && ::stat(host.c_str(), &st) == 0 ? st.st_mode : 0;
}

}  // namespace

bool GameFileExists(const char* gamePath) { return S_ISREG(GamePathMode(gamePath)); }

bool GameFolderExists(const char* gamePath) { return S_ISDIR(GamePathMode(gamePath)); }

std::string WorkingFolder() {
  std::vector<char> buffer(4096);
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return ".";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

bool CreateGameFolder(const char* gamePath) {
  const std::string host = ResolveGamePath(gamePath);
  if (host.empty()) return false;
  std::string prefix;
  std::size_t start = 0;
  while (start <= host.size()) {
    std::size_t slash = host.find('/', start);
    if (slash == std::string::npos) slash = host.size();
    prefix = host.substr(0, slash);
    if (!prefix.empty() && prefix != ".") {
      if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    start = slash + 1;
  }
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FailWritesPastTheFileSizeLimit() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace plat

namespace plat {

bool WriteStandardOutputTo(const std::string& hostPath, void (*write)()) {
  const int file = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) return false;
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  if (saved < 0 || dup2(file, STDOUT_FILENO) < 0) {
    if (saved >= 0) close(saved);
    close(file);
    return false;
  }
  close(file);
  write();
  std::fflush(stdout);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  return true;
}

}  // namespace plat
