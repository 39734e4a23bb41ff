#pragma once
// FNV-1a, 64 bits: the fingerprint of byte images that the tools print and the
// tests compare, and the check of a save slot's files.

#include <cstddef>
#include <cstdint>

// The algorithm's offset basis and prime.
inline constexpr std::uint64_t Fnv1aBasis = 14695981039346656037ull;
inline constexpr std::uint64_t Fnv1aPrime = 1099511628211ull;

// The hash of the bytes, continuing from h.
inline std::uint64_t Fnv1a(const void* data, std::size_t size, std::uint64_t h = Fnv1aBasis) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= Fnv1aPrime;
  }
  return h;
}
