// The event and met bitsets are saved as their file images (parts 15c and
// 16c); loading stages exactly an image of its own set's shape.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/save/SaveParts.h"
#include "world/state/ScenarioFlags.h"

namespace {

using BitsImage = std::vector<std::uint8_t>;

// Takes the image by value, so the caller's copy stays intact for the later cases; `at` must leave
// four bytes inside the image.
BitsImage BitsImageWithWord(BitsImage image, std::size_t at, std::int32_t value) {
  std::memcpy(image.data() + at, &value, 4);
  return image;
}

BitsImage BitsImageResized(BitsImage image, std::size_t size) {
  // Growing pads with zero bytes, shrinking drops the tail.
  image.resize(size);
  return image;
}

TEST(BitsetParts, AnImageOfItsOwnShapeIsStagedAndAnyOtherRefused) {
  ASSERT_TRUE(AllocEventBits());
  ASSERT_TRUE(AllocMetBits(2));
  // One bit set in each set keeps the later byte comparison from passing on all-zero data.
  SetEventBit(399);
  SetMetBit(120, 7);
  BitsImage events, met;
  ASSERT_TRUE(SavePart15.encode(events));
  ASSERT_TRUE(SavePart16.encode(met));
  EXPECT_EQ(events, BitsetImage(ScenarioEventBits));
  EXPECT_EQ(met, BitsetImage(MetCharaBits));
  // The vectors own the encoded bytes, so decoding below runs without the live sets.
  FreeScenarioBits();

  // An image starts with a bit count at 0 and a byte count at 4. The last case appends a byte and
  // raises the byte count from 50 to 51, so its size (8 + 51) agrees with its own header and only
  // the expected shape can refuse it.
  const struct {
    const char* what;
    bool met;  // the part: 16c, else 15c
    BitsImage image;
    bool staged;
  } cases[] = {
      {"event bits", false, events, true},
      {"met bits", true, met, true},
      {"the met image as event bits", false, met, false},
      {"the event image as met bits", true, events, false},
      {"cut short", false, BitsImageResized(events, events.size() - 1), false},
      {"a byte too long", false, BitsImageResized(events, events.size() + 1), false},
      {"only the counts", false, BitsImageResized(events, 8), false},
      {"shorter than the counts", true, BitsImageResized(met, 7), false},
      {"another bit count", false, BitsImageWithWord(events, 0, 401), false},
      {"a byte count that claims the extra byte", false, BitsImageWithWord(BitsImageResized(events, events.size() + 1), 4, 51), false},
  };
  for (const auto& c : cases) {
    // A fresh stage per case, so a pointer staged earlier cannot hide a refusal.
    auto stage = std::make_unique<LoadStage>();
    const SavePartCodec& part = c.met ? SavePart16 : SavePart15;
    EXPECT_EQ(part.decode(c.image.data(), c.image.size(), *stage), c.staged) << c.what;
    const std::uint8_t* staged = c.met ? stage->metBits : stage->eventBits;
    if (!c.staged) {
      EXPECT_EQ(staged, nullptr) << c.what;
      continue;
    }
    ASSERT_NE(staged, nullptr) << c.what;
    // The stage holds the bits without the eight count bytes: a 58-byte event image compares 50.
    EXPECT_EQ(BitsImage(staged, staged + (c.image.size() - 8)), BitsImage(c.image.begin() + 8, c.image.end())) << c.what;
  }
}

}  // namespace
