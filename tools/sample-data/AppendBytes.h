#pragma once
// Records appended to a file image as they lie in memory.

#include <cstddef>
#include <string>

namespace sample_bytes {

inline void Append(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

}  // namespace sample_bytes
