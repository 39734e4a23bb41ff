#pragma once
// Edits a slot's own summary file as a player's saves would have left it.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/common/Fnv1a.h"
#include "shell/save/SlotHashBasis.h"

// Puts a save count into a slot's own summary file (the 64-byte summary,
// the count at 60, then the FNV-1a of the 64 bytes; the parts' list follows
// untouched). False when the file is not one.
inline bool SetSaveCount(const std::filesystem::path& summary, std::int32_t count) {
  std::string bytes;
  {
    std::ifstream in(summary, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  if (bytes.size() < 72) return false;
  std::memcpy(bytes.data() + 60, &count, 4);
  const std::uint64_t hash = Fnv1a(bytes.data(), 64);
  std::memcpy(bytes.data() + 64, &hash, 8);
  std::ofstream(summary, std::ios::binary) << bytes;
  return true;
}

// A summary file of the oldest form, as the earliest builds wrote it: the
// 64-byte summary of `file` (a slot's own summary file) and its FNV-1a from
// the earlier offset basis, without the parts' list.
inline std::string OldestFormSummary(const std::string& file) {
  std::string bytes = file.substr(0, 64);
  const std::uint64_t hash = Fnv1a(bytes.data(), bytes.size(), EarlySlotHashBasis);
  bytes.append(reinterpret_cast<const char*>(&hash), sizeof hash);
  return bytes;
}
