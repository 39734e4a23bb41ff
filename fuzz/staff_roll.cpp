// "Stuff.dat": the whole input is the file. The roll never holds a zero
// byte, never passes the limit, and past the limit ends on a whole line.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/ending/StaffRoll.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string roll = ParseStaffRoll(data, size);
  if (roll.size() > StaffRollLimit || roll.size() > size) __builtin_trap();
  if (roll.find('\0') != std::string::npos) __builtin_trap();
  const bool cut = size > StaffRollLimit && std::memchr(data, 0, StaffRollLimit) == nullptr;
  if (cut && !roll.empty() && roll.compare(roll.size() - 2, 2, "\r\n") != 0) __builtin_trap();
  if (StaffRollX(roll) > 512) __builtin_trap();
  return 0;
}
