// Replays a seeded corpus through the slot decoder: the images of two made
// scenarios, and seeded mutations of them (bytes
// changed, counts set to extremes, cut or lengthened parts). Every input is
// refused or accepted without reading past a buffer, and nothing live changes.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>

#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SaveParts.h"

namespace {

using SlotDecoderReplay = SaveFixture;

std::vector<std::vector<std::uint8_t>> PartsOfLiveRecords() {
  std::vector<std::vector<std::uint8_t>> parts;
  for (SlotPartImage& part : EncodeSlotParts()) parts.push_back(std::move(part.bytes));
  return parts;
}

// One seeded change of one part.
void Mutate(std::vector<std::vector<std::uint8_t>>& parts, std::mt19937& random) {
  auto& part = parts[random() % parts.size()];
  const std::int32_t extremes[] = {-1, INT_MIN, INT_MAX, 0x7fff, 1 << 20, 0};
  switch (random() % 4) {
    case 0:  // a byte changed
      if (!part.empty()) part[random() % part.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
      break;
    case 1:  // a word (count, index, serial...) at a 4-byte step set to an extreme
      if (part.size() >= 4) {
        const std::int32_t v = extremes[random() % std::size(extremes)];
        std::memcpy(part.data() + (random() % (part.size() / 4)) * 4, &v, 4);
      }
      break;
    case 2:  // cut
      part.resize(part.empty() ? 0 : random() % part.size());
      break;
    default:  // lengthened
      part.insert(part.end(), 1 + random() % 40, static_cast<std::uint8_t>(random()));
      break;
  }
}

}  // namespace

TEST_F(SlotDecoderReplay, SeedsAndTheirMutationsNeverChangeLiveRecords) {
  std::vector<std::vector<std::vector<std::uint8_t>>> seeds;
  MakeScenario(0, 1, 5);
  seeds.push_back(PartsOfLiveRecords());
  MakeScenario(0, 3, 17);
  seeds.push_back(PartsOfLiveRecords());
  const std::string live = RecordsImage();

  for (const auto& seed : seeds) {
    ASSERT_EQ(seed.size(), static_cast<std::size_t>(SlotPartCount));
    const std::vector<std::uint8_t> image = MakeSlotImage(seed);
    EXPECT_EQ(CheckSlotImage(image.data(), image.size()), 1);
  }
  std::mt19937 random(6103);
  int refused = 0;
  for (int round = 0; round < 300; ++round) {
    auto parts = seeds[static_cast<std::size_t>(round) % seeds.size()];
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) Mutate(parts, random);
    const std::vector<std::uint8_t> image = MakeSlotImage(parts);
    refused += CheckSlotImage(image.data(), image.size()) == 0;
    // A cut slot image.
    const std::size_t cut = random() % (image.size() + 1);
    EXPECT_EQ(CheckSlotImage(image.data(), cut), cut == image.size() ? CheckSlotImage(image.data(), image.size()) : 0);
  }
  EXPECT_GT(refused, 100);
  EXPECT_TRUE(RecordsImage() == live);
}
