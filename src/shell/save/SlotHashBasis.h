#pragma once
// The checks of a slot's files are FNV-1a (engine/common/Fnv1a.h) from its
// own offset basis. Until summary files of version 4 and commit records of
// form 3 the save hashed from a basis a digit short of it; files of those
// earlier forms are still read, and checked from the basis they were
// written with.

#include <cstdint>

inline constexpr std::uint64_t EarlySlotHashBasis = 1469598103934665603ull;
