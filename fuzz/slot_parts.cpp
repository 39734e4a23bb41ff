// The slot decoder: the first byte picks a save part (or, past the last
// part, a whole slot image: per part a uint32 length and the bytes; one
// further, a slot mixed from the parts of two scenarios, the next bytes
// saying which scenario gives each part), the rest is its image. Each input
// is decoded into a stage that is dropped, so the live records (a scenario
// made once at start) never change.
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
// The parts of two scenarios of another shape (difficulty 3 makes sixteen
// dungeons, difficulty 2 fourteen).
std::vector<std::vector<std::uint8_t>> g_Slots[2];

void MakeScenario(int codeBase, int difficulty, std::vector<std::vector<std::uint8_t>>& parts) {
  for (int i = 0; i < 5; ++i) g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(codeBase + i);
  ResetRandomDrawCount();
  RollScenarioDice();
  StartNewGame(difficulty);
  for (SlotPartImage& part : EncodeSlotParts()) parts.push_back(std::move(part.bytes));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ResetGameHeader();
  LoadGameTables();  // no data folder: the tables stay empty
  ResetCurrentWorldIndex();
  InitPartyState();
  MakeScenario(30, 3, g_Slots[1]);
  MakeScenario(20, 2, g_Slots[0]);
  SavePart09.encode(g_Registry);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t total) {
  if (total < 1) return 0;
  const std::uint8_t* data = bytes + 1;
  const std::size_t size = total - 1;
  const int pick = bytes[0] % (SlotPartCount + 2);
  if (pick == SlotPartCount) {
    CheckSlotImage(data, size);
    return 0;
  }
  if (pick == SlotPartCount + 1) {
    // Part k from the second scenario when bit k of the input is set; a
    // slot of one scenario's parts is always whole.
    std::vector<std::vector<std::uint8_t>> parts;
    int second = 0;
    for (int k = 0; k < SlotPartCount; ++k) {
      const int bit = static_cast<std::size_t>(k / 8) < size ? (data[k / 8] >> (k % 8)) & 1 : 0;
      second += bit;
      parts.push_back(g_Slots[bit][static_cast<std::size_t>(k)]);
    }
    const std::vector<std::uint8_t> slot = MakeSlotImage(parts);
    const int whole = CheckSlotImage(slot.data(), slot.size());
    if ((second == 0 || second == SlotPartCount) && whole != 1) __builtin_trap();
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
