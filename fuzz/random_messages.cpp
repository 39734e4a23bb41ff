// "RandMsg.dat": as many whole records as the input holds (up to 300), each
// text ending inside its field.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/tables/DataTableFile.h"
#include "world/tables/RandomMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ClearDataFileBytes();
  SetDataFileBytes(RandomMessageFile, data, size);
  AllocRandomMessages(&RandomMessages, 300);
  const std::size_t whole = size / sizeof(RandomMessage);
  if (ReadRandomMessages(&RandomMessages, whole < 300 ? static_cast<int>(whole) : 300, 0) == 1) {
    for (int n = 0; n < 300; ++n) {
      const RandomMessage* m = GetRandomMessage(n);
      if (m == nullptr) continue;
      for (const auto& text : m->Texts)
        if (std::strlen(text) >= RandomMessageTextSize) __builtin_trap();
    }
  }
  FreeRandomMessages(&RandomMessages);
  ClearDataFileBytes();
  return 0;
}
