#pragma once
// What every part of a scenario dump prints with: text fields as UTF-8 and
// hashes of record images.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/TextCodec.h"
#include "engine/common/Fnv1a.h"

// A pixel colour of the dump maps.
struct Rgb {
  std::uint8_t r, g, b;
};

// A code page 932 field of at most `max` bytes, read up to its terminator.
inline std::string DumpText(const char* cp932, std::size_t max) {
  return plat::Cp932ToUtf8(std::string_view(cp932, strnlen(cp932, max)));
}

