#pragma once
// Crash-safe replacement of a whole file: the bytes go to a temporary file in
// the same folder, which is flushed to disk and then renamed over the old
// file; the folder is flushed last, so after a crash the path holds either
// the old file or the whole new one, never a part.

#include <cstdint>

// Writes `size` bytes as the new content of the game path (see
// platform/Files.h). The folder must exist. 1 on success, 0 on any failure,
// in which case the old file (if any) is left as it was and no temporary
// file stays behind.
int AtomicReplaceFile(const char* gamePath, const void* bytes, std::uint32_t size);
