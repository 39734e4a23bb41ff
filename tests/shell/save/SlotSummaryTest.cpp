#include "shell/save/SlotSummary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/common/Fnv1a.h"
#include "shell/save/SaveParts.h"
#include "shell/save/SlotHashBasis.h"

namespace {

// A summary file listing every part of the set and the prologue.
SlotSummaryFile ListingFile(int version) {
  SlotSummaryFile file;
  file.version = version;
  std::memcpy(file.summary.scenarioCode, "\x01\x02\x03\x04\x05", 5);
  file.summary.difficulty = 2;
  file.summary.heroLevel = 7;
  std::strcpy(file.summary.heroName, "Arn");
  std::memcpy(file.code, file.summary.scenarioCode, sizeof file.code);
  std::uint32_t length = 100;
  for (const SavePartCodec* part : SlotParts) file.parts.push_back({part->suffix, length++, Fnv1a(&length, 4)});
  file.parts.push_back({ProloguePartSuffix, 40, 99});
  return file;
}

// The list's version field set to `version`, its hash made to fit again.
std::vector<std::uint8_t> SayingVersion(std::vector<std::uint8_t> image, std::uint16_t version) {
  std::memcpy(image.data() + SlotSummaryFileSize + 4, &version, sizeof version);
  const std::uint64_t hash = Fnv1a(image.data() + SlotSummaryFileSize, image.size() - SlotSummaryFileSize - 8);
  std::memcpy(image.data() + image.size() - 8, &hash, sizeof hash);
  return image;
}

TEST(SlotSummaryFile, EveryVersionReadIsReadAsWrittenAndWrittenAgainByteForByte) {
  EXPECT_EQ(SlotSummaryVersionsRead[std::size(SlotSummaryVersionsRead) - 1], SlotSummaryFormatVersion);
  for (const int version : SlotSummaryVersionsRead) {
    SCOPED_TRACE(version);
    EXPECT_TRUE(ReadsSlotSummaryVersion(version));
    const SlotSummaryFile written = ListingFile(version);
    const std::vector<std::uint8_t> image = SlotSummaryImage(written);
    EXPECT_LE(image.size(), SlotSummaryFileLimit);
    EXPECT_EQ(SlotSummaryFileVersion(image.data(), image.size()), version);
    SlotSummaryFile read;
    ASSERT_EQ(ParseSlotSummaryFile(image.data(), image.size(), &read), 1);
    EXPECT_EQ(read.version, version);
    EXPECT_EQ(std::memcmp(&read.summary, &written.summary, sizeof read.summary), 0);
    EXPECT_EQ(read.Listed(), version >= 2);
    EXPECT_EQ(read.parts.size(), version >= 2 ? written.parts.size() : 0u);
    if (const SlotPartCheck* prologue = read.Find(ProloguePartSuffix); version >= 2) {
      ASSERT_NE(prologue, nullptr);
      EXPECT_EQ(prologue->length, 40u);
      EXPECT_EQ(prologue->hash, 99u);
    }
    EXPECT_EQ(SlotSummaryImage(read), image);
    // Versions 1-3 hashed from the earlier offset basis, and are checked
    // from it; version 4 takes FNV-1a's own.
    const std::uint64_t basis = version >= 4 ? Fnv1aBasis : EarlySlotHashBasis;
    std::uint64_t head;
    std::memcpy(&head, image.data() + sizeof(ScenarioSlot), sizeof head);
    EXPECT_EQ(head, Fnv1a(&written.summary, sizeof written.summary, basis));
    const std::vector<std::uint8_t> part = {1, 2, 3};
    EXPECT_EQ(read.HashOf(part), Fnv1a(part.data(), part.size(), basis));
    std::vector<std::uint8_t> otherBasis = image;
    const std::uint64_t other = Fnv1a(&written.summary, sizeof written.summary,
                                      basis == Fnv1aBasis ? EarlySlotHashBasis : Fnv1aBasis);
    std::memcpy(otherBasis.data() + sizeof(ScenarioSlot), &other, sizeof other);
    EXPECT_EQ(ParseSlotSummaryFile(otherBasis.data(), otherBasis.size(), nullptr), 0);
  }
  // A save lists its files from FNV-1a's own basis.
  const std::vector<std::uint8_t> bytes = {9, 8, 7};
  EXPECT_EQ(CheckOfPart("01c", bytes).hash, Fnv1a(bytes.data(), bytes.size(), 14695981039346656037ull));
  // The forms without a number: the summary alone, and the list after "PRTS".
  const std::vector<std::uint8_t> first = SlotSummaryImage(ListingFile(1).summary);
  EXPECT_EQ(first.size(), SlotSummaryFileSize);
  const std::vector<std::uint8_t> second = SlotSummaryImage(ListingFile(2));
  EXPECT_EQ(std::memcmp(second.data() + SlotSummaryFileSize, "PRTS", 4), 0);
  const std::vector<std::uint8_t> third = SlotSummaryImage(ListingFile(SlotSummaryFormatVersion));
  EXPECT_EQ(std::memcmp(third.data() + SlotSummaryFileSize, "SUMV", 4), 0);
  EXPECT_EQ(third.size(), second.size() + 2);
}

TEST(SlotSummaryFile, AVersionNotReadOrAFileCutShortIsRefusedWhole) {
  const std::vector<std::uint8_t> image = SlotSummaryImage(ListingFile(SlotSummaryFormatVersion));
  struct Case {
    std::uint16_t says;
    int version;  // what SlotSummaryFileVersion answers
  };
  // A later version is named for what it says; the forms before 3 never
  // wrote a number, so one that says 0, 1 or 2 says none.
  for (const Case c : {Case{5, 5}, Case{0xffff, 0xffff}, Case{0, 0}, Case{1, 0}, Case{2, 0}}) {
    SCOPED_TRACE(c.says);
    const std::vector<std::uint8_t> later = SayingVersion(image, c.says);
    EXPECT_EQ(SlotSummaryFileVersion(later.data(), later.size()), c.version);
    EXPECT_FALSE(ReadsSlotSummaryVersion(c.version));
    SlotSummaryFile read = ListingFile(2);
    EXPECT_EQ(ParseSlotSummaryFile(later.data(), later.size(), &read), 0);
    EXPECT_EQ(read.version, 2);  // untouched
    EXPECT_EQ(read.parts.size(), ListingFile(2).parts.size());
  }
  // Every cut of the file. A file of version 2 or 3 cut to version 1's 72
  // bytes reads as version 1, whose hash it shares; the current version's
  // summary hash is of another basis.
  for (const int version : {3, SlotSummaryFormatVersion}) {
    SCOPED_TRACE(version);
    const std::vector<std::uint8_t> whole = SlotSummaryImage(ListingFile(version));
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      EXPECT_EQ(ParseSlotSummaryFile(cut.data(), cut.size(), nullptr), size == SlotSummaryFileSize && version < 4)
          << size;
    }
  }
  // A count past the entries the file holds.
  std::vector<std::uint8_t> counted = image;
  counted[SlotSummaryFileSize + 4 + 2 + 5] += 1;
  counted = SayingVersion(counted, SlotSummaryFormatVersion);
  EXPECT_EQ(ParseSlotSummaryFile(counted.data(), counted.size(), nullptr), 0);
}

}  // namespace
