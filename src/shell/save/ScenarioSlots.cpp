#include "shell/save/ScenarioSlots.h"
#include "shell/save/SystemFileSize.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common/AtomicFile.h"
#include "platform/Files.h"
#include "world/records/GameHeader.h"
#include "platform/Platform.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSet.h"
#include "shell/save/SlotSummary.h"

std::uint8_t g_ClearFlags[ClearFlagsSize];

int IsSaveSlotNumber(int slot) {
  if (IsSummarySlot(slot)) return 1;
  if constexpr (HasCheckpoints)
    return slot >= CheckpointSlotOffset && slot < CheckpointSlotOffset + ScenarioSlotCount ? 1 : 0;
  return 0;
}

void ResetScenarioSlot(int slot) {
  if (!IsSummarySlot(slot)) return;
  ScenarioSlot& s = g_ScenarioSlots[slot];
  std::memset(&s, 0, sizeof s);
  std::memset(s.scenarioCode, EmptySlotCode, sizeof s.scenarioCode);
}

namespace {

void ResetAllSlots() {
  for (int i = 0; i < ScenarioSlotCount; ++i) ResetScenarioSlot(i);
}

std::string SystemFilePath() { return SaveFolderPath(SystemFileName); }
std::string ClearFlagsPath() { return std::string(ClearFlagsFolder) + ClearFlagsFileName; }

// "writing <file> failed: <the system's reason>" as the failed call left it.
std::string WriteFailure(const std::string& path) { return "writing " + path + " failed: " + std::strerror(errno); }

}  // namespace

void WriteSystemFileImage(std::uint8_t* out) {
  if constexpr (HasSystemFileVersion) {
    const std::uint16_t version = SystemFileVersion;
    std::memcpy(out, &version, 2);
    out += 2;
  }
  std::memcpy(out, g_ScenarioSlots, sizeof g_ScenarioSlots);
}

int ReadSystemFileImage(const std::uint8_t* in, std::size_t size) {
  if (size != SystemFileSize) return 0;
  if constexpr (HasSystemFileVersion) {
    std::uint16_t version;
    std::memcpy(&version, in, 2);
    if (version != SystemFileVersion) return 0;
    in += 2;
  }
  std::memcpy(g_ScenarioSlots, in, sizeof g_ScenarioSlots);
  return 1;
}

namespace {

// The summaries were rebuilt from the slots' files but the system file could
// not be written: they are held in memory, and the slots are offered without
// the file.
bool g_SummariesInMemory = false;

// Replaces the system file; 0 with the file and the system's reason in
// `why` when it fails, and 0 with `why` empty while the save folder does not
// exist (the first save makes it).
int ReplaceSystemFile(std::string& why) {
  if (!FolderExists(SaveFolder)) return 0;
  if (why = SaveFolderTakenProblem(nullptr); !why.empty()) return 0;
  std::uint8_t image[SystemFileSize];
  WriteSystemFileImage(image);
  const std::string path = SystemFilePath();
  // Written back at every full reset (each load of a game), mostly
  // unchanged: an unchanged file costs the load's frame no flush to disk.
  if (ReplaceFileIfChanged(path.c_str(), image, sizeof image)) return 1;
  why = WriteFailure(path);
  return 0;
}

}  // namespace

int SummariesHeldInMemory() { return g_SummariesInMemory ? 1 : 0; }

int ReadSystemFile() {
  const std::string path = SystemFilePath();
  g_SummariesInMemory = false;
  // A save a kill cut off is finished (or dropped) first.
  ForgetSlotRecoveries();
  RecoverSlotSets();
  RemoveStrayTemporaries(path.c_str(), AtomicTempSuffix);
  if (const SaveFolderState folder = CheckSaveFolder(); folder.fault != SaveFolderFault::None)
    plat::ReportProblem(SaveFolderProblem(folder) + (folder.fault == SaveFolderFault::Unwritable
                                                         ? "; no game can be saved"
                                                         : "; no saved game can be shown and no game can be saved"));
  std::string problem;
  bool folderInPlace = false;
  bool mayReplace = true;  // a damaged file that could not be set aside is not written over
  if (!FileExistsInDir(SaveFolder, SystemFileName)) {
    ResetAllSlots();
    folderInPlace = plat::GameFolderExists(path.c_str());
    problem = folderInPlace ? "is a folder, not a file (it is left as it is)" : "is missing";
  } else {
    std::vector<std::uint8_t> bytes;
    if (!ReadGameFile(path.c_str(), bytes, SystemFileSize + 1)) {
      ResetAllSlots();
      problem = "cannot be read";
    } else if (ReadSystemFileImage(bytes.data(), bytes.size())) {
      TakeSlotSummaries(false);
      return 1;
    } else {
      // A foreign or damaged file reads as none; it is kept aside, not overwritten.
      ResetAllSlots();
      mayReplace = SetGameFileAside(path.c_str()) != 0;
      problem = mayReplace ? "was damaged and is kept aside as .bad"
                           : "was damaged and could not be set aside (it is left as it is)";
    }
  }
  // The summaries are all in the slots' own files: the saved games stay on
  // the menu, and the file is made again from them.
  const int rebuilt = TakeSlotSummaries(true);
  if (rebuilt == 0) {
    if (folderInPlace) plat::ReportProblem("the system file " + path + " " + problem + "; no saved game was found");
    return 0;
  }
  std::string said = "the system file " + path + " " + problem + "; the summaries of " + std::to_string(rebuilt) +
                     " saved games were rebuilt from their own files";
  if (std::string why; !mayReplace || !ReplaceSystemFile(why)) {
    g_SummariesInMemory = true;
    said += ", but the file could not be written";
    if (!why.empty()) said += " (" + why + ")";
    said += ": they are kept in memory for this run";
  }
  plat::ReportProblem(said);
  return 0;
}

int WriteSystemFile() {
  std::string why;
  if (ReplaceSystemFile(why)) return 1;
  // A save folder that cannot be written is said as the summaries are read.
  if (!why.empty() && CheckSaveFolder().fault == SaveFolderFault::None)
    plat::ReportProblem(why + "; the slots keep their summaries in their own files");
  return 0;
}

int ReadClearFlags() {
  std::memset(g_ClearFlags, 0, sizeof g_ClearFlags);
  const std::string path = ClearFlagsPath();
  RemoveStrayTemporaries(path.c_str(), AtomicTempSuffix);
  if (!FileExistsInDir(ClearFlagsFolder, ClearFlagsFileName)) return 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(path.c_str(), bytes, ClearFlagsSize + 1)) return 0;
  if (bytes.size() != ClearFlagsSize) {
    SetGameFileAside(path.c_str());
    return 0;
  }
  std::memcpy(g_ClearFlags, bytes.data(), ClearFlagsSize);
  return 1;
}

int WriteClearFlags() {
  const int slot = g_GameHeader.slotNumber;
  if (IsSummarySlot(slot)) {
    const int difficulty = g_ScenarioSlots[slot].difficulty;
    if (difficulty >= 1 && difficulty <= 3) g_ClearFlags[difficulty - 1] = 1;
  }
  const std::string path = ClearFlagsPath();
  if (!FileExistsInDir(ClearFlagsFolder, ClearFlagsFileName) && !plat::CreateGameFolder(ClearFlagsFolder)) {
    plat::ReportProblem(std::string("the folder ") + ClearFlagsFolder + " could not be made: " + std::strerror(errno) +
                        "; the difficulty cleared is not recorded");
    return 0;
  }
  if (AtomicReplaceFile(path.c_str(), g_ClearFlags, sizeof g_ClearFlags)) return 1;
  plat::ReportProblem(WriteFailure(path) + "; the difficulty cleared is not recorded");
  return 0;
}
