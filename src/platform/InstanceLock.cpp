#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/Platform.h"

namespace plat {

namespace {
int g_lockFd = -1;

std::string LockFolder() {
  if (const char* dir = std::getenv("ORV_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return dir;
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') return dir;
  return "/tmp";
}
}  // namespace

bool AcquireInstanceLock(const char* name) {
  if (g_lockFd >= 0) return true;
  std::string path = LockFolder() + "/" + name + "-" + std::to_string(getuid()) + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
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

}  // namespace plat
