#pragma once
// A slot's files are replaced as one set: every new file goes to a temporary
// of this process first ("<file>.<pid>.new"); only when all of them are on
// disk does a small commit record name the set (each file with its writer,
// length and checksum, and the files the set removes), then the renames and
// removals follow and the record goes. Before a slot is read, listed or
// deleted, RecoverSlotSet finishes a set whose record exists, once every new
// file it names has been checked against the record. A kill at any instant
// leaves the slot exactly its previous save or its new one.
//
// A record lost or damaged after it was written leaves the set's files to
// judge it: the set's summary, written last before the record, and the
// summary in place list every file of their game with its length and hash.
// The newer game whose files are all whole is kept; a file is removed only
// when it is superseded (a set finished replaces it) or belongs to a set
// never committed beside a whole game or an empty slot; anything else is
// set aside (".bad"), never deleted.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/Fnv1a.h"

struct SlotPartImage {
  const char* suffix;  // a file of the slot: a save part, the prologue, the summary
  std::vector<std::uint8_t> bytes;
};

inline constexpr const char* SlotTempSuffix = ".new";
inline constexpr const char* SlotCommitSuffix = ".set";
// Among a set's removals: the slot's checkpoint (slot + 50), all its files.
inline constexpr const char* SlotCheckpointRemoval = "checkpoint";

// Writes the files as one set and then removes the files named by
// `removals` (suffixes). 1 once the set is committed: it is then the slot's
// even when a rename still failed (the next RecoverSlotSet finishes it); 0
// when the slot keeps its previous files, with the file that failed and the
// system's reason in `why` and the system's error number in `error` (0 when
// no call of the system failed; EWOULDBLOCK when another running copy holds
// the save folder; ESTALE when the save folder's name no longer leads to the
// folder this copy holds).
int WriteSlotSet(int slot, const std::vector<SlotPartImage>& files, const std::vector<const char*>& removals = {},
                 std::string* why = nullptr, int* error = nullptr);
// Finishes a committed set and settles the files that wait beside no
// record; 0 when a committed set can be neither finished nor set aside (the
// slot is then refused), with what failed in `why` (the file and the
// system's reason, where a file call failed). A set with a damaged or lost
// file is finished from its files when its summary vouches for every part
// (the record was the damaged one), else without the file when it is only
// the summary or the prologue (the game loads, unchecked without its
// summary); else the slot keeps the save before it when that is whole (the
// new files set aside), or has its files kept aside (".bad") and is empty.
// Without a readable record the files alone judge the same way. Files a
// running process is writing are left to it.
int RecoverSlotSet(int slot, std::string* why = nullptr);

// What a recovery found that the player is told of once: the slot's last
// save was lost and the save before it is offered, or no whole game was
// left and the slot is empty.
enum class SlotRecovery { None, LastSaveLost, NothingWhole };
// Takes what the recoveries found of slot 0-7 since the save folder was
// read (then None); a save into the slot since forgets it.
SlotRecovery TakeSlotRecovery(int slot);
// 1 when a recovery set the slot's files aside and nothing was saved into
// the slot since: the slot stands empty and has been said.
int SlotFilesSetAside(int slot);
// Forgets what earlier recoveries found, as the save folder is read.
void ForgetSlotRecoveries();
// 1 while a committed set of the slot is being finished by the running
// process that wrote it (its renames under way).
int SlotSetInProgress(int slot);
// The same for every slot and checkpoint (at start-up).
void RecoverSlotSets();
// Removes every file of the slot (after recovering its set); 1 when none is
// left, and for a number that is no slot of this edition.
int RemoveSlotFiles(int slot);

// The commit record, parsed from its bytes.
struct SlotSetEntry {
  const char* suffix;
  long writer;             // the writing process (0: a record of the older form)
  bool checked;            // length and hash given (the older form has none)
  std::uint64_t length;
  std::uint64_t hash;      // FNV-1a of the file
};
struct SlotSetRecord {
  // When the writer started (a line "started <ticks>"; 0: not recorded), so
  // that a later process given the same pid is not taken for the writer.
  std::uint64_t writerStart = 0;
  // What the files' hashes start from: FNV-1a's own offset basis, or in a
  // record of the earlier form ("orv-slot-set 2") EarlySlotHashBasis.
  std::uint64_t hashBasis = Fnv1aBasis;
  std::vector<SlotSetEntry> files;
  std::vector<const char*> removals;
};
// 0 for anything but a whole record naming files of a slot; the earlier
// forms (one part suffix a line; "orv-slot-set 2", whose hashes start from
// EarlySlotHashBasis) are read too. The text is of the form the record's
// basis belongs to.
int ParseSlotSetRecord(const std::uint8_t* bytes, std::size_t size, SlotSetRecord& out);
std::string SlotSetRecordText(const SlotSetRecord& record);
