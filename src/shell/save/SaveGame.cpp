#include "shell/save/SaveGame.h"

#include <time.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "world/state/SceneWords.h"
#include "engine/common/AtomicFile.h"
#include "world/records/GameHeader.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "shell/title/ScenarioSelect.h"
#include "ui/caption/CaptionWindow.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "world/story/Prologue.h"
#include "world/gen/NewGameSteps.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {


void CountSave(ScenarioSlot& summary, const UnitRecord& hero) {
  if (summary.saveCount < 0) summary.saveCount = 0;
  if (summary.saveCount < INT_MAX) ++summary.saveCount;
  CopySummaryName(summary.heroName, sizeof summary.heroName, hero.name, sizeof hero.name);
  summary.heroLevel = UnitLevel(hero);
}

// The slot's prologue as it stands; false when it cannot be read whole.
bool ReadPrologueFile(int slot, std::vector<std::uint8_t>& bytes) {
  return ReadGameFile(SlotPartPath(slot, ProloguePartSuffix).c_str(), bytes, MaxSavePartSize + 1) &&
         bytes.size() <= MaxSavePartSize;
}

// The check of the slot's prologue that a save which keeps it lists again:
// the one its summary file lists, or for a summary of the older form the
// file as it stands. None when the slot has no prologue. A check of an
// earlier version's hash is listed anew from the file when the file is the
// one it names; a file that is not keeps the old check, which it fails.
bool KeptPrologueCheck(int slot, SlotPartCheck& out) {
  SlotSummaryFile previous;
  std::vector<std::uint8_t> bytes;
  if (RecoverSlotSet(slot) && ReadSlotSummaryList(slot, &previous) && previous.Listed()) {
    const SlotPartCheck* check = previous.Find(ProloguePartSuffix);
    if (check == nullptr) return false;
    out = *check;
    if (previous.version != SlotSummaryFormatVersion && ReadPrologueFile(slot, bytes) &&
        bytes.size() == check->length && previous.HashOf(bytes) == check->hash)
      out = CheckOfPart(ProloguePartSuffix, bytes);
    return true;
  }
  if (!ReadPrologueFile(slot, bytes)) return false;
  out = CheckOfPart(ProloguePartSuffix, bytes);
  return true;
}

SaveFailureCause CauseOfSaveFailure(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return SaveFailureCause::NoSpace;
    case EFBIG: return SaveFailureCause::FileTooLarge;
    case EROFS:
    case EACCES:
    case EPERM: return SaveFailureCause::CannotWrite;
    case EWOULDBLOCK: return SaveFailureCause::FolderTaken;
    case ESTALE: return SaveFailureCause::FolderMoved;
    default: return SaveFailureCause::Other;
  }
}

#if defined(ORV_EDITION_DELUXE)
// The checkpoint the last new game ended; its files go once that game is
// saved, so a game made and never saved leaves the old one's in place.
int g_EndedCheckpoint = -1;
#endif

}  // namespace

std::string SaveFailedCaption(const SaveFailure& failure) {
  const std::string first = std::string(SaveFailedText) + CaptionLineBreak;
  switch (failure.cause) {
    case SaveFailureCause::NoSpace: return first + "ディスクの空き容量が足りません。";
    case SaveFailureCause::FileTooLarge: return first + "ファイルの大きさの上限を超えます。";
    case SaveFailureCause::CannotWrite:
      return first + (failure.error == EROFS ? "ディスクが読み取り専用です。" : "セーブフォルダが読み取り専用です。");
    case SaveFailureCause::FolderTaken: return first + "セーブフォルダを別のコピーが使用中です。";
    case SaveFailureCause::FolderMoved: return first + "セーブフォルダが差し替えられています。";
    case SaveFailureCause::Other: break;
  }
  return failure.error != 0 ? first + SystemReasonText(failure.error) : std::string(SaveFailedText);
}

std::vector<SlotPartImage> EncodeSlotParts() {
  std::vector<SlotPartImage> parts;
  parts.reserve(SlotPartCount);
  for (const SavePartCodec* part : SlotParts) {
    parts.push_back({part->suffix, {}});
    if (!part->encode(parts.back().bytes)) return {};
  }
  return parts;
}

int SaveGame(int slot, int newScenario, SaveFailure* failure) {
  if (failure != nullptr) *failure = SaveFailure{};
  if (!IsSaveSlotNumber(slot)) {
    if (failure != nullptr) failure->why = "there is no slot " + std::to_string(slot);
    return 0;
  }
  UnitRecord* hero = GetCharaUnit(0);
  const int summarySlot = slot % CheckpointSlotOffset;
  // The summary as it will stand with this save; it goes into the set, so
  // the slot and its summary are replaced together.
  ScenarioSlot summary = g_ScenarioSlots[summarySlot];
  if (IsSummarySlot(slot) && hero != nullptr) {
    if (newScenario == 1) CopySummaryName(hero->name, sizeof hero->name, summary.heroName, sizeof summary.heroName);
    else CountSave(summary, *hero);
  }
  const std::string failed = "slot " + std::to_string(slot) + " could not be saved: ";
  std::vector<SlotPartImage> files = EncodeSlotParts();
  if (files.empty()) {
    const std::string why = "a record of the game cannot be written whole";
    plat::ReportProblem(failed + why + "; the slot keeps its previous save");
    if (failure != nullptr) failure->why = why;
    return 0;
  }
  std::vector<const char*> removals;
  if (newScenario == 1) {
    // The new game's prologue, and nothing left of the slot's last game.
    const std::vector<std::uint8_t>& prologue = NewGamePrologueImage();
    if (!prologue.empty()) files.push_back({ProloguePartSuffix, prologue});
    else removals.push_back(ProloguePartSuffix);
    if constexpr (IsDeluxe) removals.push_back(PriorityEventPartSuffix);
#if defined(ORV_EDITION_DELUXE)
    // The old game's checkpoint goes with it, in the same set.
    if (IsSummarySlot(slot) && g_EndedCheckpoint == slot + CheckpointSlotOffset)
      removals.push_back(SlotCheckpointRemoval);
#endif
  }
  // The summary is the set's last file: it changes once every part has. It
  // lists what the set's parts are, so that a load can check each of them.
  SlotSummaryFile own;
  own.summary = summary;
  own.version = SlotSummaryFormatVersion;
  std::memcpy(own.code, g_GameHeader.scenarioCode, sizeof own.code);
  for (const SlotPartImage& file : files) own.parts.push_back(CheckOfPart(file.suffix, file.bytes));
  if (SlotPartCheck prologue{}; newScenario != 1 && KeptPrologueCheck(slot, prologue)) own.parts.push_back(prologue);
  files.push_back({SlotSummarySuffix, SlotSummaryImage(own)});
  std::string why;
  int error = 0;
  if (!WriteSlotSet(slot, files, removals, &why, &error)) {
    plat::ReportProblem(failed + why + "; the slot keeps its previous save");
    if (failure != nullptr) *failure = {CauseOfSaveFailure(error), error, why};
    return 0;
  }
  if (IsSummarySlot(slot)) g_ScenarioSlots[slot] = summary;
#if defined(ORV_EDITION_DELUXE)
  if (newScenario == 1 && g_EndedCheckpoint == slot + CheckpointSlotOffset) g_EndedCheckpoint = -1;
#endif
  return 1;
}

namespace {

// What a load puts in place beside the parts: the slot's own summary (absent
// for a slot saved without one) and the difficulty its records show.
struct StagedSlot {
  LoadStage parts;
  bool hasSummary = false;
  // Why the parts were read without their checks: the summary file is
  // missing, damaged or of the older form; empty when they were checked.
  std::string unchecked;
  ScenarioSlot summary{};
  int difficulty = 0;
  // The prologue is not the one the save wrote (the introduction reads it,
  // not the load): why, and whether a file stands in its place.
  std::string prologueFault;
  bool strangePrologue = false;
  std::string refusal;  // why the slot was refused
};

// Why a file the load could not read is not read: what the folder shows,
// or the read's failure when the file has been put right since.
std::string UnreadableFileFault(const std::string& path) {
  std::string fault = CheckSaveFile(path).fault;
  return fault.empty() ? "cannot be read" : fault;
}

bool Refuse(StagedSlot& staged, std::string why) {
  staged.refusal = std::move(why);
  return false;
}

// Every part of the slot read, decoded and checked against the others.
bool StageSlotOnce(int slot, StagedSlot& staged) {
  if (!IsSaveSlotNumber(slot)) return Refuse(staged, "there is no slot " + std::to_string(slot));
  // A folder that cannot be read is the cause, not each part it hides.
  if (const SaveFolderState folder = CheckSaveFolder();
      folder.fault == SaveFolderFault::NotAFolder || folder.fault == SaveFolderFault::Unreadable)
    return Refuse(staged, SaveFolderProblem(folder));
  if (!RecoverSlotSet(slot)) return Refuse(staged, "its last save cannot be finished");
  SlotSummaryFile own;
  staged.hasSummary = ReadSlotSummaryList(slot, &own) != 0;
  if (!staged.hasSummary) staged.unchecked = SlotSummaryFileFault(slot);
  else if (!own.Listed()) staged.unchecked = "is of the older form, which lists no checks";
  staged.summary = own.summary;
  // A part is refused when it is not what the save wrote.
  const auto differs = [&](const SlotPartCheck& check, const std::vector<std::uint8_t>& bytes) -> std::string {
    if (bytes.size() != check.length)
      return "is damaged: it holds " + std::to_string(bytes.size()) + " bytes where the save wrote " +
             std::to_string(check.length);
    if (own.HashOf(bytes) != check.hash)
      return "is damaged or comes from another save: its bytes are not those the save wrote";
    return {};
  };
  std::vector<std::uint8_t> bytes;
  LoadStage& stage = staged.parts;
  for (const SavePartCodec* part : SlotParts) {
    const std::string path = SlotPartPath(slot, part->suffix);
    if (!ReadGameFile(path.c_str(), bytes, MaxSavePartSize + 1))
      return Refuse(staged, std::string("part ") + part->suffix + " " + UnreadableFileFault(path));
    if (const SlotPartCheck* check = own.Find(part->suffix); check != nullptr) {
      if (std::string why = differs(*check, bytes); !why.empty()) {
        // Most parts differing is the summary file's fault, not theirs.
        if (!SummaryListFitsTheSlot(slot, own))
          return Refuse(staged, "its summary file " + SlotPartPath(slot, SlotSummarySuffix) +
                                    " does not describe its parts: it comes from another slot or save");
        return Refuse(staged, std::string("part ") + part->suffix + " " + why);
      }
    }
    if (bytes.size() > MaxSavePartSize || !part->decode(bytes.data(), bytes.size(), stage))
      return Refuse(staged, std::string("part ") + part->suffix + " is damaged");
  }
  if (std::string disagreement = StagedPartsDisagree(stage); !disagreement.empty())
    return Refuse(staged, std::move(disagreement));
  if (staged.hasSummary &&
      std::memcmp(staged.summary.scenarioCode, stage.header.scenarioCode, sizeof staged.summary.scenarioCode) != 0)
    return Refuse(staged, "its summary names another scenario than its parts");
  if (own.Listed()) {
    if (std::memcmp(own.code, stage.header.scenarioCode, sizeof own.code) != 0)
      return Refuse(staged, "its summary file lists the parts of another scenario");
    // The prologue is read later, by the introduction, which goes without
    // one that is not the save's; the game loads either way.
    const std::string prologue = SlotPartPath(slot, ProloguePartSuffix);
    if (const SlotPartCheck* check = own.Find(ProloguePartSuffix); check != nullptr) {
      if (!ReadGameFile(prologue.c_str(), bytes, MaxSavePartSize + 1)) {
        staged.prologueFault = UnreadableFileFault(prologue);
      } else if (std::string why = differs(*check, bytes); !why.empty()) {
        staged.prologueFault = std::move(why);
        staged.strangePrologue = true;
      }
    } else if (plat::GameFileExists(prologue.c_str())) {
      staged.prologueFault = "comes from another save: this one wrote none";
      staged.strangePrologue = true;
    }
  }
  staged.difficulty = DifficultyOfRecords(stage.scenario.dungeonCount, stage.metBits, MetCharaBitBytes);
  return true;
}

}  // namespace

namespace {

// Another process (the game's autosave beside orv-scenario, a second copy of
// a tool) may be finishing a save of the slot while it is read. Its renames
// run while its commit record exists, and its summary file is renamed last:
// a read that began and ended with no record and the same summary file read
// one set. Else it is read again, a little later, a bounded number of times.
constexpr int kStageAttempts = 100;
constexpr long kStageWaitNs = 20'000'000;

void WaitForTheWriter() {
  timespec wait{0, kStageWaitNs};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

std::vector<std::uint8_t> SummaryFileBytes(int slot) {
  std::vector<std::uint8_t> bytes;
  ReadGameFile(SlotPartPath(slot, SlotSummarySuffix).c_str(), bytes, SlotSummaryFileLimit + 1);
  return bytes;
}

// The slot staged from one set; its refusal (the last read's) when it has none.
std::unique_ptr<StagedSlot> StageSlot(int slot) {
  std::unique_ptr<StagedSlot> staged;
  for (int attempt = 0; attempt < kStageAttempts; ++attempt) {
    if (attempt > 0) WaitForTheWriter();
    if (IsSaveSlotNumber(slot) && SlotSetInProgress(slot)) {
      staged.reset();
      staged = std::make_unique<StagedSlot>();
      staged->refusal = "another process is still saving it";
      continue;
    }
    const std::vector<std::uint8_t> before = SummaryFileBytes(slot);
    staged.reset();  // the records a failed read set aside are back first
    staged = std::make_unique<StagedSlot>();
    if (StageSlotOnce(slot, *staged)) staged->refusal.clear();
    if (!IsSaveSlotNumber(slot) || (!SlotSetInProgress(slot) && SummaryFileBytes(slot) == before)) return staged;
    if (staged->refusal.empty()) staged->refusal = "another process saved it while it was read";
  }
  return staged;
}

}  // namespace

int CheckSlot(int slot) {
  const std::unique_ptr<StagedSlot> staged = StageSlot(slot);
  return staged->refusal.empty() ? 1 : 0;
}

int LoadGame(int slot, SlotLoadNotice* notice) {
  if (notice != nullptr) *notice = SlotLoadNotice{};
  const std::unique_ptr<StagedSlot> owned = StageSlot(slot);
  StagedSlot& staged = *owned;
  if (!staged.refusal.empty()) {
    plat::ReportProblem("slot " + std::to_string(slot) + " cannot be loaded: " + staged.refusal);
    return 0;
  }
  const std::string name = "slot " + std::to_string(slot) + "'s ";
  if (!staged.unchecked.empty()) {
    plat::ReportProblem(name + "summary file " + SlotPartPath(slot, SlotSummarySuffix) + " " + staged.unchecked +
                        ": the slot's parts are loaded without their checks");
    if (notice != nullptr) notice->unchecked = staged.unchecked;
  }
  if (!staged.prologueFault.empty()) {
    const std::string path = SlotPartPath(slot, ProloguePartSuffix);
    std::string said = name + "prologue " + path + " " + staged.prologueFault;
    // Set aside, so that the introduction does not show another game's text.
    if (!staged.strangePrologue) said += "; the game is loaded and its introduction goes without it";
    else if (SetGameFileAside(path.c_str())) said += "; it is kept aside as .bad, and the introduction goes without it";
    else said += "; it could not be set aside: the game is loaded, and its introduction may show it";
    plat::ReportProblem(said);
  }
  CommitLoadStage(staged.parts);
  ForgetNewGamePrologue();
#if defined(ORV_EDITION_DELUXE)
  g_EndedCheckpoint = -1;
#endif
  // The game plays at the difficulty of its own records; the menu's summary
  // follows them (a checkpoint's is its slot's, whose menu fields it keeps).
  SetScenarioDifficulty(staged.difficulty);
  ScenarioSlot& summary = g_ScenarioSlots[slot % CheckpointSlotOffset];
  if (staged.hasSummary && IsSummarySlot(slot)) summary = staged.summary;
  else if (staged.hasSummary) summary.optionBits = staged.summary.optionBits;
  summary.difficulty = staged.difficulty;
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
  if (!FileExistsInDir(SaveFolder, SystemFileName) && !SummariesHeldInMemory()) return 0;
  for (const SavePartCodec* part : SlotParts)
    if (!FileExistsInDir(SaveFolder, SlotPartName(slot, part->suffix).c_str())) return 0;
  return 1;
}

std::string SlotHiddenReason(int slot) {
  if (!IsSaveSlotNumber(slot) || SlotExists(slot)) return {};
  if (!RecoverSlotSet(slot)) return "its last save cannot be finished";
  std::string missing;
  bool anyThere = IsSummarySlot(slot) && g_ScenarioSlots[slot].scenarioCode[0] != EmptySlotCode;
  for (const SavePartCodec* part : SlotParts) {
    const std::string path = SlotPartPath(slot, part->suffix);
    const SaveFileState file = CheckSaveFile(path);
    anyThere = anyThere || file.there;
    // A plain file that cannot be opened is offered: its load says why.
    if (missing.empty() && !plat::GameFileExists(path.c_str()))
      missing = "its file " + path + " " + (file.fault.empty() ? "is missing" : file.fault);
  }
  if (!anyThere) return {};
  if (missing.empty()) return "the system file " + SaveFolderPath(SystemFileName) + " is missing";
  return missing;
}

void ReportHiddenSlot(int slot) {
  static std::string said[ScenarioSlotCount];
  // The recovery that emptied the slot has said why.
  const std::string reason = SlotFilesSetAside(slot) ? std::string() : SlotHiddenReason(slot);
  if (!IsSummarySlot(slot) || reason.empty() || said[slot] == reason) return;
  said[slot] = reason;
  plat::ReportProblem("slot " + std::to_string(slot) + " is shown empty: " + reason +
                      "; its files are kept as they are");
}

#if defined(ORV_EDITION_DELUXE)
int AutoSave(SaveFailure* failure) {
  if (GameOverPending != 0 || g_GameHeader.autoSave != 1) return 0;
  return SaveGame(g_GameHeader.slotNumber, 0, failure) == 1 ? 1 : -1;
}

int DeleteSlot(int slot) { return IsSaveSlotNumber(slot) ? RemoveSlotFiles(slot) : 0; }

int ReadPriorityEventPart(int slot) {
  if (!IsSaveSlotNumber(slot)) return 0;
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(SlotPartPath(slot, PriorityEventPartSuffix).c_str(), bytes, PriorityEventPartSize + 1) ||
      bytes.size() != PriorityEventPartSize)
    return 0;
  std::memcpy(g_PriorityEventBuffer, bytes.data(), PriorityEventPartSize);
  return 1;
}

void DeleteCheckpointSaveStep(int) { g_EndedCheckpoint = g_GameHeader.slotNumber + CheckpointSlotOffset; }
#else
void DeleteCheckpointSaveStep(int) {}
#endif
