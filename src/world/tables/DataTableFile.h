#pragma once
// Reading the fixed-size records of the static data tables. Every table file
// lies in the edition's data folder and is a plain array of records without
// a header.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The game path of a file in the data folder (".\\Data_p\\" + name).
std::string DataFilePath(const char* fileName);

// Reads `count` records of `recordSize` bytes, starting at record `first`,
// from the named file of the data folder into `buffer`, which holds
// `capacity` records. Returns 1 only when every byte was read; on any
// failure (missing file, failed seek, short file, a request that does not
// fit the buffer) the buffer's first `count` records are zeroed and 0 is
// returned: a table is either whole or empty.
int ReadDataRecords(const char* fileName, void* buffer, std::uint32_t recordSize, int capacity, int count, int first);

// The whole of a data-folder file: the bytes given by SetDataFileBytes for
// that name, else the file on disk. False when there is neither or it cannot
// be read whole; files larger than MaxDataFileBytes are refused.
inline constexpr std::size_t MaxDataFileBytes = 64u << 20;
bool LoadDataFile(const char* fileName, std::vector<std::uint8_t>& bytes);
// True when LoadDataFile would find the file (given or on disk).
bool DataFileExists(const char* fileName);

// Gives the bytes of a data-folder file in place of the file on disk, so the
// table readers can be driven from memory (tests, fuzzing); names match
// without regard to case. ClearDataFileBytes forgets them all.
void SetDataFileBytes(const char* fileName, const std::uint8_t* data, std::size_t size);
void ClearDataFileBytes();
