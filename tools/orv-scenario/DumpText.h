#pragma once
// What every part of a scenario dump prints with: text fields as UTF-8 and
// hashes of record images.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"

// A code page 932 field of at most `max` bytes, read up to its terminator.
inline std::string DumpText(const char* cp932, std::size_t max) {
  return plat::Cp932ToUtf8(std::string_view(cp932, strnlen(cp932, max)));
}

// FNV-1a over the bytes, continuing from `h`.
inline std::uint64_t Fnv1a(const std::uint8_t* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  for (std::size_t i = 0; i < size; ++i) {
    h ^= data[i];
    h *= 1099511628211ull;
  }
  return h;
}
