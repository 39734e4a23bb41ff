/*
 * Checks the byte images of dungeon, town, world and scenario records against fixed offsets, and
 * reads three of them back to see that values survive. Each image buffer starts filled with 0xee,
 * so a word that reads 0 was written as 0 and not merely skipped. Some offsets depend on the
 * edition and are worked out from IsDeluxe. The last test, for Deluxe alone, moves whole worlds
 * between g_World and g_WorldSlots.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "edition/Edition.h"
#include "shell/GameHeader.h"
#include "support/CurrentWorld.h"
#include "world/records/DungeonRecord.h"
#include "world/tables/GameTables.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/records/WorldRecord.h"

namespace {

// Copies the bytes because offsets such as 25 or 69 are not multiples of four, where reading
// through an int pointer would be undefined. There is no bounds check, so offset + 4 must stay
// within the image.
std::int32_t IntAt(const std::vector<std::uint8_t>& image, std::size_t offset) {
  std::int32_t v;
  std::memcpy(&v, image.data() + offset, 4);
  return v;
}

TEST(WorldRecords, DungeonImageHasTheEditionsLayoutAndRoundTrips) {
  DungeonRecord d;
  d.id = 3;
  d.x = 17;
  d.look = 33;
  // Copies no terminator; the string comparison at the end relies on the rest of name being zero.
  std::memcpy(d.name, "abc", 3);
  d.visited = 1;
  d.secondWorld = 1;
  d.floorCount = 6;
  d.floors.resize(6);
  d.objectCount = DungeonObjectCount;
  d.objects.resize(DungeonObjectCount);
  std::vector<std::uint8_t> image(DungeonRecordSize, 0xee);
  WriteDungeonRecordImage(d, image.data());
  EXPECT_EQ(IntAt(image, 0), 3);
  EXPECT_EQ(IntAt(image, 28), 17);
  EXPECT_EQ(IntAt(image, 40), 33);
  EXPECT_EQ(image[44], 'a');
  EXPECT_EQ(IntAt(image, 69), 1);
  // Deluxe stores secondWorld at 73, which pushes the floor count to 77 and the floor pointer's
  // place from 93 to 97.
  const std::size_t tail = IsDeluxe ? 77 : 73;
  if constexpr (IsDeluxe) {
    EXPECT_EQ(IntAt(image, 73), 1);
  }
  EXPECT_EQ(IntAt(image, tail), 6);
  EXPECT_EQ(IntAt(image, tail + 20), 0);  // the floor pointer's place
  EXPECT_EQ(IntAt(image, tail + 24), DungeonObjectCount);
  EXPECT_EQ(IntAt(image, tail + 32), 0);  // the object pointer's place
  DungeonRecord back;
  ReadDungeonRecordImage(back, image.data());
  // Outside Deluxe the image has no place for secondWorld, so the 1 set above comes back as 0.
  EXPECT_EQ(back.secondWorld, IsDeluxe ? 1 : 0);
  EXPECT_EQ(back.floorCount, 6);
  EXPECT_STREQ(back.name, "abc");
}

TEST(WorldRecords, TownImageHasTheEditionsLayoutAndRoundTrips) {
  TownRecord t;
  t.type = 2;
  t.facilityBits = 246;
  t.width = TownMapWidth;
  t.entranceY = 31;
  t.facilityState[0] = 7;
  t.facilityState[TownFacilityStateWords - 1] = 9;
  t.cells.resize(TownMapCells);
  std::vector<std::uint8_t> image(TownRecordSize, 0xee);
  WriteTownRecordImage(t, image.data());
  // The offsets checked from 65 on sit four bytes earlier outside Deluxe: the width is at 61 and
  // the entrance at 105.
  const std::size_t shift = IsDeluxe ? 0 : 4;
  EXPECT_EQ(IntAt(image, 8), 2);
  EXPECT_EQ(IntAt(image, 53), 246);
  EXPECT_EQ(IntAt(image, 65 - shift), TownMapWidth);
  EXPECT_EQ(IntAt(image, 109 - shift), 31);
  EXPECT_EQ(IntAt(image, 117 - shift), 0);  // the cell pointer's place
  EXPECT_EQ(IntAt(image, 121 - shift), 7);
  EXPECT_EQ(IntAt(image, TownRecordSize - 4), 9);
  TownRecord back;
  ReadTownRecordImage(back, image.data());
  EXPECT_EQ(back.facilityState[TownFacilityStateWords - 1], 9);
  EXPECT_EQ(back.entranceY, 31);
}

TEST(WorldRecords, WorldImageAndDeepCopy) {
  WorldRecord w;
  w.width = w.height = 40;
  w.cellCount = 1600;
  w.cells.assign(1600, WorldCell{30, 30, 0, 104});
  w.blockCount = 16;
  w.blocks.assign(16, RegionBlock{0, 2, 10, 3, 5});
  std::memcpy(w.regionNames[29], "zz", 2);
  std::vector<std::uint8_t> image(WorldRecordSize, 0xee);
  WriteWorldRecordImage(w, image.data());
  EXPECT_EQ(IntAt(image, 25), 40);
  EXPECT_EQ(IntAt(image, 53), 0);
  // Names are 21 bytes apart starting at 57, so index 29 begins at 666.
  EXPECT_EQ(image[57 + 29 * 21], 'z');
  EXPECT_EQ(IntAt(image, 695), 16);
  EXPECT_EQ(IntAt(image, 703), 0);
  WorldRecord copy;
  CopyWorld(w, copy);
  // Changes the copy and then looks at the source, so vectors shared between the two would show up
  // as 31 and 1.
  copy.cells[0].terrain = 31;
  copy.blocks[0].danger = 1;
  EXPECT_EQ(w.cells[0].terrain, 30);
  EXPECT_EQ(w.blocks[0].danger, 10);
}

TEST(WorldRecords, ScenarioHeaderImage) {
  ScenarioHeader s;
  std::memcpy(s.castleName, "castle", 6);
  s.castleWords[3] = 16;
  s.pairExists[2] = 1;
  s.dungeonCount = 14;
  s.exitTotal = 42;
  s.townCount = 10;
  std::vector<std::uint8_t> image(ScenarioHeaderSize, 0xee);
  WriteScenarioHeaderImage(s, image.data());
  EXPECT_EQ(IntAt(image, 33), 16);
  EXPECT_EQ(IntAt(image, 45), 1);
  EXPECT_EQ(IntAt(image, 57), 14);
  EXPECT_EQ(IntAt(image, 61), 42);
  EXPECT_EQ(IntAt(image, 69), 0);
  EXPECT_EQ(IntAt(image, 73), 10);
  EXPECT_EQ(IntAt(image, 81), 0);
  ScenarioHeader back;
  ReadScenarioHeaderImage(back, image.data());
  EXPECT_EQ(back.exitTotal, 42);
  EXPECT_STREQ(back.castleName, "castle");
}

#if defined(ORV_EDITION_DELUXE)
TEST(WorldRecords, SwitchingWorldsKeepsEachWorldAndRecordsTheDeparture) {
  SetCurrentWorld(0);
  ClearWorld(g_World);
  g_World.width = 80;
  g_World.cells.assign(6400, WorldCell{32, 32, 0, 0});
  g_WorldSlots[1] = WorldRecord{};
  g_WorldSlots[1].width = 40;
  g_WorldSlots[1].cells.assign(1600, WorldCell{30, 30, 0, 104});
  // -1 marks the date as untouched, so a switch to the current world that recorded one would be
  // noticed.
  g_OtherWorldBlock.departureDate[0] = -1;
  g_GameHeader.year = 700;
  g_GameHeader.month = 3;
  g_GameHeader.day = 9;
  SwitchWorld(0);  // already current: nothing, not even the date
  EXPECT_EQ(g_OtherWorldBlock.departureDate[0], -1);
  g_World.cells[5].terrain = 33;  // play changed the main world
  SwitchWorld(1);
  EXPECT_EQ(g_World.width, 40);
  EXPECT_EQ(g_OtherWorldBlock.departureDate[0], 700);
  EXPECT_EQ(g_OtherWorldBlock.departureDate[2], 9);
  // This edit goes into g_World alone; finding it in slot 1 after the next switch shows that
  // leaving a world stores its live state.
  g_World.cells[0].terrain = 31;
  SwitchWorld(0);
  EXPECT_EQ(g_World.width, 80);
  EXPECT_EQ(g_World.cells[5].terrain, 33);
  EXPECT_EQ(g_WorldSlots[1].cells[0].terrain, 31);
  // These are globals and no fixture resets them, so the test empties them itself.
  ClearWorld(g_World);
  for (WorldRecord& w : g_WorldSlots) ClearWorld(w);
}
#endif

}  // namespace
