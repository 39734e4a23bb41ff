#include "shell/save/SaveGame.h"

#include <climits>
#include <cstring>
#include <string>

#include "engine/program/SceneWords.h"
#include "engine/common/AtomicFile.h"
#include "shell/GameHeader.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "world/gen/NewGameSteps.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

std::string PartPath(int slot, const char* suffix) { return SaveFolderPath(SlotPartName(slot, suffix)); }

// Copies a name into a field of `size` bytes, always terminated.
void CopyName(char* to, std::size_t size, const char* from, std::size_t fromSize) {
  std::size_t n = 0;
  while (n + 1 < size && n < fromSize && from[n] != '\0') ++n;
  std::memcpy(to, from, n);
  std::memset(to + n, 0, size - n);
}

void CountSave(ScenarioSlot& summary, const UnitRecord& hero) {
  if (summary.saveCount < 0) summary.saveCount = 0;
  if (summary.saveCount < INT_MAX) ++summary.saveCount;
  CopyName(summary.heroName, sizeof summary.heroName, hero.name, sizeof hero.name);
  summary.heroLevel = UnitLevel(hero);
}

}  // namespace

std::vector<SlotPartImage> EncodeSlotParts() {
  std::vector<SlotPartImage> parts;
  parts.reserve(SlotPartCount);
  for (const SavePartCodec* part : SlotParts) {
    parts.push_back({part->suffix, {}});
    if (!part->encode(parts.back().bytes)) return {};
  }
  return parts;
}

int SaveGame(int slot, int newScenario) {
  if (!IsSaveSlotNumber(slot)) return 0;
  UnitRecord* hero = GetCharaUnit(0);
  if (newScenario == 1 && IsSummarySlot(slot) && hero != nullptr) {
    const ScenarioSlot& summary = g_ScenarioSlots[slot];
    CopyName(hero->name, sizeof hero->name, summary.heroName, sizeof summary.heroName);
  }
  const std::vector<SlotPartImage> parts = EncodeSlotParts();
  if (parts.empty() || !WriteSlotSet(slot, parts)) return 0;
  if (newScenario != 1 && IsSummarySlot(slot) && hero != nullptr) CountSave(g_ScenarioSlots[slot], *hero);
  return 1;
}

namespace {

// Every part of the slot read and decoded into the stage.
bool StageSlot(int slot, LoadStage& stage) {
  if (!IsSaveSlotNumber(slot) || !RecoverSlotSet(slot)) return false;
  std::vector<std::uint8_t> bytes;
  for (const SavePartCodec* part : SlotParts) {
    const std::string path = PartPath(slot, part->suffix);
    if (!ReadGameFile(path.c_str(), bytes, MaxSavePartSize + 1) || bytes.size() > MaxSavePartSize) return false;
    if (!part->decode(bytes.data(), bytes.size(), stage)) return false;
  }
  return true;
}

}  // namespace

int CheckSlot(int slot) {
  LoadStage stage;
  return StageSlot(slot, stage) ? 1 : 0;
}

int LoadGame(int slot) {
  LoadStage stage;
  if (!StageSlot(slot, stage)) return 0;
  CommitLoadStage(stage);
  // The running scenario's difficulty is its summary's (a checkpoint's is
  // that of its slot).
  const int difficulty = g_ScenarioSlots[slot % CheckpointSlotOffset].difficulty;
  if (difficulty >= 1 && difficulty <= 3) SetScenarioDifficulty(difficulty);
#if defined(ORV_EDITION_DELUXE)
  // The switch records a departure; the loaded one is the trip's own.
  std::int32_t departure[3];
  std::memcpy(departure, g_OtherWorldBlock.departureDate, sizeof departure);
  SwitchWorld(g_OtherWorldBlock.tripState == TripStateOnTrip ? 1 : 0);
  std::memcpy(g_OtherWorldBlock.departureDate, departure, sizeof departure);
#endif
  return 1;
}

int SlotExists(int slot) {
  if (!IsSaveSlotNumber(slot) || !RecoverSlotSet(slot)) return 0;
  if (!FileExistsInDir(SaveFolder, SystemFileName)) return 0;
  for (const SavePartCodec* part : SlotParts)
    if (!FileExistsInDir(SaveFolder, SlotPartName(slot, part->suffix).c_str())) return 0;
  return 1;
}

#if defined(ORV_EDITION_DELUXE)
int AutoSave() {
  if (GameOverPending != 0 || g_GameHeader.autoSave != 1) return 0;
  return SaveGame(g_GameHeader.slotNumber, 0);
}

int DeleteSlot(int slot) {
  if (!IsSaveSlotNumber(slot) || !RecoverSlotSet(slot)) return 0;
  static const char* const kSuffixes[] = {"01c", "02c", "03c", "04c", "05c", "06c", "07c", "08c", "09c", "10c",
                                          "11c", "12c", "13c", "14c", "15c", "16c", "17c", "18c", ProloguePartSuffix,
                                          "20c", PriorityEventPartSuffix};
  int result = 1;
  for (const char* suffix : kSuffixes) {
    const std::string name = SlotPartName(slot, suffix);
    if (FileExistsInDir(SaveFolder, name.c_str())) result = RemoveGameFile(SaveFolderPath(name).c_str());
  }
  FlushGameFolderOf(PartPath(slot, "01c").c_str());
  return result;
}

int ReadPriorityEventPart(int slot) {
  if (!IsSaveSlotNumber(slot)) return 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(PartPath(slot, PriorityEventPartSuffix).c_str(), bytes, PriorityEventPartSize + 1) ||
      bytes.size() != PriorityEventPartSize)
    return 0;
  std::memcpy(g_PriorityEventBuffer, bytes.data(), PriorityEventPartSize);
  return 1;
}

void DeleteCheckpointSaveStep(int) { DeleteSlot(g_GameHeader.slotNumber + CheckpointSlotOffset); }
#else
void DeleteCheckpointSaveStep(int) {}
#endif
