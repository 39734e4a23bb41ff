// "Zukan.dat" and "EvFtMk.dat": the first two bytes choose the first record
// and the count; the rest is the file. Every entry read from the buffer has
// its texts inside their fields.
#include <cstddef>
#include <cstdint>

#include "shell/books/BookData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int first = data[0] % 8;
  const int n = data[1] % 16;
  data += 2;
  size -= 2;
  BookBuffer books, footprints;
  AllocBookEntries(books, 12);
  AllocFootprintEntries(footprints, 12);
  ParseBookRecords(books, data, size, n, first);
  ParseBookRecords(footprints, data, size, n, first);
  for (int i = -1; i <= 12; ++i) {
    const BookEntry b = BookEntryAt(books, i);
    if (b.name.size() > BookNameSize || b.found.size() > BookPlaceSize || b.habits.size() > BookPlaceSize)
      __builtin_trap();
    for (const auto& line : b.lines)
      if (line.size() > BookLineSize) __builtin_trap();
    const FootprintEntry f = FootprintEntryAt(footprints, i);
    if (f.title.size() > FootprintTitleSize) __builtin_trap();
    for (const auto& line : f.lines)
      if (line.size() > FootprintLineSize) __builtin_trap();
  }
  FreeByteBuffer(books);
  FreeByteBuffer(footprints);
  return 0;
}
