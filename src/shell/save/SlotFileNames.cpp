/*
 * Builds the names of save files and reports, as text for the player, why a file or the save
 * folder cannot be used. Paths are resolved by the platform layer before the system is asked about
 * them. The checks change nothing on disk and return a state or a phrase without a final stop, so
 * that callers such as ReadSystemFile can append the consequence.
 */
#include "shell/save/SlotFileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "edition/Edition.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/save/ScenarioSlots.h"

// A slot number that IsSaveSlotNumber refuses gives an empty name, so callers must test for that.
// The slot is padded to two digits: slot 3 with suffix "01c" gives the prefix followed by "0301c".
std::string SlotPartName(int slot, const char* suffix) {
  if (!IsSaveSlotNumber(slot)) return {};
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d%s", SlotFilePrefix, slot, suffix);
  return name;
}

std::string SaveFolderPath(const std::string& name) { return std::string(SaveFolder) + name; }

int FileExistsInDir(const char* folder, const char* name) {
  const std::string path = std::string(folder) + name;
  return plat::GameFileExists(path.c_str()) ? 1 : 0;
}

int FolderExists(const char* folder) {
  const std::string host = plat::ResolveGamePath(folder);
  struct stat st {};
  // stat follows links, so a link to a folder counts as a folder.
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}

namespace {

// What stands in a file's place, for "is a folder, not a file" and the like.
const char* FileKindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

}  // namespace

SaveFileState CheckSaveFile(const std::string& gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath.c_str());
  if (host.empty()) return {false, "is not a name in the game folder"};
  // The system's reason as the failed call left it.
  const auto unreadable = [](bool there) {
    return SaveFileState{there, std::string("cannot be read: ") + std::strerror(errno)};
  };
  struct stat link {};
  // lstat looks at the name itself, so a link whose target is gone still counts as there; the stat
  // below then follows it.
  const bool there = ::lstat(host.c_str(), &link) == 0;
  if (!there) return errno == ENOENT || errno == ENOTDIR ? SaveFileState{false, "is missing"} : unreadable(false);
  const std::string linked = S_ISLNK(link.st_mode) ? "a link to " : "";
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0)
    return errno == ENOENT ? SaveFileState{true, "is a link to nothing that exists"} : unreadable(true);
  if (!S_ISREG(st.st_mode)) return {true, "is " + linked + FileKindOf(st.st_mode) + ", not a file"};
  // Not blocking, as every read of the game's files.
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Only a real open shows that the file can be read; the empty problem returned after it means
  // that it can.
  if (fd < 0) return unreadable(true);
  ::close(fd);
  return {true, {}};
}

SaveFolderState CheckSaveFolder() {
  const std::string host = plat::ResolveGamePath(SaveFolder);
  struct stat st {};
  if (host.empty()) return {};
  if (::stat(host.c_str(), &st) != 0) {
    // A folder that does not exist yet is no fault: the first save makes it.
    if (errno == ENOENT) return {};
    return {SaveFolderFault::Unreadable, errno};
  }
  if (!S_ISDIR(st.st_mode)) return {SaveFolderFault::NotAFolder, 0};
  // Tested before writing, so a folder that can be neither read nor written is reported as
  // Unreadable, the wider fault.
  if (::access(host.c_str(), R_OK | X_OK) != 0) return {SaveFolderFault::Unreadable, errno};
  if (::access(host.c_str(), W_OK) != 0) return {SaveFolderFault::Unwritable, errno};
  return {};
}

std::string SaveFolderTakenProblem(int* error) {
  plat::TakenFolder taken;
  if (plat::HoldSaveFolder(&taken)) return {};
  // Set only on failure, and callers that want just the text pass null.
  if (error != nullptr) *error = taken.heldByAnother ? EWOULDBLOCK : ESTALE;
  if (taken.held.empty())
    return std::string("another copy of the game plays the save folder ") + SaveFolder + " (" + taken.path + ")";
  return std::string("the save folder ") + SaveFolder + " leads to " + taken.path +
         (taken.heldByAnother ? ", which another copy of the game plays," : "") +
         " no longer to the folder this game plays (" + taken.held + ")";
}

std::string SaveFolderProblem(const SaveFolderState& state) {
  const std::string folder = std::string("the save folder ") + SaveFolder;
  switch (state.fault) {
    case SaveFolderFault::NotAFolder: return folder + " is a file, not a folder";
    case SaveFolderFault::Unreadable: return folder + " cannot be read: " + std::strerror(state.error);
    case SaveFolderFault::Unwritable: return folder + " cannot be written: " + std::strerror(state.error);
    case SaveFolderFault::None: break;
  }
  return {};
}
