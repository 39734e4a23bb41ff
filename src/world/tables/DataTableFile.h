#pragma once
// Reading the fixed-size records of the static data tables. Every table file
// lies in the edition's data folder and is a plain array of records without
// a header.

#include <cstdint>
#include <string>

// The game path of a file in the data folder (".\\Data_p\\" + name).
std::string DataFilePath(const char* fileName);

// Reads `count` records of `recordSize` bytes, starting at record `first`,
// from the named file of the data folder into `buffer`, which holds
// `capacity` records. Returns 1 only when every byte was read; on any
// failure (missing file, failed seek, short file, a request that does not
// fit the buffer) the buffer's first `count` records are zeroed and 0 is
// returned: a table is either whole or empty.
int ReadDataRecords(const char* fileName, void* buffer, std::uint32_t recordSize, int capacity, int count, int first);
