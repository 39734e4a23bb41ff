/*
 * Checks that records in memory and their fixed byte images agree, for characters, followers, the
 * party, bit sets, sites and the world. A round trip writes an image, reads it into fresh state
 * and writes it again, and both images must be equal. Pointers are stored as zeros, and reading
 * leaves them null or links them again. The character table, the party and the bit sets are global
 * and are released at the end of a test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "world/tables/CharaTable.h"
#include "world/records/DungeonRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"
#include "world/records/SiteRecordImages.h"

namespace {

// The layouts the save files rely on, checked in both editions: a record in
// memory keeps the larger edition's relation bytes, and the standard
// edition's image leaves three of them out.
constexpr std::size_t kLeftOut = MaxCharaCount - CharaCount;
static_assert(kLeftOut == (IsDeluxe ? 0 : 3));
static_assert(sizeof(UnitRecord) - kLeftOut == (IsDeluxe ? 339 : 336));
static_assert(sizeof(CharaRecord) - kLeftOut == (IsDeluxe ? 401 : 398));
// The fields checked here lie behind the relation bytes, so their place in the image is the memory
// offset less kLeftOut. For status that is 137 in the deluxe edition and 137 - 3 = 134 in the
// standard one.
static_assert(offsetof(UnitRecord, status) - kLeftOut == (IsDeluxe ? 137 : 134));
static_assert(offsetof(UnitRecord, experience) - kLeftOut == (IsDeluxe ? 139 : 136));
static_assert(offsetof(UnitRecord, base) - kLeftOut == (IsDeluxe ? 147 : 144));
static_assert(offsetof(CharaRecord, unit.morale) - kLeftOut == (IsDeluxe ? 233 : 230));
static_assert(offsetof(CharaRecord, unit.rememberedWeapon) - kLeftOut == (IsDeluxe ? 306 : 303));
// The head takes 8 bytes; the records take 35 * 401 = 14035 or 32 * 398 = 12736.
static_assert(CharaTableImageSize == 8 + (IsDeluxe ? 14035 : 12736));

TEST(RecordImages, CharacterTableRoundTrips) {
  ASSERT_TRUE(AllocCharaTable());
  // The last record and its last relation lie at the edge of what is stored, where a wrong record
  // size or a relation cut too early would show.
  CharaRecord* c = GetCharaRecord(CharaCount - 1);
  c->state = CharaPresent;
  c->tactics = {2, 3, 4, 5};
  c->unit.serial = 77;
  c->unit.relation[CharaCount - 1] = 123;
  c->unit.working[ValHp] = 456;
  g_CharaTable.nextSerial = 77;
  std::vector<std::uint8_t> image(CharaTableImageSize);
  WriteCharaTableImage(image.data());
  // The unit starts 62 bytes into the record (401 - 339), and its HP lies 200 bytes into the unit
  // in memory. The value 456 is stored low byte first, as 200 and 1.
  const std::size_t hpAt = 8 + static_cast<std::size_t>(CharaCount - 1) * CharaRecordSize + 62 + 200 - kLeftOut;
  EXPECT_EQ(image[hpAt] | (image[hpAt + 1] << 8), 456);

  // Freed first, so that the read has to build the table from the image alone.
  FreeCharaTable();
  ASSERT_TRUE(ReadCharaTableImage(image.data()));
  std::vector<std::uint8_t> again(CharaTableImageSize);
  WriteCharaTableImage(again.data());
  EXPECT_EQ(image, again);

  // A table of another edition's size is refused.
  image[4] ^= 1;
  EXPECT_FALSE(ReadCharaTableImage(image.data()));
  FreeCharaTable();
}

TEST(RecordImages, FollowerEntryHasAPlaceholderForItsUnit) {
  UnitRecord unit{};
  FollowerEntry e;
  e.id = 9;
  e.kind = 1;
  e.value1 = 250;
  e.value2 = 3;
  e.value3 = -2;
  e.unit = &unit;
  std::uint8_t image[FollowerEntryImageSize];
  // The fill exposes any byte the writer skips, such as those of the pointer's place.
  std::memset(image, 0xee, sizeof image);
  WriteFollowerEntryImage(e, image);
  // Fields follow each other without padding: 4 bytes of id, 1 of kind, 4 for each of the three
  // values and 4 for the unit, 21 in all.
  const std::uint8_t expected[FollowerEntryImageSize] = {9, 0, 0, 0, 1, 250, 0, 0, 0, 3, 0,
                                                         0, 0, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(image, expected, sizeof image), 0);
  FollowerEntry back;
  ReadFollowerEntryImage(back, image);
  EXPECT_EQ(+back.id, 9);
  EXPECT_EQ(+back.kind, 1);
  EXPECT_EQ(+back.value1, 250);
  EXPECT_EQ(+back.value2, 3);
  EXPECT_EQ(+back.value3, -2);
  EXPECT_EQ(+back.unit, nullptr);
}

TEST(RecordImages, PartyPartRoundTrips) {
  ASSERT_TRUE(AllocCharaTable());
  InitPartyState();
  PartyAdd(0, 0);
  PartyAdd(1, 5);
  g_PartyRecord.gold = 1234;
  g_PartyRecord.encounterWard = 50;
  AddFollower(5);
  UnitRecord eventUnit{};
  AddFollowerRecord(12, 3, 1, &eventUnit);
  g_Followers.allies[5].serial = 99;
  const std::vector<std::uint8_t> image = PartyImage();
  // The party record takes 53 bytes, followed by an 8-byte head, two followers of 21 bytes and six
  // ally units, of which allies[5] is the last.
  ASSERT_EQ(image.size(), 53u + 8 + 2 * 21 + 6 * static_cast<std::size_t>(UnitRecordSize));

  InitPartyState();
  ASSERT_TRUE(ReadPartyImage(image.data(), image.size()));
  EXPECT_EQ(PartyImage(), image);
  EXPECT_EQ(PartyMember(1), 5);
  UnitRecord* unit = nullptr;
  ASSERT_TRUE(FindCompanionEntry(0, &unit));
  // The image has only zeros for the pointer, so reading must link the follower to the unit in the
  // character table again.
  EXPECT_EQ(unit, GetCharaUnit(5));

  // A follower count that runs past the image is refused.
  std::vector<std::uint8_t> bad = image;
  // The follower count is the second word of the head; 200 entries of 21 bytes would need 4200
  // bytes.
  bad[53 + 4] = 200;
  EXPECT_FALSE(ReadPartyImage(bad.data(), bad.size()));
  EXPECT_FALSE(ReadPartyImage(image.data(), image.size() - 1));
  ReleasePartyState();
  FreeCharaTable();
}

TEST(RecordImages, BitsetsKeepTheirBitsAndWriteTheirImages) {
  ASSERT_TRUE(AllocEventBits());
  ASSERT_TRUE(AllocMetBits(2));
  // The event set has bits 0 to 399, which makes 50 bytes behind the 8-byte head.
  SetEventBit(399);
  SetMetBit(120, 7);
  EXPECT_TRUE(TestMetBit(120, 0));
  EXPECT_FALSE(TestMetBit(7, 7));
  SetEventBit(400);  // past the set: ignored
  EXPECT_FALSE(TestEventBit(400));
  const std::vector<std::uint8_t> events = BitsetImage(ScenarioEventBits);
  const std::vector<std::uint8_t> met = BitsetImage(MetCharaBits);
  EXPECT_EQ(+events.size(), 8u + 50);
  EXPECT_EQ(+met.size(), 8u + 51);
  FreeScenarioBits();

  // At difficulty 1 every character counts as met from the start.
  ASSERT_TRUE(AllocMetBits(1));
  EXPECT_TRUE(TestMetBit(3, 399));
  EXPECT_TRUE(TestMetBit(202, 0));
  FreeScenarioBits();
}

// Reading an image and writing it again gives the same bytes: every stored
// field is read and written, apart from the pointer places, which are 0.
template <class Record, class Image>
void ExpectImageRoundTrip(void (*write)(const Record&, std::uint8_t*), void (*read)(Record&, const std::uint8_t*),
                          const std::vector<std::size_t>& pointerPlaces) {
  std::vector<std::uint8_t> image(sizeof(Image));
  // Neighbouring bytes differ by 7 (1, 8, 15 and so on) and a value returns only after 256 bytes,
  // so a field that one side skips changes the result.
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  for (std::size_t at : pointerPlaces) std::memset(&image[at], 0, 4);
  Record record;
  read(record, image.data());
  std::vector<std::uint8_t> again(image.size());
  write(record, again.data());
  EXPECT_EQ(again, image);
}

TEST(RecordImages, SiteAndWorldImagesRoundTrip) {
  // The pointer places are offsets in the image types, where a pointer takes 4 bytes whatever its
  // size in memory.
  ExpectImageRoundTrip<DungeonRecord, DungeonRecordImage>(
      WriteDungeonRecordImage, ReadDungeonRecordImage,
      {offsetof(DungeonRecordImage, tail.floorsPlaceholder), offsetof(DungeonRecordImage, tail.objectsPlaceholder)});
  ExpectImageRoundTrip<TownRecord, TownRecordImage>(WriteTownRecordImage, ReadTownRecordImage,
                                                    {offsetof(TownRecordImage, tail.cellsPlaceholder)});
  ExpectImageRoundTrip<WorldRecord, WorldRecordImage>(
      WriteWorldRecordImage, ReadWorldRecordImage,
      {offsetof(WorldRecordImage, cellsPlaceholder), offsetof(WorldRecordImage, blocksPlaceholder)});
}

}  // namespace
