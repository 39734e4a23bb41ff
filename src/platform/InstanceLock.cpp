#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Files.h"
#include "platform/Platform.h"

namespace plat {

namespace {
int g_lockFd = -1;

// Why `folder` cannot hold the lock, or empty when it can: it must be a
// folder of this user that nobody else may write to, or another user could
// take the lock's name first (or put a link there).
std::string Unusable(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return std::strerror(errno);
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (st.st_uid != ::getuid()) return "the folder belongs to another user";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "other users may write to the folder";
  if (::access(folder.c_str(), R_OK | W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

// The folder of this user's own under the temporary folder, made when
// missing.
std::string PrivateFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp != nullptr && *tmp == '/' ? tmp : "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  folder += "/orv-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  return folder;
}

// The folder named by the first of the variables that is set, where it can
// hold the lock; else the private folder. A folder that was asked for but
// cannot be used is reported with what failed.
std::string LockFolder() {
  for (const char* variable : {"ORV_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
    const char* dir = std::getenv(variable);
    if (dir == nullptr || *dir == '\0') continue;
    const std::string why = Unusable(dir);
    if (why.empty()) return dir;
    const std::string fallback = PrivateFolder();
    ReportProblem(std::string("the lock folder ") + dir + " (" + variable + ") cannot be used: " + why +
                  "; the lock is kept in " + fallback + " instead");
    return fallback;
  }
  return PrivateFolder();
}
}  // namespace

bool AcquireInstanceLock(const char* name) {
  if (g_lockFd >= 0) return true;
  const std::string folder = LockFolder();
  if (const std::string why = Unusable(folder); !why.empty()) {
    ReportProblem("the lock folder " + folder + " cannot be used: " + why +
                  "; the game runs without knowing whether another copy runs");
    return true;
  }
  const std::string path = folder + "/" + name + "-" + std::to_string(getuid()) + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    ReportProblem("the lock file " + path + " cannot be opened: " + std::strerror(errno) +
                  "; the game runs without knowing whether another copy runs");
    return true;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) return false;
    ReportProblem("the lock file " + path + " cannot be locked: " + std::strerror(error) +
                  "; the game runs without knowing whether another copy runs");
    return true;
  }
  g_lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (g_lockFd < 0) return;
  ::flock(g_lockFd, LOCK_UN);
  ::close(g_lockFd);
  g_lockFd = -1;
}

namespace {

// The game folder and the save folder, while held.
int g_folderFds[2] = {-1, -1};
// The save folder (a game path) this process plays; empty until the lock
// is asked for, so that the tools, which never ask, are never refused.
std::string g_saveFolder;

enum class FolderHold { Held, HeldByAnother, Failed };

// Locks the folder for this process, keeping its descriptor in `fd`; the
// system's error in errno when it fails.
FolderHold HoldFolder(const std::string& folder, int& fd) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return FolderHold::Failed;
  if (::flock(dir, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(dir);
    errno = error;
    return error == EWOULDBLOCK ? FolderHold::HeldByAnother : FolderHold::Failed;
  }
  fd = dir;
  return FolderHold::Held;
}

void ReportUnlockable(const std::string& folder, int error) {
  ReportProblem("the folder " + folder + " cannot be locked: " + std::strerror(error) +
                "; the game runs without knowing whether another copy plays its saves");
}

// The folder as the player finds it: absolute, its links resolved.
std::string RealFolder(const std::string& folder) {
  char* real = ::realpath(folder.c_str(), nullptr);
  if (real == nullptr) return folder == "." ? WorkingFolder() : folder;
  std::string path = real;
  std::free(real);
  return path;
}

bool Taken(TakenFolder* taken, bool gameFolder, const std::string& folder) {
  if (taken != nullptr) *taken = {gameFolder, RealFolder(folder), {}, true};
  return false;
}

bool SameFolder(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where the held folder is now, whatever has been renamed since it was
// taken (the system keeps its name for the descriptor).
std::string FolderOfDescriptor(int fd) {
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  std::string path(4096, '\0');
  const ssize_t n = ::readlink(link.c_str(), path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size()) return "a folder no longer named";
  path.resize(static_cast<std::size_t>(n));
  return path;
}

// Whether another running process holds the folder's lock; the folder is
// left as it was.
bool HeldByAnother(const std::string& folder) {
  int fd = -1;
  if (HoldFolder(folder, fd) != FolderHold::Held) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  return false;
}

// The save folder's lock, taken when it is not held yet and the folder
// exists. A save folder that is the game folder itself (through a link) is
// held already: a second lock of this process on it would find it taken.
// Once held, the lock is the folder's, not the name's: a name that has come
// to lead elsewhere since (the folder renamed and another, or a link, put in
// its place) is refused, so that this copy never writes its game into a
// folder it does not hold. Only a held folder that was removed gives its
// lock up to the folder made in its place.
bool HoldSaveFolderNow(const std::string& host, TakenFolder* taken) {
  struct stat game {}, save {}, held {};
  const bool there = ::stat(host.c_str(), &save) == 0 && S_ISDIR(save.st_mode);
  const bool gameFolder = there && g_folderFds[0] >= 0 && ::fstat(g_folderFds[0], &game) == 0 && SameFolder(game, save);
  if (g_folderFds[1] >= 0) {
    if (::fstat(g_folderFds[1], &held) != 0 || (there && SameFolder(held, save))) return true;
    if (held.st_nlink > 0) {
      if (taken != nullptr) {
        const bool another = there && !gameFolder && HeldByAnother(host);
        *taken = {false, RealFolder(host), FolderOfDescriptor(g_folderFds[1]), another};
      }
      return false;
    }
    ::flock(g_folderFds[1], LOCK_UN);
    ::close(g_folderFds[1]);
    g_folderFds[1] = -1;
  }
  if (!there || gameFolder) return true;
  const FolderHold hold = HoldFolder(host, g_folderFds[1]);
  if (hold == FolderHold::HeldByAnother) return Taken(taken, false, host);
  // A save folder that cannot be read holds no game to keep from a second
  // copy (the game says why it cannot use it).
  if (hold == FolderHold::Failed && ::access(host.c_str(), R_OK | X_OK) == 0) ReportUnlockable(host, errno);
  return true;
}

}  // namespace

bool AcquireSaveFolderLock(const char* saveFolder, TakenFolder* taken) {
  const std::string host = ResolveGamePath(saveFolder);
  if (host.empty()) return true;
  g_saveFolder = saveFolder;
  const std::size_t slash = host.rfind('/');
  const std::string holder = slash == std::string::npos ? "." : slash == 0 ? "/" : host.substr(0, slash);
  if (g_folderFds[0] < 0) {
    const FolderHold hold = HoldFolder(holder, g_folderFds[0]);
    if (hold == FolderHold::HeldByAnother) return Taken(taken, true, holder);
    if (hold == FolderHold::Failed) ReportUnlockable(holder == "." ? WorkingFolder() : holder, errno);
  }
  return HoldSaveFolderNow(host, taken);
}

const char* HeldSaveFolderGamePath() {
  return g_folderFds[1] >= 0 && !g_saveFolder.empty() ? g_saveFolder.c_str() : nullptr;
}

std::string HeldSaveFolderWay() {
  if (g_folderFds[1] < 0) return {};
  std::string way = "/proc/self/fd/" + std::to_string(g_folderFds[1]);
  struct stat held {}, reached {};
  if (::fstat(g_folderFds[1], &held) != 0 || held.st_nlink == 0 || ::stat(way.c_str(), &reached) != 0 ||
      !SameFolder(held, reached))
    return {};
  return way;
}

bool HoldSaveFolder(TakenFolder* taken) {
  if (g_saveFolder.empty()) return true;
  const std::string host = ResolveGamePath(g_saveFolder.c_str());
  return host.empty() || HoldSaveFolderNow(host, taken);
}

void ReleaseSaveFolderLock() {
  g_saveFolder.clear();
  for (int& fd : g_folderFds) {
    if (fd < 0) continue;
    ::flock(fd, LOCK_UN);
    ::close(fd);
    fd = -1;
  }
}

}  // namespace plat
