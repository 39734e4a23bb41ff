#include "field/life/WanderingLists.h"

#include <algorithm>
#include <array>

namespace {
// Background: 0 plain or mountains, 1 lake or wetland, 2 forest, 3 lake
// block, 4 desert, 5 wetland block, 6 sea side block, 7 dungeon.
constexpr std::uint16_t kPlain[] = {27, 32, 83, 213, 243};
constexpr std::uint16_t kLake[] = {109, 125, 197};
constexpr std::uint16_t kForest[] = {7, 25, 123, 149};
constexpr std::uint16_t kLakeBlock[] = {109, 125, 197, 88};
constexpr std::uint16_t kDesert[] = {129, 124};
constexpr std::uint16_t kWetland[] = {119, 88};
constexpr std::uint16_t kSeaSide[] = {27, 83, 255};
constexpr std::uint16_t kDungeon[] = {206, 54, 35, 132};

constexpr std::array<std::span<const std::uint16_t>, WanderingBackgroundCount> kLists = {
    std::span<const std::uint16_t>(kPlain),     std::span<const std::uint16_t>(kLake),
    std::span<const std::uint16_t>(kForest),    std::span<const std::uint16_t>(kLakeBlock),
    std::span<const std::uint16_t>(kDesert),    std::span<const std::uint16_t>(kWetland),
    std::span<const std::uint16_t>(kSeaSide),   std::span<const std::uint16_t>(kDungeon)};

// Roaming kinds that talk: the wandering beings of the sample templates.
constexpr std::uint16_t kTalking[] = {249, 250, 251, 252, 253, 254};
}  // namespace

std::span<const std::uint16_t> WanderingTemplatesOf(int background) {
  if (background < 0 || background >= WanderingBackgroundCount) return {};
  return kLists[static_cast<std::size_t>(background)];
}

int IsTalkingRoamingKind(int templateNumber) {
  return std::find(std::begin(kTalking), std::end(kTalking), templateNumber) != std::end(kTalking) ? 1 : 0;
}

std::span<const std::uint16_t> TalkingRoamingKinds() { return kTalking; }
