// The slot decoder: the first byte picks a save part (or, past the last
// part, a whole slot image: per part a uint32 length and the bytes), the rest
// is its image. Each input is decoded into a stage that is dropped, so the
// live records (a scenario made once at start) never change.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveParts.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

namespace {
std::vector<std::uint8_t> g_Registry;  // the live part 09c image
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetGameHeader();
  LoadGameTables();  // no data folder: the tables stay empty
  ResetCurrentWorldIndex();
  InitPartyState();
  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(20 + i);
  ResetRandomDrawCount();
  RollScenarioDice();
  StartNewGame(2);
  SavePart09.encode(g_Registry);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t total) {
  if (total < 1) return 0;
  const std::uint8_t* data = bytes + 1;
  const std::size_t size = total - 1;
  const int pick = bytes[0] % (SlotPartCount + 1);
  if (pick == SlotPartCount) {
    CheckSlotImage(data, size);
    return 0;
  }
  const SavePartCodec& part = *SlotParts[pick];
  LoadStage stage;
  // The item lists are read against a registry: the live one.
  if (part.number >= 10 && part.number <= 14 && !SavePart09.decode(g_Registry.data(), g_Registry.size(), stage))
    __builtin_trap();
  part.decode(data, size, stage);
  return 0;
}
