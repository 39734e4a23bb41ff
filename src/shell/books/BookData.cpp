/*
 * Loads fixed-size records for the books from the data folder into a byte buffer and decodes
 * single records into text and numbers on request. A buffer is allocated for one kind of record,
 * which fixes its record size, then filled by a read or directly by ParseBookRecords. The entry
 * functions decode afresh at each call and return a default entry when the record is not there.
 */
#include "shell/books/BookData.h"

#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"

namespace {

void Alloc(BookBuffer& buffer, int n, std::size_t size) {
  // A negative count becomes an empty buffer, and later reads into it fail.
  buffer.count = n > 0 ? n : 0;
  buffer.recordSize = size;
  buffer.bytes.assign(static_cast<std::size_t>(buffer.count) * size, 0);
}

int ReadRecords(BookBuffer& buffer, const char* file, int n, int first) {
  if (n <= 0 || first < 0 || n > buffer.count || buffer.recordSize == 0) return 0;
  const std::string path = std::string(DataFolder) + file;
  // The file is read from its start, so the records before `first` count too: first 3 and n 2 ask
  // for five records.
  const std::size_t wanted = (static_cast<std::size_t>(first) + static_cast<std::size_t>(n)) * buffer.recordSize;
  std::vector<std::uint8_t> bytes;
  if (!ReadGameFile(path.c_str(), bytes, wanted)) return 0;
  return ParseBookRecords(buffer, bytes.data(), bytes.size(), n, first);
}

std::string Text(const std::uint8_t* record, std::size_t at, std::size_t size) {
  const char* p = reinterpret_cast<const char*>(record + at);
  // A text that fills its whole field needs no terminating zero.
  return std::string(p, strnlen(p, size));
}

int Int16(const std::uint8_t* record, std::size_t at) {
  // Low byte first, then taken as signed: the bytes 0xFF 0xFF give -1.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(record[at] | (record[at + 1] << 8)));
}

const std::uint8_t* RecordAt(const BookBuffer& buffer, int i, std::size_t size) {
  // The size check keeps a buffer of one record kind from being decoded as the other.
  if (i < 0 || i >= buffer.count || buffer.recordSize != size) return nullptr;
  const std::size_t at = static_cast<std::size_t>(i) * size;
  return at + size <= buffer.bytes.size() ? buffer.bytes.data() + at : nullptr;
}

}  // namespace

void AllocBookEntries(BookBuffer& buffer, int n) { Alloc(buffer, n, BookEntrySize); }
void AllocFootprintEntries(BookBuffer& buffer, int n) { Alloc(buffer, n, FootprintEntrySize); }

int ReadBookEntries(BookBuffer& buffer, int n, int first) { return ReadRecords(buffer, BookEntryFile, n, first); }
int ReadFootprintEntries(BookBuffer& buffer, int n, int first) {
  return ReadRecords(buffer, FootprintEntryFile, n, first);
}

int ParseBookRecords(BookBuffer& buffer, const std::uint8_t* data, std::size_t size, int n, int first) {
  if (n <= 0 || first < 0 || n > buffer.count || buffer.recordSize == 0) return 0;
  const std::size_t start = static_cast<std::size_t>(first) * buffer.recordSize;
  const std::size_t length = static_cast<std::size_t>(n) * buffer.recordSize;
  // `start` is tested first so that the subtraction cannot wrap below zero.
  if (data == nullptr || start > size || length > size - start) return 0;
  // The records land at the front of the buffer whatever `first` is: with first 3 and n 2, records
  // 3 and 4 become indexes 0 and 1. Anything behind them keeps its old bytes.
  std::memcpy(buffer.bytes.data(), data + start, length);
  return 1;
}

void FreeByteBuffer(BookBuffer& buffer) {
  buffer.bytes.clear();
  buffer.bytes.shrink_to_fit();
  // With the count at 0, reads and lookups fail until the buffer is allocated again.
  buffer.count = 0;
}

BookEntry BookEntryAt(const BookBuffer& buffer, int i) {
  BookEntry e;
  const std::uint8_t* r = RecordAt(buffer, i, BookEntrySize);
  if (r == nullptr) return e;
  e.name = Text(r, BookNameAt, BookNameSize);
  e.templateNumber = Int16(r, BookTemplateAt);
  for (int k = 0; k < BookLineCount; ++k)
    e.lines[k] = Text(r, BookLinesAt + static_cast<std::size_t>(k) * BookLineSize, BookLineSize);
  e.entryNumber = Int16(r, BookNumberAt);
  e.found = Text(r, BookFoundAt, BookPlaceSize);
  e.habits = Text(r, BookHabitsAt, BookPlaceSize);
  return e;
}

FootprintEntry FootprintEntryAt(const BookBuffer& buffer, int i) {
  FootprintEntry e;
  const std::uint8_t* r = RecordAt(buffer, i, FootprintEntrySize);
  if (r == nullptr) return e;
  e.title = Text(r, FootprintTitleAt, FootprintTitleSize);
  for (int k = 0; k < FootprintLineCount; ++k)
    e.lines[k] = Text(r, FootprintLinesAt + static_cast<std::size_t>(k) * FootprintLineSize, FootprintLineSize);
  for (int k = 0; k < FootprintKindCount; ++k) e.kinds[k] = Int16(r, FootprintKindsAt + static_cast<std::size_t>(k) * 2);
  return e;
}
