/*
 * Follows keys from scenario floors to a saved image: locks are built from locked doors, keys are
 * tied to locks, named, placed, taken and used, and the table is written and read back. The
 * scenario header and g_KeyTable are shared state, so Build fills the header with small dungeons
 * before locks are made from it. Some tests run PlaceKeys for the whole chain, while others call
 * the separate steps or set key fields by hand to pin down one rule.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "support/TempFolder.h"
#include "world/common/GameRandom.h"
#include "world/gen/keys/PlaceKeys.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/records/ScenarioHeader.h"

namespace {

// A floor with a locked door of the given lock kind value (-1: no door).
FloorRecord Floor(int lockValue, int exitNumber) {
  FloorRecord f;
  f.head.width = 4;
  f.head.height = 4;
  f.cells.assign(16, DungeonCell{});
  f.head.exitState = lockValue >= 0 ? 1 : 0;
  f.head.exitNumber = exitNumber;
  // The lock kind value travels in shaftEnd here, and BuildLocks turns it into a lock kind.
  f.head.shaftEnd = lockValue;
  f.head.passageStartX = f.head.passageStartY = 0xffff;
  return f;
}

class KeyTableTest : public ::testing::Test {
 protected:
  // dungeons[d] = lock values of its floors.
  void Build(const std::vector<std::vector<int>>& dungeons) {
    ScenarioHeader& h = g_ScenarioHeader;
    int exit = 0;
    for (const auto& floors : dungeons) {
      DungeonRecord d;
      d.level = static_cast<int>(h.dungeons.size());
      // Exit numbers run on across dungeons, and floors without a door take none: {{0, 1, -1},
      // {1}} gives exits 0, 1 and 2, which are the lock numbers the tests use.
      for (int v : floors) d.floors.push_back(Floor(v, v >= 0 ? exit++ : 0xffff));
      d.floorCount = static_cast<int>(floors.size());
      h.dungeons.push_back(std::move(d));
    }
    h.dungeonCount = static_cast<int>(h.dungeons.size());
    h.exitTotal = exit;
    ResetItems();
  }
  TempFolder folder_;
};

TEST_F(KeyTableTest, KeysAreSharedOnlyWithinADungeon) {
  Build({{0, 1, -1}, {1}});
  AllocLocks(g_ScenarioHeader.exitTotal);
  // Kind value 0 gives lock kind 1 (never shared), value 1 lock kind 2.
  ASSERT_EQ(BuildLocks(), 3);
  EXPECT_EQ(KeyOfLock(0), 0);
  EXPECT_EQ(KeyOfLock(1), 1);
  EXPECT_EQ(KeyOfLock(2), 2) << "the next kind-2 lock lies in another dungeon";
  EXPECT_EQ(KeyOfLock(7), NoKey);
}

TEST_F(KeyTableTest, FirstLockOfKindZeroTakesTheNextKindTwoLockOfItsDungeon) {
  // Value 5 gives lock kind 0, which shares with the next kind-2 lock.
  Build({{5, -1, 1, 1}, {1}});
  AllocLocks(g_ScenarioHeader.exitTotal);
  // Four locks need three keys: locks 0 and 1 share key 0, and locks 2 and 3 have one each.
  ASSERT_EQ(BuildLocks(), 3);
  AllocKeys(3);
  EXPECT_EQ(BeginLocksOfKey(0), 2);
  EXPECT_EQ(NextLockOfKey(), 0);
  EXPECT_EQ(NextLockOfKey(), 1);
  EXPECT_EQ(NextLockOfKey(), NoLock);
  for (int i = 0; i < 3; ++i) g_KeyTable.keys[static_cast<std::size_t>(i)].id = static_cast<std::uint16_t>(i);
  TakeKey(0);
  TakeKey(0);
  EXPECT_EQ(BeginHeldKeys(), 1) << "a held key is listed once";
  EXPECT_EQ(HeldKeyAt(1), NoKey);
  // One use opens both locks that share the key and drops it from the held list.
  UseKey(0);
  EXPECT_EQ(BeginHeldKeys(), 0);
  LockRecord lock{};
  ASSERT_TRUE(FindLock(0, &lock));
  EXPECT_EQ(lock.state, LockOpened);
  ASSERT_TRUE(FindLock(1, &lock));
  EXPECT_EQ(lock.state, LockOpened);
  ASSERT_TRUE(FindLock(2, &lock));
  EXPECT_EQ(lock.state, LockClosed);
  // Using a key not held leaves the held count as the list says.
  UseKey(2);
  EXPECT_EQ(BeginHeldKeys(), 0);
  KeyRecord key{};
  ASSERT_TRUE(FindKey(2, &key));
  EXPECT_EQ(key.state, KeyUsed);
}

TEST_F(KeyTableTest, HundredKeysUseEveryNameOnceAndMissingNamesAreEmpty) {
  std::string names(KeyNameFileBytes, '\0');
  // Zero filling ends each name, and the remainder keeps the number to three digits so that it
  // fits the 5 bytes given along with K and the terminator.
  for (int i = 0; i < KeyNameCount; ++i) std::snprintf(&names[static_cast<std::size_t>(i * KeyNameEntryBytes)], 5, "K%u", static_cast<unsigned>(100 + i) % 1000u);
  const std::string path = std::string(IsDeluxe ? "Data_p/" : "Data/") + KeyNameFile;
  folder_.Write(path, names);
  AllocKeys(100);
  SeedRandom(3);
  const int fallbacks = KeyFallbackCount();  // what the generator counted before this step
  InitKeys();
  std::set<int> used;
  for (const KeyRecord& k : g_KeyTable.keys) {
    used.insert(k.nameIndex);
    char expected[8];
    std::snprintf(expected, sizeof expected, "K%d", 100 + k.nameIndex);
    EXPECT_STREQ(k.name, expected);
    EXPECT_EQ(+k.nameSize, 21);
  }
  EXPECT_EQ(used.size(), 100u);
  EXPECT_EQ(KeyFallbackCount(), fallbacks);

  // A short file: the names past its end are empty.
  folder_.Write(path, names.substr(0, 30));
  // Only entries 0 and 1 begin inside the 30 bytes kept, so keys dealt index 2 or higher get an
  // empty name.
  AllocKeys(100);
  InitKeys();
  for (const KeyRecord& k : g_KeyTable.keys)
    EXPECT_EQ(std::string(k.name).empty(), k.nameIndex >= 2) << k.nameIndex;
}

TEST_F(KeyTableTest, KeysInDungeonNineRunFromItsLastFloorDown) {
  // Nine empty dungeons come first so that the one with four floors gets index 9.
  Build({{}, {}, {}, {}, {}, {}, {}, {}, {}, {-1, -1, -1, -1}});
  AllocKeys(3);
  const int floors[3] = {1, 3, 2};
  for (int i = 0; i < 3; ++i) {
    KeyRecord& k = g_KeyTable.keys[static_cast<std::size_t>(i)];
    k.id = static_cast<std::uint16_t>(i);
    k.placed = 1;
    k.dungeon = 9;
    k.floor = static_cast<std::uint16_t>(floors[i]);
    k.lockKind = 1;
  }
  // The keys lie on floors 1, 3 and 2, so going from the highest floor number down lists key 1,
  // then key 2, then key 0. The 0 and 0xff let these keys through whatever their lock kind and
  // state.
  ASSERT_EQ(KeysInDungeon(9, 0, 0xff), 3);
  EXPECT_EQ(KeyInDungeonAt(0), 1);
  EXPECT_EQ(KeyInDungeonAt(1), 2);
  EXPECT_EQ(KeyInDungeonAt(2), 0);
  EXPECT_EQ(KeyInDungeonAt(3), NoKey);
  g_KeyTable.keys[2].state = KeyCarried;
  ASSERT_EQ(KeysInDungeon(9, 0, KeyCarried), 1);
  EXPECT_EQ(KeyInDungeonAt(0), 2);
  // These keys have lock kind 1, so asking for kind 2 finds none.
  EXPECT_EQ(KeysInDungeon(9, 2, 0xff), 0);
}

TEST_F(KeyTableTest, KeyTargetsOutsideTheDungeonLieOnItsNearestFloor) {
  // Dungeon 0's lock on floor 0 would put its key on floor -1.
  Build({{0, -1}, {-1}, {-1}, {-1}, {-1}, {-1}});
  PlaceKeys();
  ASSERT_EQ(KeyCount(), 1);
  KeyRecord k{};
  ASSERT_TRUE(FindKey(0, &k));
  EXPECT_EQ(+k.placed, 1);
  EXPECT_EQ(k.dungeon, 0);
  EXPECT_EQ(k.floor, 0);
  EXPECT_EQ(k.mark, KeyMarkLoose);
  EXPECT_EQ(KeyFallbackCount(), 1);
  EXPECT_EQ(BeginFloorLooseItems(0, 0), 1);

  // A placement counts only its own fallbacks, whatever ran before it.
  ResetItems();
  PlaceKeys();
  EXPECT_EQ(KeyFallbackCount(), 1);
}

// Reads the first n bytes of an image as a load does: staged, then taken in.
bool LoadKeyImage(const std::vector<std::uint8_t>& image, std::size_t n) {
  PartImageContext context;
  // A refused image comes back as null, and the table changes only at Commit.
  const std::unique_ptr<StagedPartImage> staged = ReadKeyPartImage(image.data(), n, context);
  if (staged == nullptr) return false;
  staged->Commit();
  return true;
}

TEST_F(KeyTableTest, ImageRoundTripsAndRefusesHostileCounts) {
  Build({{0, 1, 0}, {0}});
  PlaceKeys();
  TakeKey(1);
  const std::vector<std::uint8_t> image = KeyTableImage();
  // Six bytes of head, 41 for each key, 17 for each lock and 2 for the one held key; four keys and
  // four locks make 240.
  ASSERT_EQ(image.size(), 6u + 41u * KeyCount() + 17u * g_KeyTable.lockCount + 2u);
  FreeKeyTable();
  ASSERT_TRUE(LoadKeyImage(image, image.size()));
  EXPECT_EQ(KeyTableImage(), image);
  for (std::size_t n = 0; n < image.size(); ++n) EXPECT_FALSE(LoadKeyImage(image, n)) << n;
  std::vector<std::uint8_t> bad = image;
  bad[0] = 0xff;
  bad[1] = 0xff;
  EXPECT_FALSE(LoadKeyImage(bad, bad.size()));
  bad = image;
  // The last two bytes are the held id, low byte first, so key 1 becomes 127.
  bad[image.size() - 2] = 0x7f;  // a held id that is no key
  EXPECT_FALSE(LoadKeyImage(bad, bad.size()));
  EXPECT_EQ(KeyTableImage(), image);
}

}  // namespace
