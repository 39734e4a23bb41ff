#include "shell/save/ScenarioSlots.h"
#include "shell/save/SystemFileSize.h"

#include <cstring>
#include <vector>

#include "engine/common/AtomicFile.h"
#include "platform/Files.h"
#include "shell/GameHeader.h"
#include "platform/Platform.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSet.h"
#include "shell/save/SlotSummary.h"

ScenarioSlot g_ScenarioSlots[ScenarioSlotCount];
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

int ReadSystemFile() {
  const std::string path = SystemFilePath();
  // A save a kill cut off is finished (or dropped) first.
  RecoverSlotSets();
  RemoveStrayTemporaries(path.c_str(), AtomicTempSuffix);
  const char* problem = nullptr;
  if (!FileExistsInDir(SaveFolder, SystemFileName)) {
    ResetAllSlots();
    problem = "is missing";
  } else {
    std::vector<std::uint8_t> bytes;
    if (!ReadGameFile(path.c_str(), bytes, SystemFileSize + 1)) return 0;
    if (ReadSystemFileImage(bytes.data(), bytes.size())) {
      TakeSlotSummaries(false);
      return 1;
    }
    // A foreign or damaged file reads as none; it is kept aside, not overwritten.
    ResetAllSlots();
    SetGameFileAside(path.c_str());
    problem = "was damaged and is kept aside as .bad";
  }
  // The summaries are all in the slots' own files: the saved games stay on
  // the menu, and the file is made again from them.
  if (const int rebuilt = TakeSlotSummaries(true); rebuilt > 0) {
    plat::ReportProblem("the system file " + path + " " + problem + "; the summaries of " + std::to_string(rebuilt) +
                        " saved games were rebuilt from their own files");
    WriteSystemFile();
  }
  return 0;
}

int WriteSystemFile() {
  if (!FolderExists(SaveFolder)) return 0;
  std::uint8_t image[SystemFileSize];
  WriteSystemFileImage(image);
  return AtomicReplaceFile(SystemFilePath().c_str(), image, sizeof image);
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
  if (!FileExistsInDir(ClearFlagsFolder, ClearFlagsFileName) && !plat::CreateGameFolder(ClearFlagsFolder)) return 0;
  return AtomicReplaceFile(ClearFlagsPath().c_str(), g_ClearFlags, sizeof g_ClearFlags);
}
