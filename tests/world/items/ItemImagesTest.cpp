/*
 * Writes the item registry and five kinds of container lists to byte images, reads them back, and
 * checks that damaged images are refused. The fixture registers twelve items and spreads some of
 * their serials over the lists, so each test starts from the same contents. Lists refer to items
 * by serial, so the registry has to be filled before a list image can be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "world/items/ItemContainers.h"
#include "world/items/ItemImages.h"
#include "world/items/ItemRegistry.h"
#include "world/records/ScenarioHeader.h"

namespace {

using ImageBytes = std::vector<std::uint8_t>;

struct ImageKind {
  const char* name;
  std::function<ImageBytes()> write;
  std::function<int(const std::uint8_t*, std::size_t)> read;
};

// Pairs each writer with its reader so the tests below can run the same checks on these five
// images; the name only labels failures.
const ImageKind kImages[] = {
    {"treasure", TreasureListsImage, ReadTreasureListsImage},
    {"loose", LooseListsImage, ReadLooseListsImage},
    {"stock", TownStockImage, ReadTownStockImage},
    {"party", PartyItemsImage, ReadPartyItemsImage},
    {"storage", StoredItemsImage, ReadStoredItemsImage},
};

class ItemImagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScenarioHeader& h = g_ScenarioHeader;
    h.townCount = 2;
    h.towns.resize(2);
    h.dungeonCount = 2;
    h.dungeons.resize(2);
    h.dungeons[0].floorCount = 3;
    h.dungeons[0].floors.resize(3);
    h.dungeons[1].floorCount = 1;
    h.dungeons[1].floors.resize(1);
    BuildItemContainers();
    // Serial i gets kind 1 + i % 6, table number 100 + i and i % 3 uses: serial 7 has kind 2,
    // number 107 and 1 use.
    for (int i = 0; i < 12; ++i) CreateItemInstance(1 + i % 6, 100 + i, 32, i % 3);
    AddTownItem(1, 0);
    SetTownItemSpot(1, 3, 4);
    AddFloorItem(0, 2, 1);
    AddFloorItem(0, 2, 2);
    SetFloorItemSpot(0, 2, 7, 8);
    AddLevelBandItem(9, 3);
    AddFloorLooseItem(1, 0, 4);
    AddTownStock(0, 5);
    AddTownStock2(1, 6);
    AddPartyItem(7);
    AddPartyItem(8);
    AddStoredItem(11);
  }
  void TearDown() override {
    FreeItems();
    ClearScenarioHeader();
  }
};

TEST_F(ItemImagesTest, RegistryImageHasTheStoredLayout) {
  const ImageBytes image = ItemRegistryImage();
  // A four-byte count and thirteen bytes for each of the twelve records: 160 bytes.
  ASSERT_EQ(image.size(), 4u + 13u * 12u);
  EXPECT_EQ(image[0], 12);
  // Record 5: serial 5, kind 6, table number 105, state 32, has uses 1, uses 2.
  const std::uint8_t* r = image.data() + 4 + 13 * 5;
  EXPECT_EQ(r[0], 5);
  EXPECT_EQ(r[4], 6);
  EXPECT_EQ(r[5] | r[6] << 8, 105);
  EXPECT_EQ(r[7], 32);
  EXPECT_EQ(r[8], 1);
  EXPECT_EQ(r[12], 2);
  ClearItemRegistry();
  ASSERT_TRUE(ReadItemRegistryImage(image.data(), image.size()));
  EXPECT_EQ(ItemRegistryImage(), image);
  // Numbering resumes after the twelve records read, so serials 0 to 11 are not handed out again.
  EXPECT_EQ(CreateItemInstance(6, 1, 48, 0), 12);
}

TEST_F(ItemImagesTest, EveryContainerImageRoundTrips) {
  for (const ImageKind& k : kImages) {
    const ImageBytes image = k.write();
    ASSERT_TRUE(k.read(image.data(), image.size())) << k.name;
    EXPECT_EQ(k.write(), image) << k.name;
  }
  ASSERT_EQ(BeginFloorItems(0, 2), 2);
  EXPECT_EQ(FloorItemAt(1), 2);
  EXPECT_EQ(FloorItemList(0, 2)->row, 8);
  EXPECT_EQ(BeginPartyItems(), 2);
}

TEST_F(ItemImagesTest, ShortCorruptOrHostileImagesAreRefusedAndChangeNothing) {
  for (const ImageKind& k : kImages) {
    const ImageBytes good = k.write();
    // Every cut short of the whole image is refused.
    for (std::size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(k.read(good.data(), n)) << k.name << " cut " << n;
    // A huge first count is refused before anything is allocated for it.
    ImageBytes hostile = good;
    // Low byte first, these four bytes make 0x7fffffff, the largest signed 32-bit count.
    hostile[0] = hostile[1] = hostile[2] = 0xff;
    hostile[3] = 0x7f;
    EXPECT_FALSE(k.read(hostile.data(), hostile.size())) << k.name;
    hostile[3] = 0xff;  // negative
    EXPECT_FALSE(k.read(hostile.data(), hostile.size())) << k.name;
    EXPECT_EQ(k.write(), good) << k.name;
  }
  // A serial the registry does not hold.
  ImageBytes party = PartyItemsImage();
  // Byte 4 follows the count and starts the first serial, 7; the registry ends at 11.
  party[4] = 99;
  EXPECT_FALSE(ReadPartyItemsImage(party.data(), party.size()));
  // A registry whose record k does not carry serial k.
  ImageBytes reg = ItemRegistryImage();
  // Record 3 starts at byte 43, and its serial becomes 4.
  reg[4 + 13 * 3] = 4;
  EXPECT_FALSE(ReadItemRegistryImage(reg.data(), reg.size()));
  EXPECT_EQ(ItemRegistryCount(), 12);
  EXPECT_FALSE(ReadItemRegistryImage(nullptr, 0));
}

}  // namespace
