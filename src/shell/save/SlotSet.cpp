#include "shell/save/SlotSet.h"

#include <strings.h>
#include <sys/stat.h>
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

// Every set with checks names each save part and the summary: a record
// that names fewer was cut short at the end of a line.
bool NamesAWholeSet(const SlotSetRecord& record) {
  if (!record.files.front().checked) return true;
  const auto named = [&](const char* suffix) {
    return std::any_of(record.files.begin(), record.files.end(),
                       [&](const SlotSetEntry& e) { return std::string_view(e.suffix) == suffix; });
  };
  return named(SlotSummarySuffix) && std::all_of(std::begin(SlotParts), std::end(SlotParts),
                                                 [&](const SavePartCodec* part) { return named(part->suffix); });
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
// process finishing the same record). When the writer's own first rename of
// a set whose files all wait fails, the set is dropped and the old files
// stay (the save says it failed); a later failure, and any failure of a
// recovery, leaves the record for the next recovery: a recovery never
// drops a whole set it could not put in place.
SetFinish FinishCommittedSet(int slot, const SlotSetRecord& record, bool byWriter, std::string* why) {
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
    if (byWriter && !renamed && DropCommittedSet(slot, record, why)) return SetFinish::Dropped;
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

bool IsSavePart(const char* suffix) {
  return std::any_of(std::begin(SlotParts), std::end(SlotParts),
                     [&](const SavePartCodec* part) { return std::string_view(part->suffix) == suffix; });
}

// Sets the file aside when it is there; false when it is there still.
bool PutAside(const std::string& path) {
  return !plat::GameFileExists(path.c_str()) || SetGameFileAside(path.c_str()) != 0;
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
  if (FinishCommittedSet(slot, whole, false, why) == SetFinish::Pending) return 0;
  std::string said = "the interrupted save of slot " + std::to_string(slot) + " is finished without";
  for (const SlotSetEntry& e : record.files) {
    if (std::find(damaged.begin(), damaged.end(), e.suffix) == damaged.end()) continue;
    PutAside(TempPath(slot, e.suffix, e.writer));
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

// --- A set judged by its files ---------------------------------------------
//
// A set whose record is lost, damaged or not what its files are is judged
// by what stands on disk: its summary, the last file it writes before the
// record, lists every file of the set with its length and hash, and the
// summary in place lists those of the game before it. The newer whole game
// is kept; a file is removed only when a whole game stands without it and
// the set it belongs to was never committed, or when the set it was to
// replace is finished; all else is set aside.

// Why the set's record was not followed.
enum class RecordState { Missing, Damaged, Misfit };

// A file of a set waiting under its writer's name: "<file>.<pid>.new", or
// the older form's "<file>.new" (writer 0).
struct WaitingFile {
  const char* suffix;
  long writer;
};

// The writer of `name` when it is a waiting file of `base`; else -1.
long WaitingWriter(const std::string& name, const std::string& base) {
  const std::size_t tail = std::strlen(SlotTempSuffix);
  if (name.size() < base.size() + tail || ::strncasecmp(name.c_str(), base.c_str(), base.size()) != 0 ||
      ::strcasecmp(name.c_str() + name.size() - tail, SlotTempSuffix) != 0)
    return -1;
  const std::string_view middle = std::string_view(name).substr(base.size(), name.size() - base.size() - tail);
  if (middle.empty()) return 0;
  std::uint64_t writer = 0;
  if (middle[0] != '.' || !ParseNumber(middle.substr(1), 10, 10, writer) || writer == 0 || writer > INT32_MAX)
    return -1;
  return static_cast<long>(writer);
}

// A set a whole waiting summary lists.
struct SetOnDisk {
  long writer = 0;
  SlotSummaryFile list;
  std::int64_t written = 0;  // when its summary was written (ns)
  bool complete = false;     // every save part whole, waiting or in place
};

// The slot's files as a recovery without a record to follow finds them.
struct SlotOnDisk {
  std::vector<WaitingFile> waiting;  // of writers that have ended
  bool othersWriting = false;        // a running process has files waiting
  std::vector<SetOnDisk> sets;
  bool previousWhole = false;  // what stands in place is a whole game
  bool anyInPlace = false;
};

enum class WholeAt { Waiting, InPlace, Nowhere };

WholeAt WhereWhole(int slot, const SetOnDisk& set, const char* suffix) {
  if (FileAsListed(TempPath(slot, suffix, set.writer), set.list, suffix)) return WholeAt::Waiting;
  if (FileAsListed(SlotPartPath(slot, suffix), set.list, suffix)) return WholeAt::InPlace;
  return WholeAt::Nowhere;
}

std::int64_t ModifiedAt(const std::string& gamePath) {
  const std::string host = plat::ResolveGamePath(gamePath.c_str());
  struct stat st {};
  if (host.empty() || ::stat(host.c_str(), &st) != 0) return 0;
  return static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

// The slot's files of ended writers waiting to be put in place.
void FindWaiting(int slot, SlotOnDisk& disk) {
  std::vector<std::pair<const char*, std::string>> bases;
  for (const char* suffix : SetSuffixes(false)) bases.emplace_back(suffix, SlotPartName(slot, suffix));
  for (const std::string& name : ListGameFolder(SaveFolder))
    for (const auto& [suffix, base] : bases) {
      const long writer = WaitingWriter(name, base);
      if (writer < 0) continue;
      if (OtherProcessRuns(writer)) disk.othersWriting = true;
      else disk.waiting.push_back({suffix, writer});
      break;
    }
}

// The sets the waiting summaries list.
void ReadWaitingSets(int slot, SlotOnDisk& disk) {
  for (const WaitingFile& w : disk.waiting) {
    if (std::string_view(w.suffix) != SlotSummarySuffix) continue;
    SetOnDisk set;
    set.writer = w.writer;
    const std::string path = TempPath(slot, SlotSummarySuffix, w.writer);
    std::vector<std::uint8_t> bytes;
    if (!ReadGameFile(path.c_str(), bytes, SlotSummaryFileLimit + 1) ||
        !ParseSlotSummaryFile(bytes.data(), bytes.size(), &set.list) || !set.list.Listed())
      continue;
    set.written = ModifiedAt(path);
    set.complete = std::all_of(std::begin(SlotParts), std::end(SlotParts), [&](const SavePartCodec* part) {
      return WhereWhole(slot, set, part->suffix) != WholeAt::Nowhere;
    });
    disk.sets.push_back(std::move(set));
  }
}

// Whether the game in place is whole. A record that was read and not
// followed tells which of its files were put in place already.
void JudgeInPlace(int slot, const SlotSetRecord* record, SlotOnDisk& disk) {
  bool everyPart = true;
  for (const char* suffix : SetSuffixes(false)) {
    const bool there = plat::GameFileExists(SlotPartPath(slot, suffix).c_str());
    disk.anyInPlace = disk.anyInPlace || there;
    if (!there && IsSavePart(suffix)) everyPart = false;
  }
  SlotSummaryFile before;
  if (ReadSlotSummaryList(slot, &before) && before.Listed()) {
    disk.previousWhole = std::all_of(std::begin(SlotParts), std::end(SlotParts), [&](const SavePartCodec* part) {
      return FileAsListed(SlotPartPath(slot, part->suffix), before, part->suffix);
    });
    return;
  }
  // A summary of the older form (or none) lists nothing to check by: the
  // game in place stands when every part does and no set shows one of its
  // files put in place already.
  bool replaced = false;
  for (const SetOnDisk& set : disk.sets)
    for (const SavePartCodec* part : SlotParts)
      replaced = replaced || (!plat::GameFileExists(TempPath(slot, part->suffix, set.writer).c_str()) &&
                              WhereWhole(slot, set, part->suffix) == WholeAt::InPlace);
  if (record != nullptr)
    for (const SlotSetEntry& e : record->files)
      replaced = replaced || (!plat::GameFileExists(TempPath(slot, e.suffix, e.writer).c_str()) &&
                              HoldsEntry(SlotPartPath(slot, e.suffix), *record, e));
  disk.previousWhole = everyPart && !replaced;
}

void RemoveWaiting(int slot, const SlotOnDisk& disk) {
  for (const WaitingFile& w : disk.waiting) RemoveGameFile(TempPath(slot, w.suffix, w.writer).c_str());
}

// Sets aside the waiting files, with `inPlace` what stands in the slot,
// and a record that was not followed. What tells the next recovery that a
// set was committed goes last, so that one killed on the way is judged
// alike: a whole waiting summary, else the record.
bool PutSlotAside(int slot, const SlotOnDisk& disk, RecordState record, bool inPlace, std::string* why) {
  std::vector<std::string> order;
  const std::string commit = CommitPath(slot);
  const bool recordThere = record != RecordState::Missing;
  if (recordThere && !disk.sets.empty()) order.push_back(commit);
  for (const WaitingFile& w : disk.waiting)
    if (std::string_view(w.suffix) != SlotSummarySuffix) order.push_back(TempPath(slot, w.suffix, w.writer));
  if (inPlace)
    for (const char* suffix : SetSuffixes(false)) order.push_back(SlotPartPath(slot, suffix));
  for (const WaitingFile& w : disk.waiting)
    if (std::string_view(w.suffix) == SlotSummarySuffix) order.push_back(TempPath(slot, w.suffix, w.writer));
  if (recordThere && disk.sets.empty()) order.push_back(commit);
  for (const std::string& path : order)
    if (!PutAside(path)) {
      NoteFailure(why, "setting " + path + " aside failed");
      return false;
    }
  return true;
}

std::string RecordStateText(int slot, RecordState state) {
  const std::string commit = CommitPath(slot);
  switch (state) {
    case RecordState::Missing: return "left no commit record (" + commit + " is missing)";
    case RecordState::Damaged: return "left a damaged commit record " + commit + " (kept aside as .bad)";
    case RecordState::Misfit: return "left files that are not as its commit record " + commit + " names them";
  }
  return {};
}

// A new game's first save (its summary counts no save yet) also removes
// the slot's preset events and its checkpoint, which belong to the game
// before; a set finished without its record sets them aside instead.
bool SetAsideWhatANewGameRemoves(int slot, std::string* why) {
  if (!PutAside(SlotPartPath(slot, PriorityEventPartSuffix))) {
    NoteFailure(why, "setting " + SlotPartPath(slot, PriorityEventPartSuffix) + " aside failed");
    return false;
  }
  if constexpr (HasCheckpoints) {
    const int checkpoint = slot + CheckpointSlotOffset;
    RecoverSlotSet(checkpoint);
    // Its summary last: what stands of it still names its game.
    std::vector<const char*> suffixes;
    for (const char* suffix : SetSuffixes(true))
      if (std::string_view(suffix) != SlotSummarySuffix) suffixes.push_back(suffix);
    suffixes.push_back(SlotSummarySuffix);
    for (const char* suffix : suffixes)
      if (!PutAside(SlotPartPath(checkpoint, suffix))) {
        NoteFailure(why, "setting " + SlotPartPath(checkpoint, suffix) + " aside failed");
        return false;
      }
  }
  return true;
}

// Puts the set's waiting files in place, its summary last; the record that
// could not be followed goes aside first (the summary tells the next
// recovery all it needs). A prologue the set does not hold whole, and what
// a new game's first save removes, go aside.
int FinishFromDisk(int slot, const SetOnDisk& set, RecordState state, std::string* why) {
  const std::string commit = CommitPath(slot);
  if (state != RecordState::Missing && !PutAside(commit)) {
    NoteFailure(why, "setting " + commit + " aside failed");
    return 0;
  }
  std::vector<const char*> order;
  for (const SlotPartCheck& check : set.list.parts) order.push_back(check.suffix);
  if (set.list.Find(ProloguePartSuffix) == nullptr) order.push_back(ProloguePartSuffix);
  for (const char* suffix : order) {
    const std::string file = SlotPartPath(slot, suffix);
    const WholeAt at = set.list.Find(suffix) != nullptr ? WhereWhole(slot, set, suffix) : WholeAt::Nowhere;
    if (at == WholeAt::Waiting && !RenameGameFile(TempPath(slot, suffix, set.writer).c_str(), file.c_str())) {
      NoteFailure(why, "putting " + file + " in place failed");
      return 0;
    }
    // Only the prologue can be whole nowhere in a set finished: the game
    // goes without it, as its load would.
    if (at == WholeAt::Nowhere && !(PutAside(file) && PutAside(TempPath(slot, suffix, set.writer)))) {
      NoteFailure(why, "setting " + file + " aside failed");
      return 0;
    }
  }
  if (IsSummarySlot(slot) && set.list.summary.saveCount == 0 && !SetAsideWhatANewGameRemoves(slot, why)) return 0;
  const std::string summary = SlotPartPath(slot, SlotSummarySuffix);
  if (!RenameGameFile(TempPath(slot, SlotSummarySuffix, set.writer).c_str(), summary.c_str())) {
    NoteFailure(why, "putting " + summary + " in place failed");
    return 0;
  }
  FlushGameFolderOf(commit.c_str());
  plat::ReportProblem("the interrupted save of slot " + std::to_string(slot) + " " + RecordStateText(slot, state) +
                      "; every file its summary lists is whole, and the save is finished from them: the game is "
                      "the one that save wrote");
  return 1;
}

// Settles the slot from what stands on disk: the newest set whose save
// parts are all whole is finished; else a whole game in place is kept, and
// the waiting files of a set that was committed are set aside (its game is
// lost); else, when anything of a game stood, every file goes aside and the
// slot is empty. Waiting files of a set never committed (no record and no
// whole summary) beside a whole game, or beside nothing, are removed.
int SettleFromDisk(int slot, const SlotOnDisk& disk, RecordState state, std::string* why) {
  const SetOnDisk* newest = nullptr;
  for (const SetOnDisk& set : disk.sets)
    if (set.complete && (newest == nullptr || set.written > newest->written)) newest = &set;
  if (newest != nullptr) {
    if (!FinishFromDisk(slot, *newest, state, why)) return 0;
    // What else waits belongs to sets the one finished replaces.
    RemoveWaiting(slot, disk);
    return 1;
  }
  // Files of a set that was committed wait, and it cannot be finished.
  const bool lost = !disk.sets.empty() || (state != RecordState::Missing && !disk.waiting.empty());
  const std::string save = "the interrupted save of slot " + std::to_string(slot) + " ";
  if (disk.previousWhole && !lost) {
    // Never committed, or its files all in place: the game in place is it.
    RemoveWaiting(slot, disk);
    if (state == RecordState::Missing) return 1;
    if (!PutSlotAside(slot, disk, state, false, why)) return 0;
    plat::ReportProblem(save + RecordStateText(slot, state) + "; the game in place is whole and stays");
    return 1;
  }
  if (disk.previousWhole) {
    if (!PutSlotAside(slot, disk, state, false, why)) return 0;
    plat::ReportProblem(save + RecordStateText(slot, state) +
                        " and cannot be finished: not every file it wrote is whole; they are kept aside as .bad; its "
                        "game is lost, and the slot keeps the game of the save before it");
    NoteRecovery(slot, SlotRecovery::LastSaveLost);
    return 1;
  }
  if (!lost && !disk.anyInPlace && state == RecordState::Missing) {
    // A first save killed before its record: the slot was empty and is.
    RemoveWaiting(slot, disk);
    return 1;
  }
  if (!PutSlotAside(slot, disk, state, true, why)) return 0;
  std::string said = save + RecordStateText(slot, state) + " and cannot be finished: ";
  said += lost ? "not every file it wrote is whole; " : "";
  said += "no whole game is left in the slot";
  if (disk.anyInPlace || !disk.waiting.empty()) said += "; its files are kept aside as .bad";
  plat::ReportProblem(said + "; the slot is empty and can take a new game");
  NoteRecovery(slot, SlotRecovery::NothingWhole);
  return 1;
}

// A record left by a process that ended: finished when every file it names
// is whole (as its temporary, or already in place). When some are not, the
// files judge: a set whose summary vouches for all its parts (the record
// may be the damaged one) is finished from them; else one whose only
// damaged files are its summary or prologue is finished without them; else
// the slot keeps the whole game that stands, or has its files set aside.
int RecoverRecord(int slot, const SlotSetRecord& record, std::string* why) {
  std::vector<const char*> damaged;
  for (const SlotSetEntry& e : record.files) {
    const std::string temp = TempPath(slot, e.suffix, e.writer);
    if (HoldsEntry(temp, record, e)) continue;
    if (plat::GameFileExists(temp.c_str()) || !HoldsEntry(SlotPartPath(slot, e.suffix), record, e))
      damaged.push_back(e.suffix);
  }
  if (damaged.empty()) return FinishCommittedSet(slot, record, false, why) != SetFinish::Pending ? 1 : 0;
  SlotOnDisk disk;
  FindWaiting(slot, disk);
  if (disk.othersWriting) {
    // Nothing is judged under a running process writing into the slot.
    if (why != nullptr && why->empty()) *why = "another process is saving it";
    return 0;
  }
  ReadWaitingSets(slot, disk);
  JudgeInPlace(slot, &record, disk);
  const bool complete = std::any_of(disk.sets.begin(), disk.sets.end(), [](const SetOnDisk& s) { return s.complete; });
  // A record of the older form has nothing to check the files by.
  const bool checked = record.files.front().checked;
  if (!complete && checked && std::all_of(damaged.begin(), damaged.end(), SummaryOrPrologue))
    return FinishWithoutDamaged(slot, record, damaged, why);
  return SettleFromDisk(slot, disk, RecordState::Misfit, why);
}

// No record to follow: one that cannot be read, or none beside files that
// wait to be put in place.
int RecoverWithoutRecord(int slot, RecordState state, std::string* why) {
  SlotOnDisk disk;
  FindWaiting(slot, disk);
  if (disk.waiting.empty() && state == RecordState::Missing) return 1;
  ReadWaitingSets(slot, disk);
  if (disk.othersWriting) {
    // What stands in place is not judged under a running process writing
    // into the slot: files of a set never committed go, any other waits
    // until it is done.
    if (disk.sets.empty() && state == RecordState::Missing) RemoveWaiting(slot, disk);
    return 1;
  }
  JudgeInPlace(slot, nullptr, disk);
  return SettleFromDisk(slot, disk, state, why);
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
        ParseSlotSetRecord(bytes.data(), bytes.size(), record) && NamesAWholeSet(record)) {
      // Another process that still runs is finishing it itself; a process
      // that only took over the writer's pid is not the writer.
      if (OtherProcessRunsSince(record.files.front().writer, record.writerStart)) {
        if (why != nullptr && why->empty()) *why = "another process is still saving it";
        return 0;
      }
      if (!RecoverRecord(slot, record, why)) return 0;
    } else if (!RecoverWithoutRecord(slot, RecordState::Damaged, why)) {
      // Written whole or not at all, a record that does not read was
      // damaged since: its set is judged by its files.
      return 0;
    }
  }
  // What waits without a record: a set never committed, one whose record
  // was lost, or files a finished set replaced.
  if (!RecoverWithoutRecord(slot, RecordState::Missing, why)) return 0;
  // A record never put in place names no set.
  RemoveStrayTemporaries(commit.c_str(), AtomicTempSuffix);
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
    if (std::string taken = SaveFolderTakenProblem(&code); !taken.empty()) {
      reason = std::move(taken);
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
    if (FinishCommittedSet(slot, record, true, &unfinished) != SetFinish::Dropped) return 1;
    reason = "its files could not be put in the place of the previous ones";
    if (!unfinished.empty()) reason += ": " + unfinished;
    return 0;
  }();
  if (!written && why != nullptr) *why = reason;
  if (!written && error != nullptr) *error = code;
  return written;
}
