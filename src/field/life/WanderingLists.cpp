#include "field/life/WanderingLists.h"

#include <algorithm>
#include <array>

namespace {
// The characters who joined later are the wandering beings the party met
// and took in; one is met again where beings of its kind live. Background:
// 0 plains (and towns), 1 forest, 2 mountains and hills, 3 a lake block, 4
// desert, 5 a wetland block, 6 a sea-side block, 7 a dungeon.
constexpr std::uint16_t kPlain[] = {253, 277, 279, 280};
constexpr std::uint16_t kForest[] = {250, 263, 271, 284, 286};
constexpr std::uint16_t kMountains[] = {259, 270, 282, 289};
constexpr std::uint16_t kLake[] = {262, 269};
constexpr std::uint16_t kDesert[] = {260};
constexpr std::uint16_t kWetland[] = {269, 282};
constexpr std::uint16_t kSeaSide[] = {262, 253};
constexpr std::uint16_t kDungeon[] = {277, 279, 289};

constexpr std::array<std::span<const std::uint16_t>, WanderingBackgroundCount> kLists = {
    std::span<const std::uint16_t>(kPlain),   std::span<const std::uint16_t>(kForest),
    std::span<const std::uint16_t>(kMountains), std::span<const std::uint16_t>(kLake),
    std::span<const std::uint16_t>(kDesert),  std::span<const std::uint16_t>(kWetland),
    std::span<const std::uint16_t>(kSeaSide), std::span<const std::uint16_t>(kDungeon)};

// Roaming kinds that talk: the single wandering beings whose kind speaks.
constexpr std::uint16_t kTalking[] = {250, 253, 259, 260, 262, 263, 264, 269, 270, 271,
                                      273, 274, 277, 279, 280, 282, 284, 286, 289};
}  // namespace

std::span<const std::uint16_t> WanderingTemplatesOf(int background) {
  if (background < 0 || background >= WanderingBackgroundCount) return {};
  return kLists[static_cast<std::size_t>(background)];
}

int IsTalkingRoamingKind(int templateNumber) {
  return std::find(std::begin(kTalking), std::end(kTalking), templateNumber) != std::end(kTalking) ? 1 : 0;
}

std::span<const std::uint16_t> TalkingRoamingKinds() { return kTalking; }
