// Stand-ins for the parts of a saved game whose owners are not built: each
// part is kept as the image last loaded (or the empty one), checked against
// its exact format before it is taken.

#include "hooks/SavePartHooks.h"

#include <cstring>
#include <utility>

#include "world/records/ByteCursor.h"

std::uint8_t g_EventSlotTableBlock[EventSlotTableSaveSize];
std::uint8_t g_SpecialQuestStateBlock[SpecialQuestStateSize];

void RebindEventSlotEvents() {}
UnitRecord* FindEventFollowerUnit(int, int, int) { return nullptr; }

namespace {

enum StandInPart { Keys, PartCount };

// The empty image of each part: its counts, all zero.
constexpr std::size_t kEmptySize[PartCount] = {6};

std::vector<std::uint8_t> g_Images[PartCount];

std::vector<std::uint8_t> ImageOf(StandInPart part) {
  if (g_Images[part].empty()) return std::vector<std::uint8_t>(kEmptySize[part], 0);
  return g_Images[part];
}

struct StagedImage final : StagedPartImage {
  StandInPart part;
  std::vector<std::uint8_t> bytes;
  StagedImage(StandInPart p, const std::uint8_t* image, std::size_t size) : part(p), bytes(image, image + size) {}
  void Commit() noexcept override { std::swap(g_Images[part], bytes); }
};

std::unique_ptr<StagedPartImage> Stage(bool valid, StandInPart part, const std::uint8_t* image, std::size_t size) {
  if (!valid) return nullptr;
  return std::make_unique<StagedImage>(part, image, size);
}

}  // namespace

std::vector<std::uint8_t> KeyPartImage() { return ImageOf(Keys); }
std::unique_ptr<StagedPartImage> ReadKeyPartImage(const std::uint8_t* image, std::size_t size, PartImageContext&) {
  ByteReader in(image, size);
  std::int16_t keys, locks, held;
  bool ok = in.Value(keys) && in.Value(locks) && in.Value(held) && keys >= 0 && locks >= 0 && held >= 0 &&
            in.Skip(std::size_t(keys) * 41) && in.Skip(std::size_t(locks) * 17) && in.Left() == std::size_t(held) * 2;
  for (std::int16_t i = 0; ok && i < held; ++i) {
    std::int16_t id;
    ok = in.Value(id) && id >= 0 && id < keys;
  }
  return Stage(ok && in.AtEnd(), Keys, image, size);
}

void ClearSavePartStandIns() {
  for (auto& image : g_Images) image.clear();
  std::memset(g_EventSlotTableBlock, 0, sizeof g_EventSlotTableBlock);
  std::memset(g_SpecialQuestStateBlock, 0, sizeof g_SpecialQuestStateBlock);
}
