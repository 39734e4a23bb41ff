/*
 * Serves whole data files and slices of fixed-size records out of them. LoadDataFile looks in
 * g_givenFiles first and opens the disk file only when no entry matches, so bytes handed in
 * through SetDataFileBytes shadow the disk until ClearDataFileBytes. ReadDataRecords loads the
 * entire file on each call and copies out the requested range.
 */
#include "world/tables/DataTableFile.h"

#include <strings.h>

#include <cstring>
#include <map>

#include "edition/Edition.h"
#include "engine/common/FileObject.h"

std::string DataFilePath(const char* fileName) { return std::string(DataFolder) + fileName; }

namespace {

// Two names are the same key when neither sorts before the other, so "chara.DAT" finds
// "Chara.dat".
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};
std::map<std::string, std::vector<std::uint8_t>, NoCase> g_givenFiles;

}  // namespace

void SetDataFileBytes(const char* fileName, const std::uint8_t* data, std::size_t size) {
  if (fileName == nullptr) return;
  // Null data stores an empty entry, which still counts as an existing file and hides the one on
  // disk.
  g_givenFiles[fileName].assign(data, data + (data != nullptr ? size : 0));
}

void ClearDataFileBytes() { g_givenFiles.clear(); }

bool DataFileExists(const char* fileName) {
  if (fileName == nullptr) return false;
  if (g_givenFiles.count(fileName) != 0) return true;
  FileObject file;
  return file.Open(DataFilePath(fileName).c_str(), 0) != 0;
}

bool LoadDataFile(const char* fileName, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (fileName == nullptr) return false;
  if (const auto given = g_givenFiles.find(fileName); given != g_givenFiles.end()) {
    if (given->second.size() > MaxDataFileBytes) return false;
    bytes = given->second;
    return true;
  }
  FileObject file;
  if (!file.Open(DataFilePath(fileName).c_str(), 0)) return false;
  const std::uint32_t size = file.Size();
  if (size > MaxDataFileBytes) return false;
  bytes.resize(size);
  std::uint32_t got = 0;
  // An empty file loads successfully with no bytes.
  if (size > 0 && (!file.Read(bytes.data(), size, &got) || got != size)) {
    bytes.clear();
    return false;
  }
  return true;
}

int ReadDataRecords(const char* fileName, void* buffer, std::uint32_t recordSize, int capacity, int count, int first) {
  if (buffer == nullptr || recordSize == 0 || count < 0 || first < 0 || count > capacity) return 0;
  const std::uint64_t bytes = std::uint64_t(recordSize) * std::uint64_t(count);
  const std::uint64_t offset = std::uint64_t(recordSize) * std::uint64_t(first);
  std::vector<std::uint8_t> file;
  // The offset is tested first so that the unsigned subtraction cannot wrap. Two 72-byte records
  // from record 1 need 72 + 144 = 216 bytes.
  const int ok = LoadDataFile(fileName, file) && offset <= file.size() && bytes <= file.size() - offset;
  if (ok && bytes > 0) std::memcpy(buffer, file.data() + offset, std::size_t(bytes));
  else std::memset(buffer, 0, std::size_t(bytes));
  return ok;
}
