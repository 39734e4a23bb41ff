#include "shell/save/SlotFileNames.h"

#include <sys/stat.h>

#include <cstdio>

#include "edition/Edition.h"
#include "platform/Files.h"
#include "shell/save/ScenarioSlots.h"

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
  return !host.empty() && ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 1 : 0;
}
