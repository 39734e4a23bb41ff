#include "shell/save/SlotSummary.h"

#include <cstring>
#include <string>

#include "engine/common/AtomicFile.h"
#include "engine/common/Fnv1a.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SlotFileNames.h"
#include "world/gen/world/WorldGen.h"

namespace {

// The byte of met bits 400-407: meetings set at most bits 401 and 402 of it.
constexpr std::size_t MetBitsOnlyFilled = 50;

std::string SummaryPath(int slot) { return SaveFolderPath(SlotPartName(slot, SlotSummarySuffix)); }

// Reads one part of the slot and decodes it into the stage.
bool StagePart(int slot, const SavePartCodec& part, LoadStage& stage) {
  std::vector<std::uint8_t> bytes;
  const std::string path = SaveFolderPath(SlotPartName(slot, part.suffix));
  return ReadGameFile(path.c_str(), bytes, MaxSavePartSize + 1) && bytes.size() <= MaxSavePartSize &&
         part.decode(bytes.data(), bytes.size(), stage);
}

}  // namespace

void CopySummaryName(char* to, std::size_t size, const char* from, std::size_t fromSize) {
  std::size_t n = 0;
  while (n + 1 < size && n < fromSize && from[n] != '\0') ++n;
  std::memcpy(to, from, n);
  std::memset(to + n, 0, size - n);
}

std::vector<std::uint8_t> SlotSummaryImage(const ScenarioSlot& summary) {
  std::vector<std::uint8_t> image(SlotSummaryFileSize);
  std::memcpy(image.data(), &summary, sizeof summary);
  const std::uint64_t hash = Fnv1a(&summary, sizeof summary);
  std::memcpy(image.data() + sizeof summary, &hash, sizeof hash);
  return image;
}

int ParseSlotSummary(const std::uint8_t* bytes, std::size_t size, ScenarioSlot* out) {
  if (bytes == nullptr || size != SlotSummaryFileSize) return 0;
  std::uint64_t hash;
  std::memcpy(&hash, bytes + sizeof(ScenarioSlot), sizeof hash);
  if (hash != Fnv1a(bytes, sizeof(ScenarioSlot))) return 0;
  if (out != nullptr) std::memcpy(out, bytes, sizeof *out);
  return 1;
}

int ReadSlotSummaryFile(int slot, ScenarioSlot* out) {
  if (SlotPartName(slot, "").empty()) return 0;
  std::vector<std::uint8_t> bytes;
  const std::string path = SummaryPath(slot);
  return ReadGameFile(path.c_str(), bytes, SlotSummaryFileSize + 1) &&
         ParseSlotSummary(bytes.data(), bytes.size(), out);
}

int DifficultyOfRecords(std::int32_t dungeonCount, const std::uint8_t* metBits, std::size_t metBytes) {
  if (dungeonCount == ScenarioDungeonCount(3)) return 3;
  if (metBits != nullptr && metBytes > MetBitsOnlyFilled && metBits[MetBitsOnlyFilled] == 0xff) return 1;
  return 2;
}

int SummaryFromParts(int slot, ScenarioSlot* out) {
  if (!IsSummarySlot(slot)) return 0;
  LoadStage stage;
  for (const SavePartCodec* part : {&SavePart02, &SavePart03, &SavePart04, &SavePart05, &SavePart16})
    if (!StagePart(slot, *part, stage)) return 0;
  ScenarioSlot s{};
  std::memcpy(s.scenarioCode, stage.header.scenarioCode, sizeof s.scenarioCode);
  s.difficulty = DifficultyOfRecords(stage.scenario.dungeonCount, stage.metBits, MetCharaBitBytes);
  const UnitRecord& hero = stage.charas[0].unit;
  s.heroLevel = UnitLevel(hero);
  CopySummaryName(s.heroName, sizeof s.heroName, hero.name, sizeof hero.name);
  CopySummaryName(s.title, sizeof s.title, stage.worlds[0].name, sizeof stage.worlds[0].name);
  if (out != nullptr) *out = s;
  return 1;
}

int TakeSlotSummaries(bool rebuild) {
  int taken = 0;
  for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
    ScenarioSlot own{};
    if (ReadSlotSummaryFile(slot, &own) || (rebuild && SummaryFromParts(slot, &own))) {
      g_ScenarioSlots[slot] = own;
      ++taken;
    }
  }
  return taken;
}
