#include "shell/save/SlotSet.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "platform/Files.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SlotFileNames.h"

namespace {

std::string PartPath(int slot, const char* suffix) { return SaveFolderPath(SlotPartName(slot, suffix)); }
std::string TempPath(int slot, const char* suffix) { return PartPath(slot, suffix) + SlotTempSuffix; }
std::string CommitPath(int slot) { return SaveFolderPath(SlotPartName(slot, "")) + SlotCommitSuffix; }

// The suffix of a part of the table by its text, or null.
const char* KnownSuffix(const std::string& text) {
  for (const SavePartCodec* part : SlotParts)
    if (text == part->suffix) return part->suffix;
  return nullptr;
}

// The commit record: the suffixes of the set, one per line.
std::vector<const char*> ParseCommitRecord(const std::vector<std::uint8_t>& bytes, bool& valid) {
  std::vector<const char*> suffixes;
  valid = !bytes.empty() && bytes.back() == '\n';
  std::string line;
  for (std::uint8_t c : bytes) {
    if (c != '\n') {
      line.push_back(static_cast<char>(c));
      continue;
    }
    const char* suffix = KnownSuffix(line);
    if (suffix == nullptr) valid = false;
    else suffixes.push_back(suffix);
    line.clear();
  }
  return suffixes;
}

void RemoveTemporaries(int slot) {
  for (const SavePartCodec* part : SlotParts) {
    const std::string temp = TempPath(slot, part->suffix);
    if (plat::GameFileExists(temp.c_str())) RemoveGameFile(temp.c_str());
  }
  const std::string commitTemp = CommitPath(slot) + AtomicTempSuffix;
  if (plat::GameFileExists(commitTemp.c_str())) RemoveGameFile(commitTemp.c_str());
}

int FinishCommittedSet(int slot, const std::vector<const char*>& suffixes) {
  for (const char* suffix : suffixes) {
    const std::string temp = TempPath(slot, suffix);
    if (!plat::GameFileExists(temp.c_str())) continue;  // renamed before
    if (!RenameGameFile(temp.c_str(), PartPath(slot, suffix).c_str())) return 0;
  }
  // The renames reach the disk before the record goes. A record whose
  // removal is lost names no temporaries any more and is dropped next time.
  const std::string commit = CommitPath(slot);
  if (!FlushGameFolderOf(commit.c_str())) return 0;
  return RemoveGameFile(commit.c_str());
}

}  // namespace

int RecoverSlotSet(int slot) {
  if (SlotPartName(slot, "").empty()) return 0;
  if (!FolderExists(SaveFolder)) return 1;
  const std::string commit = CommitPath(slot);
  if (plat::GameFileExists(commit.c_str())) {
    std::vector<std::uint8_t> bytes;
    bool valid = false;
    std::vector<const char*> suffixes;
    if (ReadGameFile(commit.c_str(), bytes, 4096)) suffixes = ParseCommitRecord(bytes, valid);
    if (valid) {
      if (!FinishCommittedSet(slot, suffixes)) return 0;
    } else if (!RemoveGameFile(commit.c_str())) {
      return 0;
    }
  }
  RemoveTemporaries(slot);
  return 1;
}

int WriteSlotSet(int slot, const std::vector<SlotPartImage>& parts) {
  if (SlotPartName(slot, "").empty()) return 0;
  if (!FolderExists(SaveFolder) && !plat::CreateGameFolder(SaveFolder)) return 0;
  if (!RecoverSlotSet(slot)) return 0;
  std::string record;
  for (const SlotPartImage& part : parts) {
    const std::string temp = TempPath(slot, part.suffix);
    if (!WriteFileFlushed(temp.c_str(), part.bytes.data(), part.bytes.size())) {
      RemoveTemporaries(slot);
      return 0;
    }
    record += part.suffix;
    record += '\n';
  }
  // The set counts from the moment its record exists; the record's own
  // folder flush also makes the temporaries' names durable, and finishing
  // the set flushes the folder again before the record goes.
  const std::string commit = CommitPath(slot);
  if (!AtomicReplaceFile(commit.c_str(), record.data(), record.size()) && !plat::GameFileExists(commit.c_str())) {
    RemoveTemporaries(slot);
    return 0;
  }
  std::vector<const char*> suffixes;
  for (const SlotPartImage& part : parts) suffixes.push_back(part.suffix);
  return FinishCommittedSet(slot, suffixes);
}
