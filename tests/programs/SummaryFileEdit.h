#pragma once
// Edits a slot's own summary file as a player's saves would have left it.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/common/Fnv1a.h"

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
