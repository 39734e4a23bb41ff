#include "world/tables/DataTableFile.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/common/FileObject.h"

std::string DataFilePath(const char* fileName) { return std::string(DataFolder) + fileName; }

int ReadDataRecords(const char* fileName, void* buffer, std::uint32_t recordSize, int capacity, int count, int first) {
  if (buffer == nullptr || recordSize == 0 || count < 0 || first < 0 || count > capacity) return 0;
  const std::uint64_t bytes = std::uint64_t(recordSize) * std::uint64_t(count);
  const std::uint64_t offset = std::uint64_t(recordSize) * std::uint64_t(first);
  // Seek takes a signed 32-bit distance; no table comes near it.
  if (bytes > 0x7fffffffu || offset > 0x7fffffffu) return 0;

  int ok = 0;
  FileObject file;
  if (file.Open(DataFilePath(fileName).c_str(), 0) && file.Seek(std::int32_t(offset), 0)) {
    std::uint32_t got = 0;
    ok = file.Read(buffer, std::uint32_t(bytes), &got) && got == bytes;
  }
  file.Close();
  if (!ok) std::memset(buffer, 0, std::size_t(bytes));
  return ok;
}
