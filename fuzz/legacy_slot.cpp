// The earlier game's slot files: the first byte says which files exist and
// how the rest splits into the code file, the scenario file's head (with a
// claimed size) and the party file. The companions taken stay within four,
// their names within their field.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "shell/making/LegacyImport.h"

namespace {
bool AnyTemplate(int number) { return number % 3 != 0; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::uint8_t flags = data[0];
  const std::size_t codeBytes = data[1] % 8;
  const std::size_t headBytes = data[2] % 32;
  data += 3;
  size -= 3;
  LegacySlotBytes files;
  files.hasCode = flags & 1;
  files.hasScenario = flags & 2;
  files.hasParty = flags & 4;
  std::size_t at = 0;
  auto take = [&](std::size_t n, std::vector<std::uint8_t>& out) {
    n = n < size - at ? n : size - at;
    out.assign(data + at, data + at + n);
    at += n;
  };
  take(codeBytes, files.code);
  take(headBytes, files.scenarioHead);
  files.scenarioSize = (flags & 8) ? LegacyScenarioFileSize : files.scenarioHead.size();
  // The party file: the rest, repeated to the file's size when the flag asks.
  take(size - at, files.party);
  if ((flags & 16) && !files.party.empty()) {
    const std::vector<std::uint8_t> seed = files.party;
    files.party.resize(LegacyPartyFileSize);
    for (std::size_t i = 0; i < files.party.size(); ++i) files.party[i] = seed[i % seed.size()];
  }
  LegacyScenario record{};
  ParseLegacySlot(files, record, AnyTemplate);
  if (record.companionCount > 4) __builtin_trap();
  for (int i = 0; i < record.companionCount; ++i)
    if (strnlen(record.companions[i].name, sizeof record.companions[i].name) >= sizeof record.companions[i].name)
      __builtin_trap();
  if (strnlen(record.heroName, sizeof record.heroName) >= sizeof record.heroName) __builtin_trap();
  if (strnlen(record.title, sizeof record.title) >= sizeof record.title) __builtin_trap();
  return 0;
}
