/*
 * Resolves game paths to host paths and does the flushed writes, renames, reads and clean-ups on
 * them. A replacement passes through WriteHostFile, RenameHost and FlushHostFolder in that order,
 * so the bytes are flushed before the final name points to them. Each step of such a write asks
 * AskHook first, which lets a test make it fail with a real errno. The installed hook and the
 * flush counter are shared by the whole process. A path that resolves to an empty string touches
 * no file.
 */
#include "engine/common/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/Files.h"

namespace {

FileFaultHook g_FaultHook = nullptr;
std::uint64_t g_FlushCount = 0;

// A fault leaves the error a real one would: a short write a full disk's.
FileFault AskHook(FileCall call) {
  const FileFault fault = g_FaultHook != nullptr ? g_FaultHook(call) : FileFault::None;
  if (fault != FileFault::None) errno = fault == FileFault::Short ? ENOSPC : EIO;
  return fault;
}

// "save/a.dat" gives "save", "a.dat" gives "." and "/a.dat" gives "/", so the result can be opened
// as a folder in each case.
std::string FolderOf(const std::string& host) {
  const std::size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return host.substr(0, slash);
}

// The descriptor is closed even when the hook asks for a failure, so an injected fault leaks none.
int CloseFd(int fd) {
  const bool fail = AskHook(FileCall::Close) != FileFault::None;
  const int rc = ::close(fd);
  return fail || rc != 0 ? 0 : 1;
}

int FlushFd(int fd) {
  if (AskHook(FileCall::Flush) != FileFault::None) return 0;
  // Counted before the fsync, so a real flush that fails is counted too, while one refused by the
  // hook is not.
  ++g_FlushCount;
  return ::fsync(fd) == 0 ? 1 : 0;
}

int WriteAll(int fd, const void* data, std::size_t size) {
  const auto* in = static_cast<const unsigned char*>(data);
  const FileFault fault = AskHook(FileCall::Write);
  if (fault == FileFault::Fail) return 0;
  std::size_t end = size;
  // A short fault still writes its half, 50 of 101 bytes, and then reports failure, leaving a
  // truncated file as a full disk would.
  if (fault == FileFault::Short) end = size / 2;
  std::size_t done = 0;
  while (done < end) {
    const ssize_t n = ::write(fd, in + done, end - done);
    if (n < 0) {
      // A signal arrived before any byte was written, so the same range is tried again; a partial
      // write instead moves `done` forward.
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

// The old content is lost as soon as open truncates the file, which is why AtomicReplaceFile
// points this at a temporary name.
int WriteHostFile(const std::string& host, const void* data, std::size_t size) {
  if (AskHook(FileCall::Open) != FileFault::None) return 0;
  const int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  const int ok = WriteAll(fd, data, size) && FlushFd(fd);
  // CloseFd stands first so that the descriptor is released even when the write or flush failed.
  return CloseFd(fd) && ok;
}

int RenameHost(const std::string& from, const std::string& to) {
  if (AskHook(FileCall::Rename) != FileFault::None) return 0;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 1 : 0;
}

// Removes what a failed step left, keeping the step's error for the caller
// to tell.
void RemoveKeepingError(const std::string& host) {
  const int error = errno;
  ::unlink(host.c_str());
  errno = error;
}

int RemoveHost(const std::string& host) {
  if (AskHook(FileCall::Remove) != FileFault::None) return 0;
  return ::unlink(host.c_str()) == 0 || errno == ENOENT ? 1 : 0;
}

std::string ProcessTag() {
  // A dot, at most 20 characters of a 64-bit long and the terminator make 22, within the 24.
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%ld", static_cast<long>(::getpid()));
  return tag;
}

// The writer's process id of a temporary "<base>.<pid><suffix>", 0 for the
// unnumbered "<base><suffix>", -1 for a name of another shape.
long TemporaryWriter(const std::string& name, const std::string& base, const std::string& suffix) {
  // Letter case aside, as game paths are matched.
  if (name.size() < base.size() + suffix.size() || ::strncasecmp(name.c_str(), base.c_str(), base.size()) != 0 ||
      ::strcasecmp(name.c_str() + name.size() - suffix.size(), suffix.c_str()) != 0)
    return -1;
  // For base "a.dat" and suffix ".tmp", "a.dat.123.tmp" leaves ".123" here and gives 123. The
  // length test above keeps the subtraction from wrapping.
  const std::string middle = name.substr(base.size(), name.size() - base.size() - suffix.size());
  if (middle.empty()) return 0;
  // A dot and one to ten digits: a 64-bit long holds that many, so stol cannot throw on them.
  if (middle.size() < 2 || middle.size() > 11 || middle[0] != '.' ||
      middle.find_first_not_of("0123456789", 1) != std::string::npos)
    return -1;
  return std::stol(middle.substr(1));
}

int RemoveStrayHostTemporaries(const std::string& folder, const std::vector<std::string>& bases,
                               const std::string& suffix) {
  DIR* dir = ::opendir(folder.c_str());
  // A folder that cannot be opened counts as holding no temporaries, hence success.
  if (dir == nullptr) return 1;
  // Paths are gathered first and removed once the folder is closed, so this function does not
  // change the folder while readdir walks it.
  std::vector<std::string> stray;
  while (dirent* entry = ::readdir(dir)) {
    for (const std::string& base : bases) {
      const long writer = TemporaryWriter(entry->d_name, base, suffix);
      if (writer < 0) continue;
      // Writer 0 and this process's own id both make OtherProcessRuns return 0, so those
      // temporaries are removed as well.
      if (!OtherProcessRuns(writer)) stray.push_back(folder + "/" + entry->d_name);
      // The first base that fits settles the entry, so no path is listed twice.
      break;
    }
  }
  ::closedir(dir);
  // One failed removal turns the result to 0 but does not stop the others.
  int result = 1;
  for (const std::string& path : stray)
    if (!RemoveHost(path)) result = 0;
  return result;
}

}  // namespace

void SetFileFaultHook(FileFaultHook hook) { g_FaultHook = hook; }
std::uint64_t FileFlushCount() { return g_FlushCount; }
void ResetFileFlushCount() { g_FlushCount = 0; }

int AtomicReplaceFile(const char* gamePath, const void* data, std::size_t size) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  const std::string temp = host + ProcessTag() + AtomicTempSuffix;
  if (!WriteHostFile(temp, data, size) || !RenameHost(temp, host)) {
    RemoveKeepingError(temp);
    return 0;
  }
  // A 0 from this step means the new file is already in place, but its rename may not have reached
  // the disk.
  return FlushHostFolder(FolderOf(host));
}

int ReplaceFileIfChanged(const char* gamePath, const void* data, std::size_t size) {
  std::vector<std::uint8_t> held;
  // Asking for one byte more exposes a longer file: for a size of 10, a 12-byte file yields 11
  // bytes and differs. Size 0 skips memcmp, whose pointers might be null.
  if (ReadGameFile(gamePath, held, size + 1) && held.size() == size &&
      (size == 0 || std::memcmp(held.data(), data, size) == 0))
    return 1;
  return AtomicReplaceFile(gamePath, data, size);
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
  return !host.empty() && RemoveHost(host) ? 1 : 0;
}

int OtherProcessRuns(long pid) {
  // To kill, 0 or a negative number means a group of processes, so these are turned away before
  // the call. Signal 0 below sends nothing and only tests whether the process exists.
  if (pid <= 0 || pid == ::getpid()) return 0;
  // One the caller may not signal runs too.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM ? 1 : 0;
}

std::uint64_t ParseProcessStartTicks(const char* text, std::size_t size) {
  if (text == nullptr) return 0;
  // "pid (comm) state ppid ...": the name may hold spaces and parentheses,
  // so the fields are counted from its last ')'.
  std::size_t at = size;
  while (at > 0 && text[at - 1] != ')') --at;
  if (at == 0) return 0;
  constexpr int kStartField = 22, kFirstAfterName = 3;
  // The name is field 2, so counting starts there: the first word after it becomes 3, and the
  // start time is the 20th word.
  int field = kFirstAfterName - 1;
  while (at < size) {
    while (at < size && text[at] == ' ') ++at;
    if (at == size) return 0;
    ++field;
    const std::size_t begin = at;
    while (at < size && text[at] != ' ' && text[at] != '\n') ++at;
    if (field < kStartField) {
      // The line ended before the start time was reached.
      if (at < size && text[at] == '\n') return 0;
      continue;
    }
    std::uint64_t ticks = 0;
    // Nineteen digits stay below 2^64, so the sum cannot overflow; a longer number is refused.
    if (at - begin > 19) return 0;
    for (std::size_t i = begin; i < at; ++i) {
      if (text[i] < '0' || text[i] > '9') return 0;
      ticks = ticks * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    return ticks;
  }
  return 0;
}

std::uint64_t ProcessStartTicks(long pid) {
  if (pid <= 0) return 0;
  char path[40];
  std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[1024];
  std::size_t size = 0;
  for (;;) {
    const ssize_t n = ::read(fd, text + size, sizeof text - size);
    // End of file and a read error both stop here; with nothing read, the parser finds no ')' and
    // returns 0.
    if (n <= 0) break;
    size += static_cast<std::size_t>(n);
    if (size == sizeof text) break;
  }
  ::close(fd);
  return ParseProcessStartTicks(text, size);
}

int OtherProcessRunsSince(long pid, std::uint64_t startTicks) {
  if (!OtherProcessRuns(pid)) return 0;
  // An unknown time on either side leaves the pid alone to decide. With 5000 recorded and 9000
  // read now, the pid belongs to a later process and the answer is 0.
  if (startTicks == 0) return 1;
  const std::uint64_t now = ProcessStartTicks(pid);
  return now == 0 || now == startTicks ? 1 : 0;
}

int RemoveStrayTemporaries(const char* gameFolder, const std::vector<std::string>& bases, const char* suffix) {
  const std::string folder = plat::ResolveGamePath(gameFolder);
  return !folder.empty() && RemoveStrayHostTemporaries(folder, bases, suffix) ? 1 : 0;
}

int RemoveStrayTemporaries(const char* gamePath, const char* suffix) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty()) return 0;
  const std::size_t slash = host.rfind('/');
  // Folder entries carry no path, so only the part after the last slash is compared with them.
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  return RemoveStrayHostTemporaries(FolderOf(host), {base}, suffix);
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
  // Not blocking: a pipe in a file's place must not hold the game until
  // someone writes to it; it is refused below as any other non-file.
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  struct stat st {};
  // The open descriptor is examined, not the path, so the file checked is the file read even if
  // the name is replaced meanwhile.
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
    // The file shrank after its size was taken. The bytes read so far are kept and the call still
    // succeeds, so a caller must check the size of `out`.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  out.resize(done);
  ::close(fd);
  return 1;
}

int SetGameFileAside(const char* gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath);
  if (host.empty() || AskHook(FileCall::SetAside) != FileFault::None) return 0;
  // Tries ".bad", then ".bad1" up to ".bad999". The new name is linked before the old one is
  // removed, so the content has a name throughout.
  for (int n = 0; n < 1000; ++n) {
    const std::string aside = host + ".bad" + (n == 0 ? std::string() : std::to_string(n));
    // link refuses an existing name, so a kept copy is never replaced.
    if (::link(host.c_str(), aside.c_str()) == 0) {
      ::unlink(host.c_str());
      return FlushHostFolder(FolderOf(host));
    }
    // Only a taken name moves on to the next number; another error would not be cured by a
    // different name.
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
    // Names come in the order readdir gives them, unsorted, and include subfolders.
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(dir);
  return names;
}
