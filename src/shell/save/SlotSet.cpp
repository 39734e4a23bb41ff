#include "shell/save/SlotSet.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "engine/common/AtomicFile.h"
#include "engine/common/Fnv1a.h"
#include "platform/Files.h"
#include "platform/Platform.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotHashBasis.h"
#include "shell/save/SlotSummary.h"

namespace {

constexpr std::string_view kRecordHeader = "orv-slot-set 3";
// The form before the hashes took FNV-1a's own offset basis.
constexpr std::string_view kEarlyRecordHeader = "orv-slot-set 2";
constexpr std::string_view kRemoveWord = "remove ";
constexpr std::string_view kStartedWord = "started ";
constexpr std::size_t kRecordLimit = 4096;

// The slot's checkpoint goes with the set that removes it, through the save
// system's own deletion of a slot; an edition without checkpoints has none.
bool DeleteCheckpointOf(int slot) {
  if constexpr (HasCheckpoints) return DeleteSlot(slot + CheckpointSlotOffset) != 0;
  else return true;
}

// What failed, with the system's reason (errno as the failed call left it),
// kept in `why` when it is the first failure said there.
void NoteFailure(std::string* why, const std::string& what) {
  if (why != nullptr && why->empty()) *why = what + ": " + std::strerror(errno);
}

std::string CommitPath(int slot) { return SaveFolderPath(SlotPartName(slot, "")) + SlotCommitSuffix; }

std::string TempPath(int slot, const char* suffix, long writer) {
  const std::string part = SlotPartPath(slot, suffix);
  return writer > 0 ? part + "." + std::to_string(writer) + SlotTempSuffix : part + SlotTempSuffix;
}

// Every file a set may hold; the preset events are only ever removed.
std::vector<const char*> SetSuffixes(bool removal) {
  std::vector<const char*> suffixes;
  for (const SavePartCodec* part : SlotParts) suffixes.push_back(part->suffix);
  suffixes.push_back(ProloguePartSuffix);
  suffixes.push_back(SlotSummarySuffix);
  if (removal) suffixes.push_back(PriorityEventPartSuffix);
  return suffixes;
}

const char* KnownSuffix(std::string_view text, bool removal) {
  if (removal && text == SlotCheckpointRemoval) return SlotCheckpointRemoval;
  for (const char* suffix : SetSuffixes(removal))
    if (text == suffix) return suffix;
  return nullptr;
}

// A whole number of at most `digits` digits in the given base.
bool ParseNumber(std::string_view text, int base, std::size_t digits, std::uint64_t& out) {
  if (text.empty() || text.size() > digits) return false;
  out = 0;
  for (char c : text) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else return false;
    out = out * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(v);
  }
  return true;
}

// "<suffix> <writer> <length> <hash>"
bool ParseEntry(std::string_view line, SlotSetEntry& e) {
  std::string_view fields[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t space = line.find(' ');
    if ((space == std::string_view::npos) != (i == 3)) return false;
    fields[i] = line.substr(0, space);
    if (i < 3) line.remove_prefix(space + 1);
  }
  std::uint64_t writer = 0;
  e.suffix = KnownSuffix(fields[0], false);
  e.checked = true;
  if (e.suffix == nullptr || !ParseNumber(fields[1], 10, 10, writer) || writer == 0 || writer > INT32_MAX) return false;
  e.writer = static_cast<long>(writer);
  return ParseNumber(fields[2], 10, 10, e.length) && e.length <= MaxSavePartSize && fields[3].size() == 16 &&
         ParseNumber(fields[3], 16, 16, e.hash);
}

// Reads the file whole; true when it is what the record's entry names.
bool HoldsEntry(const std::string& path, const SlotSetRecord& record, const SlotSetEntry& e) {
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(path.c_str(), bytes, MaxSavePartSize + 1)) return false;
  return !e.checked || (bytes.size() == e.length && Fnv1a(bytes.data(), bytes.size(), record.hashBasis) == e.hash);
}

void RemoveSetTemporaries(int slot, const SlotSetRecord& record) {
  for (const SlotSetEntry& e : record.files) RemoveGameFile(TempPath(slot, e.suffix, e.writer).c_str());
}

// Takes a committed set back before any of its files replaced an old one:
// the record goes first (temporaries without it are strays), then the
// temporaries. 1 when the record is gone.
int DropCommittedSet(int slot, const SlotSetRecord& record, std::string* why) {
  const std::string commit = CommitPath(slot);
  if (!RemoveGameFile(commit.c_str())) {
    NoteFailure(why, "removing " + commit + " failed");
    return 0;
  }
  FlushGameFolderOf(commit.c_str());
  RemoveSetTemporaries(slot, record);
  return 1;
}

enum class SetFinish { Done, Dropped, Pending };

// The renames and removals of a committed set, then the record goes. A
// rename that finds its temporary gone was made before (or by another
// process finishing the same record). When the first rename of a set whose
// files all wait fails, the set is dropped and the old files stay; a later
// failure leaves the record for the next recovery.
SetFinish FinishCommittedSet(int slot, const SlotSetRecord& record, std::string* why) {
  bool renamed = false;
  for (const SlotSetEntry& e : record.files) {
    const std::string temp = TempPath(slot, e.suffix, e.writer);
    if (!plat::GameFileExists(temp.c_str())) {
      renamed = true;
      continue;
    }
    const std::string file = SlotPartPath(slot, e.suffix);
    if (RenameGameFile(temp.c_str(), file.c_str())) {
      renamed = true;
      continue;
    }
    // Another process finishing the same record may have renamed it.
    const int error = errno;
    if (!plat::GameFileExists(temp.c_str())) {
      renamed = true;
      continue;
    }
    errno = error;
    NoteFailure(why, "putting " + file + " in place failed");
    if (!renamed && DropCommittedSet(slot, record, why)) return SetFinish::Dropped;
    return SetFinish::Pending;
  }
  for (const char* suffix : record.removals) {
    const bool checkpoint = std::string_view(suffix) == SlotCheckpointRemoval;
    const std::string file = checkpoint ? "the files of checkpoint " + std::to_string(slot + CheckpointSlotOffset)
                                        : SlotPartPath(slot, suffix);
    if (!(checkpoint ? DeleteCheckpointOf(slot) : RemoveGameFile(file.c_str()))) {
      NoteFailure(why, "removing " + file + " failed");
      return SetFinish::Pending;
    }
  }
  // The renames reach the disk before the record goes. A record whose
  // removal is lost names files that stand already and is finished again.
  const std::string commit = CommitPath(slot);
  if (!FlushGameFolderOf(commit.c_str())) {
    NoteFailure(why, "flushing the save folder failed");
    return SetFinish::Pending;
  }
  if (!RemoveGameFile(commit.c_str())) {
    NoteFailure(why, "removing " + commit + " failed");
    return SetFinish::Pending;
  }
  return SetFinish::Done;
}

// What the recoveries of this run found that the player is yet to be told
// of, and the slots whose files they set aside; from the moment the save
// folder was read.
SlotRecovery g_recoveries[ScenarioSlotCount] = {};
bool g_setAside[ScenarioSlotCount] = {};

void NoteRecovery(int slot, SlotRecovery found) {
  if (!IsSummarySlot(slot)) return;
  g_recoveries[slot] = found;
  g_setAside[slot] = found == SlotRecovery::NothingWhole;
}

bool SummaryOrPrologue(const char* suffix) {
  return std::string_view(suffix) == SlotSummarySuffix || std::string_view(suffix) == ProloguePartSuffix;
}

// A committed set whose every save part is whole, as its temporary or in
// place, and only its summary or prologue is not: the set is finished
// without them, and what stands in their place (the last save's, or
// nothing whole) is kept aside, so that the slot loads the new game, its
// parts unchecked when the summary was lost.
int FinishWithoutDamaged(int slot, const SlotSetRecord& record, const std::vector<const char*>& damaged,
                         std::string* why) {
  SlotSetRecord whole = record;
  whole.files.clear();
  for (const SlotSetEntry& e : record.files)
    if (std::find(damaged.begin(), damaged.end(), e.suffix) == damaged.end()) whole.files.push_back(e);
  if (FinishCommittedSet(slot, whole, why) == SetFinish::Pending) return 0;
  std::string said = "the interrupted save of slot " + std::to_string(slot) + " is finished without";
  for (const SlotSetEntry& e : record.files) {
    if (std::find(damaged.begin(), damaged.end(), e.suffix) == damaged.end()) continue;
    RemoveGameFile(TempPath(slot, e.suffix, e.writer).c_str());
    const std::string file = SlotPartPath(slot, e.suffix);
    said += " " + file + ", which was damaged";
    if (plat::GameFileExists(file.c_str()))
      said += SetGameFileAside(file.c_str()) ? " (the file of the save before is kept aside as .bad)"
                                             : " (the file of the save before could not be set aside)";
    said += ";";
  }
  plat::ReportProblem(said + " the game is the one that save wrote");
  return 1;
}

// The set is dropped and the files in place are judged. The save before
// it stays when it is whole: its summary lists every part, and each is as
// listed and reads; with a summary of the older form, which lists none,
// when none of the set's files replaced one of it. Else nothing whole is
// left: what stands is kept aside (.bad) and the slot is empty, to be used
// again.
int DropAndKeepWhatIsWhole(int slot, const SlotSetRecord& record, bool renamed, std::string* why) {
  if (!DropCommittedSet(slot, record, why)) return 0;
  const std::string save = "the interrupted save of slot " + std::to_string(slot) + " left a damaged file: ";
  bool any = false;
  for (const char* suffix : SetSuffixes(false)) any = any || plat::GameFileExists(SlotPartPath(slot, suffix).c_str());
  SlotSummaryFile before;
  const bool listed = ReadSlotSummaryList(slot, &before) && before.Listed();
  if (any && (listed ? CheckSlot(slot) != 0 : !renamed)) {
    plat::ReportProblem(save + "its game is lost, and the slot keeps the game of the save before it");
    NoteRecovery(slot, SlotRecovery::LastSaveLost);
    return 1;
  }
  bool keptAll = true;
  for (const char* suffix : SetSuffixes(false)) {
    const std::string file = SlotPartPath(slot, suffix);
    if (plat::GameFileExists(file.c_str())) keptAll = SetGameFileAside(file.c_str()) && keptAll;
  }
  std::string said = save + "no whole game is left in the slot";
  if (any) said += keptAll ? "; its files are kept aside as .bad" : "; not all of its files could be set aside";
  plat::ReportProblem(said + "; the slot is empty and can take a new game");
  NoteRecovery(slot, SlotRecovery::NothingWhole);
  return 1;
}

// A record left by a process that ended: finished when every file it names
// is whole (as its temporary, or already in place); when some are damaged or
// lost, finished without them if they are only its summary or prologue,
// else dropped with whatever whole game stands in place kept.
int RecoverRecord(int slot, const SlotSetRecord& record, std::string* why) {
  std::vector<const char*> damaged;
  bool renamed = false;
  for (const SlotSetEntry& e : record.files) {
    const std::string temp = TempPath(slot, e.suffix, e.writer);
    if (HoldsEntry(temp, record, e)) continue;
    if (!plat::GameFileExists(temp.c_str()) && HoldsEntry(SlotPartPath(slot, e.suffix), record, e)) renamed = true;
    else damaged.push_back(e.suffix);
  }
  if (damaged.empty()) return FinishCommittedSet(slot, record, why) != SetFinish::Pending ? 1 : 0;
  // A record of the older form has nothing to check the files by.
  const bool checked = record.files.front().checked;
  if (checked && std::all_of(damaged.begin(), damaged.end(), SummaryOrPrologue))
    return FinishWithoutDamaged(slot, record, damaged, why);
  return DropAndKeepWhatIsWhole(slot, record, renamed, why);
}

void RemoveStraySlotTemporaries(int slot) {
  std::vector<std::string> bases;
  for (const char* suffix : SetSuffixes(false)) bases.push_back(SlotPartName(slot, suffix));
  RemoveStrayTemporaries(SaveFolder, bases, SlotTempSuffix);
  RemoveStrayTemporaries(CommitPath(slot).c_str(), AtomicTempSuffix);
}

}  // namespace

int ParseSlotSetRecord(const std::uint8_t* bytes, std::size_t size, SlotSetRecord& out) {
  out = SlotSetRecord{};
  if (bytes == nullptr || size == 0 || bytes[size - 1] != '\n') return 0;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  if (lines.front() == kEarlyRecordHeader) {
    out.hashBasis = EarlySlotHashBasis;
  } else if (lines.front() != kRecordHeader) {
    // The older form: the part suffixes alone, temporaries "<part>.new".
    for (std::string_view line : lines) {
      const char* suffix = KnownSuffix(line, false);
      if (suffix == nullptr) return 0;
      out.files.push_back({suffix, 0, false, 0, 0});
    }
    return 1;
  }
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.substr(0, kStartedWord.size()) == kStartedWord) {
      std::uint64_t ticks = 0;
      if (i != 1 || !ParseNumber(line.substr(kStartedWord.size()), 10, 19, ticks) || ticks == 0) return 0;
      out.writerStart = ticks;
      continue;
    }
    if (line.substr(0, kRemoveWord.size()) == kRemoveWord) {
      const char* suffix = KnownSuffix(line.substr(kRemoveWord.size()), true);
      if (suffix == nullptr) return 0;
      out.removals.push_back(suffix);
      continue;
    }
    SlotSetEntry e{};
    if (!ParseEntry(line, e)) return 0;
    out.files.push_back(e);
  }
  return out.files.empty() ? 0 : 1;
}

std::string SlotSetRecordText(const SlotSetRecord& record) {
  std::string text(record.hashBasis == EarlySlotHashBasis ? kEarlyRecordHeader : kRecordHeader);
  text += '\n';
  if (record.writerStart != 0) (text += kStartedWord) += std::to_string(record.writerStart) + '\n';
  for (const SlotSetEntry& e : record.files) {
    char line[96];
    std::snprintf(line, sizeof line, "%s %ld %" PRIu64 " %016" PRIx64 "\n", e.suffix, e.writer, e.length, e.hash);
    text += line;
  }
  for (const char* suffix : record.removals) (text += kRemoveWord) += std::string(suffix) + '\n';
  return text;
}

int RecoverSlotSet(int slot, std::string* why) {
  if (SlotPartName(slot, "").empty()) return 0;
  if (!FolderExists(SaveFolder)) return 1;
  const std::string commit = CommitPath(slot);
  if (plat::GameFileExists(commit.c_str())) {
    std::vector<std::uint8_t> bytes;
    SlotSetRecord record;
    if (ReadGameFile(commit.c_str(), bytes, kRecordLimit + 1) && bytes.size() <= kRecordLimit &&
        ParseSlotSetRecord(bytes.data(), bytes.size(), record)) {
      // Another process that still runs is finishing it itself; a process
      // that only took over the writer's pid is not the writer.
      if (OtherProcessRunsSince(record.files.front().writer, record.writerStart)) {
        if (why != nullptr && why->empty()) *why = "another process is still saving it";
        return 0;
      }
      if (!RecoverRecord(slot, record, why)) return 0;
    } else {
      // Never a whole record (it is replaced whole or not at all): the set
      // was not committed.
      if (!RemoveGameFile(commit.c_str())) {
        NoteFailure(why, "removing " + commit + " failed");
        return 0;
      }
    }
  }
  RemoveStraySlotTemporaries(slot);
  return 1;
}

SlotRecovery TakeSlotRecovery(int slot) {
  if (!IsSummarySlot(slot)) return SlotRecovery::None;
  const SlotRecovery found = g_recoveries[slot];
  g_recoveries[slot] = SlotRecovery::None;
  return found;
}

int SlotFilesSetAside(int slot) { return IsSummarySlot(slot) && g_setAside[slot] ? 1 : 0; }

void ForgetSlotRecoveries() {
  for (int slot = 0; slot < ScenarioSlotCount; ++slot) NoteRecovery(slot, SlotRecovery::None);
}

int SlotSetInProgress(int slot) {
  if (SlotPartName(slot, "").empty()) return 0;
  const std::string commit = CommitPath(slot);
  std::vector<std::uint8_t> bytes;
  SlotSetRecord record;
  return ReadGameFile(commit.c_str(), bytes, kRecordLimit + 1) && bytes.size() <= kRecordLimit &&
                 ParseSlotSetRecord(bytes.data(), bytes.size(), record) &&
                 OtherProcessRunsSince(record.files.front().writer, record.writerStart)
             ? 1
             : 0;
}

int RemoveSlotFiles(int slot) {
  // A slot without checkpoints has none to remove.
  if (!IsSaveSlotNumber(slot)) return 1;
  if (!RecoverSlotSet(slot)) return 0;
  int result = 1;
  for (const char* suffix : SetSuffixes(true)) {
    const std::string path = SlotPartPath(slot, suffix);
    if (plat::GameFileExists(path.c_str()) && !RemoveGameFile(path.c_str())) result = 0;
  }
  FlushGameFolderOf(CommitPath(slot).c_str());
  return result;
}

void RecoverSlotSets() {
  for (int slot = 0; slot < CheckpointSlotOffset + ScenarioSlotCount; ++slot)
    if (IsSaveSlotNumber(slot)) RecoverSlotSet(slot);
}

int WriteSlotSet(int slot, const std::vector<SlotPartImage>& files, const std::vector<const char*>& removals,
                 std::string* why, int* error) {
  std::string reason;
  int code = 0;
  const auto failed = [&](const std::string& what) {
    if (reason.empty()) code = errno;
    NoteFailure(&reason, what);
    return 0;
  };
  const int written = [&]() -> int {
    if (SlotPartName(slot, "").empty() || files.empty()) {
      reason = "there is no slot " + std::to_string(slot) + " to write";
      return 0;
    }
    if (const SaveFolderState folder = CheckSaveFolder(); folder.fault != SaveFolderFault::None) {
      reason = SaveFolderProblem(folder);
      code = folder.error;
      return 0;
    }
    if (!FolderExists(SaveFolder) && !plat::CreateGameFolder(SaveFolder))
      return failed(std::string("the save folder ") + SaveFolder + " could not be made");
    // Locked before anything goes into it: a folder made just now, or one
    // that a link has led to since the start, may be another copy's.
    if (std::string taken = SaveFolderTakenProblem(); !taken.empty()) {
      reason = std::move(taken);
      code = EWOULDBLOCK;
      return 0;
    }
    if (std::string unfinished; !RecoverSlotSet(slot, &unfinished)) {
      reason = "its last save cannot be finished";
      if (!unfinished.empty()) reason += ": " + unfinished;
      return 0;
    }
    SlotSetRecord record;
    record.removals = removals;
    const long writer = static_cast<long>(::getpid());
    record.writerStart = ProcessStartTicks(writer);
    for (const SlotPartImage& file : files) {
      const std::string temp = TempPath(slot, file.suffix, writer);
      if (!WriteFileFlushed(temp.c_str(), file.bytes.data(), file.bytes.size())) {
        failed("writing " + SlotPartPath(slot, file.suffix) + " failed");
        RemoveSetTemporaries(slot, record);
        RemoveGameFile(temp.c_str());
        return 0;
      }
      const std::uint64_t hash = Fnv1a(file.bytes.data(), file.bytes.size(), record.hashBasis);
      record.files.push_back({file.suffix, writer, true, file.bytes.size(), hash});
    }
    // The set counts from the moment its record exists; the record's own
    // folder flush also makes the temporaries' names durable, and finishing
    // the set flushes the folder again before the record goes.
    const std::string commit = CommitPath(slot);
    const std::string text = SlotSetRecordText(record);
    if (!AtomicReplaceFile(commit.c_str(), text.data(), text.size())) {
      const int error = errno;
      if (!plat::GameFileExists(commit.c_str())) {
        errno = error;
        failed("writing " + commit + " failed");
        RemoveSetTemporaries(slot, record);
        return 0;
      }
    }
    // The slot holds this set now: what a recovery found of it is past.
    NoteRecovery(slot, SlotRecovery::None);
    std::string unfinished;
    if (FinishCommittedSet(slot, record, &unfinished) != SetFinish::Dropped) return 1;
    reason = "its files could not be put in the place of the previous ones";
    if (!unfinished.empty()) reason += ": " + unfinished;
    return 0;
  }();
  if (!written && why != nullptr) *why = reason;
  if (!written && error != nullptr) *error = code;
  return written;
}
