#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/groups/EncounterGroups.h"
#include "world/groups/EncounterRules.h"
#include "edition/Edition.h"
#include "world/common/GameRandom.h"

namespace {

class EncounterGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearEncounterGroups(); }
  void TearDown() override { ClearEncounterGroups(); }

  static int AddTagged(int tag) {
    EncounterGroup* g = NewEncounterGroup();
    g->mapUnitKind = tag;
    return AppendEncounterGroup(g);
  }
  static int KindAt(int index) {
    EncounterGroup* g = nullptr;
    return GetEncounterGroup(index, &g) ? g->mapUnitKind : -1;
  }
  // The live list's image.
  static std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> image;
    WriteEncounterGroupImage(image);
    return image;
  }
  // The image read whole and made the live list in place of the one there.
  static ::testing::AssertionResult ReadBack(const std::vector<std::uint8_t>& image) {
    EncounterGroupImage read;
    ByteReader in(image.data(), image.size());
    if (!ReadEncounterGroupImage(in, read) || !in.AtEnd())
      return ::testing::AssertionFailure() << "the image was not read whole";
    ClearEncounterGroups();
    CommitEncounterGroupImage(read);
    return ::testing::AssertionSuccess();
  }
  static Combatant Tagged(std::int32_t serial) {
    Combatant c{};
    c.serial = serial;
    return c;
  }
};

TEST_F(EncounterGroupsTest, IndicesShiftOnRemovalAndTheCurrentIndexStays) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(AddTagged(100 + i), i);
  g_EncounterGroups.current = 2;
  EXPECT_EQ(RemoveEncounterGroup(0), 1);
  EXPECT_EQ(CountEncounterGroups(), 3);
  EXPECT_EQ(g_EncounterGroups.current, 2);
  EXPECT_EQ(KindAt(2), 103);  // what was group 3
  EXPECT_EQ(RemoveEncounterGroup(3), 0);
  EXPECT_EQ(RemoveEncounterGroup(-1), 0);
  EncounterGroup* untouched = reinterpret_cast<EncounterGroup*>(0x1);
  EXPECT_EQ(GetEncounterGroup(3, &untouched), 0);
  EXPECT_EQ(untouched, reinterpret_cast<EncounterGroup*>(0x1));
  ClearEncounterGroups();
  EXPECT_EQ(CountEncounterGroups(), 0);
  EXPECT_EQ(g_EncounterGroups.current, 0);
}

TEST_F(EncounterGroupsTest, MembersStopAtFiveAndRemovalZeroesTheLastSlot) {
  EncounterGroup* g = NewEncounterGroup();
  for (int i = 0; i < 5; ++i) {
    const Combatant c = Tagged(10 + i);
    EXPECT_EQ(AddGroupMember(g, &c), i);
  }
  const Combatant sixth = Tagged(99);
  EXPECT_EQ(AddGroupMember(g, &sixth), -1);
  EXPECT_EQ(+g->memberCount, 5);
  RemoveGroupMember(g, 1);
  EXPECT_EQ(g->memberCount, 4);
  EXPECT_EQ(g->members[1].serial, 12);
  EXPECT_EQ(g->members[3].serial, 14);
  const Combatant zero{};
  EXPECT_EQ(std::memcmp(&g->members[4], &zero, sizeof zero), 0);
  RemoveGroupMember(g, 4);  // past the count: ignored
  EXPECT_EQ(g->memberCount, 4);
  Combatant* out = nullptr;
  GetGroupMember(g, 4, &out);
  EXPECT_EQ(out, nullptr);
  GetGroupMember(g, 0, &out);
  EXPECT_EQ(out, &g->members[0]);
  // The read-only form answers the same and leaves out alone past the count.
  const EncounterGroup* held = g;
  const Combatant* seen = nullptr;
  GetGroupMember(held, 4, &seen);
  EXPECT_EQ(seen, nullptr);
  GetGroupMember(held, 3, &seen);
  EXPECT_EQ(seen, &g->members[3]);
  ClearGroupMembers(g);
  EXPECT_EQ(g->memberCount, 0);
  FreeEncounterGroup(g);
}

TEST_F(EncounterGroupsTest, ImageRoundTripsByteForByte) {
  for (int i = 0; i < 3; ++i) {
    const int index = AddTagged(16 + i);
    EncounterGroup* g = nullptr;
    ASSERT_EQ(GetEncounterGroup(index, &g), 1);
    g->x = 7 * i;
    g->leaderChara = NoLeaderChara;
    const Combatant c = Tagged(500 + i);
    AddGroupMember(g, &c);
  }
  g_EncounterGroups.current = 2;
  const std::vector<std::uint8_t> image = Image();
  ASSERT_EQ(image.size(), 8 + 3 * static_cast<std::size_t>(EncounterGroupSize));
  std::int32_t head[2];
  std::memcpy(head, image.data(), 8);
  EXPECT_EQ(head[0], 2);  // the current index, then the count
  EXPECT_EQ(head[1], 3);

  ASSERT_TRUE(ReadBack(image));
  EXPECT_EQ(CountEncounterGroups(), 3);
  EXPECT_EQ(Image(), image);
}

TEST_F(EncounterGroupsTest, BadImagesAreRefused) {
  AddTagged(16);
  const std::vector<std::uint8_t> good = Image();
  auto withInt = [&](std::size_t at, std::int32_t v) {
    std::vector<std::uint8_t> b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"short head", std::vector<std::uint8_t>(good.begin(), good.begin() + 6)},
      {"short group", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
      {"negative count", withInt(4, -1)},
      {"overlong count", withInt(4, 0x7fffffff)},
      {"count past the end", withInt(4, 2)},
      {"six members", withInt(8 + offsetof(EncounterGroup, memberCount), 6)},
      {"negative members", withInt(8 + offsetof(EncounterGroup, memberCount), -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EncounterGroupImage read;
    ByteReader in(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(ReadEncounterGroupImage(in, read));
  }
}

// The field removes the group it fought and leaves the current index as it
// was, so a save may hold one that names no group (or the group that moved
// into its place), or -1 when a group could not be made: the image is read
// as written and written again byte for byte, and the index names no group.
TEST_F(EncounterGroupsTest, ACurrentIndexThatNamesNoGroupIsReadAsWritten) {
  struct Case {
    const char* what;
    int groups;   // made
    int current;  // set before the removal
    int removed;  // the group removed, -1 none
    int names;    // the tag of the group the index then names, -1 none
  } cases[] = {
      {"the last of three fought and removed", 3, 2, 2, -1},
      {"the only group fought and removed", 1, 0, 0, -1},
      {"an earlier group removed: the index names the next one", 3, 1, 0, 18},
      {"no group could be made", 0, -1, -1, -1},
      {"far past the list", 2, 0x7fffffff, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearEncounterGroups();
    for (int i = 0; i < c.groups; ++i) AddTagged(16 + i);
    g_EncounterGroups.current = c.current;
    if (c.removed >= 0) {
      ASSERT_EQ(RemoveEncounterGroup(c.removed), 1);
    }
    const std::vector<std::uint8_t> image = Image();
    ASSERT_TRUE(ReadBack(image));
    EXPECT_EQ(g_EncounterGroups.current, c.current);
    EXPECT_EQ(CountEncounterGroups(), c.groups - (c.removed >= 0 ? 1 : 0));
    EXPECT_EQ(KindAt(g_EncounterGroups.current), c.names);
    EXPECT_EQ(Image(), image);
  }
}

TEST(EncounterLevelTest, TableRowsAndClamp) {
  struct Case {
    int leader, danger, difficulty, low, high;
  } cases[] = {
      {20, 2, 1, 17, 17}, {20, 2, 3, 19, 19},                       // L >= 2d + 6
      {9, 2, 1, 6, 8},    {9, 2, 2, 7, 9},    {9, 2, 3, 8, 10},     // 2d + 4 <= L < 2d + 6
      {5, 2, 1, 2, 6},    {5, 2, 2, 3, 7},    {5, 2, 3, 4, 8},      // 2d <= L < 2d + 4
      {3, 2, 1, 2, 4},    {3, 2, 3, 4, 6},                          // L < 2d
      {1, 0, 1, 1, 2},    {1, 5, 1, 1, 2},    {23, 0, 3, 22, 22},   // clamped to 1..23
      {23, 20, 3, 23, 23},
  };
  SeedRandom(1234);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.leader << "/" << c.danger << "/" << c.difficulty);
    int seenLow = 99, seenHigh = -1;
    for (int i = 0; i < 200; ++i) {
      const int level = EncounterLevelFor(c.leader, c.danger, c.difficulty);
      seenLow = std::min(seenLow, level);
      seenHigh = std::max(seenHigh, level);
    }
    EXPECT_EQ(seenLow, c.low);
    EXPECT_EQ(seenHigh, c.high);
  }
}

}  // namespace
