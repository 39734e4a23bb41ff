#include "engine/common/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"

namespace {

FileFaultHook g_FaultHook = nullptr;
std::uint64_t g_FlushCount = 0;

FileFault AskHook(FileCall call) { return g_FaultHook != nullptr ? g_FaultHook(call) : FileFault::None; }

std::string FolderOf(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

int CloseFd(int fd) {
  const bool fail = AskHook(FileCall::Close) != FileFault::None;
  const int rc = ::close(fd);
  return fail || rc != 0 ? 0 : 1;
}

int FlushFd(int fd) {
  if (AskHook(FileCall::Flush) != FileFault::None) return 0;
  ++g_FlushCount;
  return ::fsync(fd) == 0 ? 1 : 0;
}

int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* in = static_cast<const unsigned char*>(data);
  const FileFault fault = AskHook(FileCall::Write);
  if (fault == FileFault::Fail) return 0;
  std::size_t end = size;
  if (fault == FileFault::Short) end = size / 2;
  std::size_t done = 0;
  while (done < end) {
    const ssize_t n = ::write(fd, in + done, end - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    done += static_cast<std::size_t>(n);
  }
  return fault == FileFault::None ? 1 : 0;
}

int FlushHostFolder(const std::string& folder) {
  if (AskHook(FileCall::FolderFlush) != FileFault::None) return 0;
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  ++g_FlushCount;
  const int rc = ::fsync(fd);
  ::close(fd);
  return rc == 0 ? 1 : 0;
}

int WriteHostFile(const std::string& host, const void* data, std::size_t size) {
  if (AskHook(FileCall::Open) != FileFault::None) return 0;
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  const int ok = WriteAll(fd, data, size) && FlushFd(fd);
  return CloseFd(fd) && ok;
}

int RenameHost(const std::string& from, const std::string& to) {
  if (AskHook(FileCall::Rename) != FileFault::None) return 0;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { g_FaultHook = hook; }
std::uint64_t FileFlushCount() { return g_FlushCount; }
void ResetFileFlushCount() { g_FlushCount = 0; }

int AtomicReplaceFile(const char* gamePath, const void* data, std::size_t size) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  const std::string temp = host + AtomicTempSuffix;
  if (!WriteHostFile(temp, data, size)) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (!RenameHost(temp, host)) {
    ::unlink(temp.c_str());
    return 0;
  }
  return FlushHostFolder(FolderOf(host));
}

int WriteFileFlushed(const char* gamePath, const void* data, std::size_t size) {
  const std::string host = plat::ResolveGamePath(gamePath);
  return !host.empty() && WriteHostFile(host, data, size) ? 1 : 0;
}

int RenameGameFile(const char* fromGamePath, const char* toGamePath) {
  const std::string from = plat::ResolveGamePath(fromGamePath);
  const std::string to = plat::ResolveGamePath(toGamePath);
  if (from.empty() || to.empty()) return 0;
  return RenameHost(from, to);
}

int RemoveGameFile(const char* gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  if (AskHook(FileCall::Remove) != FileFault::None) return 0;
  return ::unlink(host.c_str()) == 0 || errno == ENOENT ? 1 : 0;
}

int FlushGameFolderOf(const char* gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  return FlushHostFolder(FolderOf(host));
}

int ReadGameFile(const char* gamePath, std::vector<std::uint8_t>& out, std::size_t limit) {
  out.clear();
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return 0;
  }
  // Never more than the file holds, nor more than the caller asked for.
  const std::size_t want = static_cast<std::size_t>(st.st_size) < limit ? static_cast<std::size_t>(st.st_size) : limit;
  out.resize(want);
  std::size_t done = 0;
  while (done < want) {
    const ssize_t n = ::read(fd, out.data() + done, want - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      out.clear();
      return 0;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  ::close(fd);
  return 1;
}

int SetGameFileAside(const char* gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = host + ".bad" + (n == 0 ? std::string() : std::to_string(n));
    // link refuses an existing name, so a kept copy is never replaced.
    if (::link(host.c_str(), aside.c_str()) == 0) {
      ::unlink(host.c_str());
      return FlushHostFolder(FolderOf(host));
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

std::vector<std::string> ListGameFolder(const char* gameFolder) {
  std::vector<std::string> names;
  const std::string host = plat::ResolveGamePath(gameFolder);
  if (host.empty()) return names;
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}
