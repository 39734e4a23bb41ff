#include "engine/common/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"

namespace {

int WriteAll(int fd, const unsigned char* in, std::uint32_t count) {
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    done += static_cast<std::uint32_t>(n);
  }
  return 1;
}

// Flushes the folder's entries so the rename itself survives a crash.
int SyncFolder(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : hostPath.substr(0, slash));
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int ok = ::fsync(fd) == 0 ? 1 : 0;
  ::close(fd);
  return ok;
}

}  // namespace

int AtomicReplaceFile(const char* gamePath, const void* bytes, std::uint32_t size) {
  if (bytes == nullptr && size != 0) return 0;
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty() || host.back() == '/') return 0;
  struct stat st {};
  if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return 0;  // never replace a folder

  const std::string temp = host + ".tmp" + std::to_string(::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  int ok = WriteAll(fd, static_cast<const unsigned char*>(bytes), size);
  if (ok && ::fsync(fd) != 0) ok = 0;
  if (::close(fd) != 0) ok = 0;
  if (ok && ::rename(temp.c_str(), host.c_str()) != 0) ok = 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return 0;
  }
  // The new file is in place; a folder that cannot be flushed still reports
  // failure, as the replacement may not survive a crash.
  return SyncFolder(host);
}
