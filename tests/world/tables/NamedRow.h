#pragma once
// Whether a table row's name field holds a name.

namespace tabletest {

inline bool Named(const char* name) { return name[0] != 0; }

}  // namespace tabletest
