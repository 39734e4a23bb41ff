/*
 * Holds at most one open descriptor, with fd_ at -1 meaning none. Open turns a game path into a
 * host path and accepts regular files alone; Read, Write and Seek then share the descriptor's
 * position. On a closed object those three return 0 and leave lastError_ as it was.
 */
#include "engine/common/FileObject.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/Files.h"

FileObject::~FileObject() { Close(); }

int FileObject::Open(const char* path, int mode) {
  // Closing first means a failed Open leaves no file open, not the previous one.
  Close();
  const std::string host = plat::ResolveGamePath(path);
  if (host.empty()) {
    lastError_ = ENOENT;
    return 0;
  }
  const int flags = mode == 1 ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY;
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) {
    lastError_ = errno;
    return 0;
  }
  struct stat st {};
  // A directory can be opened read-only, so the type is checked before fd_ takes the descriptor.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    lastError_ = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return 0;
  }
  fd_ = fd;
  return 1;
}

int FileObject::Close() {
  if (fd_ < 0) return 1;
  if (::close(fd_) != 0) {
    lastError_ = errno;
    fd_ = -1;  // the descriptor is gone whatever close reported
    return 0;
  }
  fd_ = -1;
  return 1;
}

// Loops because read may deliver less than asked. Reaching the end early still returns 1, so only
// countRead reveals a short file.
int FileObject::Read(void* buffer, std::uint32_t count, std::uint32_t* countRead) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(fd_, out + done, count - done);
    if (n < 0) {
      // Interrupted before any byte moved: done still holds, so the same request is repeated.
      if (errno == EINTR) continue;
      lastError_ = errno;
      return 0;
    }
    if (n == 0) break;
    done += static_cast<std::uint32_t>(n);
  }
  if (countRead != nullptr) *countRead = done;
  return 1;
}

int FileObject::Write(const void* buffer, std::uint32_t count, std::uint32_t* countWritten) {
  if (fd_ < 0) return 0;
  const auto* in = static_cast<const unsigned char*>(buffer);
  std::uint32_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(fd_, in + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      lastError_ = errno;
      return 0;
    }
    done += static_cast<std::uint32_t>(n);
  }
  // A failed flush fails the whole call and leaves countWritten unset, even though the bytes were
  // handed over.
  if (::fsync(fd_) != 0) {
    lastError_ = errno;
    return 0;
  }
  if (countWritten != nullptr) *countWritten = done;
  return 1;
}

int FileObject::Seek(std::int32_t distance, int method) {
  if (fd_ < 0) return 0;
  // Any method besides 0 and 1 counts from the end.
  const int whence = method == 0 ? SEEK_SET : method == 1 ? SEEK_CUR : SEEK_END;
  if (::lseek(fd_, distance, whence) < 0) {
    lastError_ = errno;
    return 0;
  }
  return 1;
}

std::uint32_t FileObject::Size() {
  if (fd_ < 0) return 0;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return 0;
  return static_cast<std::uint32_t>(st.st_size);
}
