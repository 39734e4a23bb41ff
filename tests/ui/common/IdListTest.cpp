/*
 * Checks fixed-capacity id lists of ints, bytes and shorts, whose used part ends at a marker, -1
 * or the type's all-ones value. The capacity goes with every call, and the calls in a test build
 * on the list as the earlier ones left it, so their order matters. Guard values past the capacity
 * show whether a call wrote too far.
 */
#include "ui/common/IdList.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(IdList, FindStoresNewIdsAndStoresNothingWhenFull) {
  int list[4] = {7, -1, -1, 99};  // the fourth int lies past the capacity
  EXPECT_EQ(FindInIdList(list, 7, 3), 7);
  // A miss answers -1 but stores the id: 5 takes index 1 and 6 takes index 2. The list is then
  // full, so 8 is not stored.
  EXPECT_EQ(FindInIdList(list, 5, 3), -1);
  EXPECT_EQ(FindInIdList(list, 6, 3), -1);
  EXPECT_EQ(FindInIdList(list, 8, 3), 6);  // full: the last entry's value
  EXPECT_EQ(list[3], 99);                  // never past the capacity
  EXPECT_EQ(CountIdList(list, 3), 3);
  EXPECT_EQ(FindInIdList(list, -1, 3), -1);
  EXPECT_EQ(FindInIdList(list, 4, 0), -1);
}

TEST(IdList, AppendRemoveAndLookups) {
  int list[5] = {-1, -1, -1, -1, 1234};
  EXPECT_EQ(AppendToIdList(list, 10, 4), 0);
  EXPECT_EQ(AppendToIdList(list, 20, 4), 1);
  EXPECT_EQ(AppendToIdList(list, 30, 4), 2);
  EXPECT_EQ(AppendToIdList(list, 40, 4), 3);
  // Just the low byte is compared, so -1 and 255 would both pass.
  EXPECT_EQ(AppendToIdList(list, 50, 4) & 0xFF, 0xFF);
  EXPECT_EQ(list[4], 1234);
  EXPECT_EQ(IndexInIdList(list, 30, 4), 2);
  EXPECT_EQ(IdListHas(list, 40, 4), 1);
  EXPECT_EQ(RemoveFromIdList(list, 20, 4), 1);
  // Removal closes the gap: 30 and 40 move down, and the freed fourth place gets the marker.
  EXPECT_EQ(std::vector<int>(list, list + 5), (std::vector<int>{10, 30, 40, -1, 1234}));
  EXPECT_EQ(RemoveFromIdList(list, 77, 4), -1);
  EXPECT_EQ(IdListHas(list, 20, 4), 0);
  EXPECT_EQ(IndexInIdList(list, -1, 4), 3);  // the end marker
  EXPECT_EQ(CountIdList(list, 4), 3);

  std::uint8_t bytes[3] = {0xFF, 0xFF, 0xFF};
  EXPECT_EQ(AppendToByteList(bytes, 4, 2), 0);
  EXPECT_EQ(AppendToByteList(bytes, 5, 2), 1);
  EXPECT_EQ(AppendToByteList(bytes, 6, 2), 255);
  EXPECT_EQ(bytes[2], 0xFF);
  EXPECT_EQ(CountByteList(bytes, 2), 2);
  EXPECT_EQ(ByteListHas(bytes, 5, 2), 1);
  EXPECT_EQ(ByteListHas(bytes, 255, 2), 0);

  const std::int16_t shorts[4] = {3, 9, -1, 9};
  EXPECT_EQ(ShortListHas(shorts, 9, 4), 1);
  EXPECT_EQ(FindShortId(shorts, 9, 4), 1);
  EXPECT_EQ(IndexInShortList(shorts, 4, 4) & 0xFFFF, 0xFFFF);
}

TEST(IdList, SortsStopAtTheMarker) {
  std::int16_t s[5] = {5, -3, 2, -1, 0};
  EXPECT_EQ(SortShortList(s, 5), 3);
  EXPECT_EQ(std::vector<int>(s, s + 5), (std::vector<int>{-3, 2, 5, -1, 0}));
  int i[3] = {9, 1, 4};  // no marker inside the capacity
  EXPECT_EQ(SortIntList(i, 3), 3);
  EXPECT_EQ(std::vector<int>(i, i + 3), (std::vector<int>{1, 4, 9}));
  // Compared as unsigned, 0x80000000 sorts after 3; the 1 behind the marker is not counted.
  std::uint32_t u[4] = {0x80000000u, 3, 0xFFFFFFFFu, 1};
  EXPECT_EQ(SortUnsignedList(u, 4), 2);
  EXPECT_EQ(u[0], 3u);
  EXPECT_EQ(u[1], 0x80000000u);
}
