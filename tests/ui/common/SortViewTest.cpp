/*
 * Checks the one shared SortView: a caller prepares it from an id list, writes the keys into its
 * entries, then sorts it out to an array or picks one id. Preparing saves a view still in use, and
 * sorting or picking consumes the current view and brings back the saved one, or leaves the count
 * at -1. Each prepare therefore needs one consuming call, and the fixture resets the shared state
 * after each test.
 */
#include "ui/common/SortView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Keys {
  std::uint32_t k1, k2, k3;
};

// Prepares a view of ids 0..n-1 with the given keys.
void Fill(std::int16_t* list, int capacity, const std::vector<Keys>& keys) {
  // A failed ASSERT leaves just this helper; the calling test goes on.
  ASSERT_EQ(PrepareSortShorts(list, capacity), static_cast<int>(keys.size()));
  for (std::size_t i = 0; i < keys.size(); ++i)
    SortView.entries[i] = {list[i], {keys[i].k1, keys[i].k2, keys[i].k3, 0}};
}

class SortViewTest : public ::testing::Test {
 protected:
  // Drops views that a test left unconsumed, for example when an ASSERT ended it early.
  void TearDown() override { ResetSortView(); }
};

TEST_F(SortViewTest, SortsByOneToThreeKeysInEitherDirection) {
  struct Case {
    int direction, keyCount;
    std::vector<Keys> keys;
    std::vector<int> order;
  };
  // Direction 0 sorts descending and 1 ascending, with later keys breaking ties: of {5,1}, {5,3},
  // {2,9} descending, id 1 beats id 0 by its second key, and id 2 comes last despite its 9.
  const std::vector<Case> cases = {
      {0, 2, {{5, 1, 0}, {5, 3, 0}, {2, 9, 0}}, {1, 0, 2}},
      {1, 2, {{5, 1, 0}, {5, 3, 0}, {2, 9, 0}}, {2, 0, 1}},
      {0, 1, {{1, 0, 0}, {0xFFFFFFFF, 0, 0}, {7, 0, 0}}, {1, 2, 0}},  // unsigned keys
      {0, 3, {{4, 4, 1}, {4, 4, 8}, {4, 2, 9}, {6, 0, 0}}, {3, 1, 0, 2}},
      {7, 1, {{1, 0, 0}, {9, 0, 0}}, {0, 1}},  // no such direction: filled order
  };
  for (const Case& c : cases) {
    std::int16_t list[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    // The marker ends the list right after the ids that have keys, so the prepared count equals
    // the number of keys.
    list[c.keys.size()] = -1;
    Fill(list, 8, c.keys);
    std::int16_t out[8] = {};
    SortShortView(c.direction, c.keyCount, out);
    EXPECT_EQ(std::vector<int>(out, out + c.order.size()), c.order) << c.direction << "/" << c.keyCount;
    EXPECT_EQ(SortView.count, -1);
  }
}

TEST_F(SortViewTest, UnsignedOutputIsSignExtendedAndPickTakesFirstOfEquals) {
  std::int16_t list[3] = {-5, 4, -1};
  ASSERT_EQ(PrepareSortShorts(list, 3), 2);
  SortView.entries[0] = {-5, {1, 0, 0, 0}};
  SortView.entries[1] = {4, {2, 0, 0, 0}};
  std::uint32_t out[2] = {};
  SortUnsignedView(1, 1, out);
  EXPECT_EQ(out[0], 0xFFFFFFFBu);
  EXPECT_EQ(out[1], 4u);

  int ids[4] = {30, 10, 20, -1};
  ASSERT_EQ(PrepareSortInts(ids, 4), 3);
  SortView.entries[0] = {10, {3, 1, 0, 5}};
  SortView.entries[1] = {20, {3, 2, 0, 1}};
  SortView.entries[2] = {30, {3, 2, 0, 1}};
  // All four keys count. Ids 20 and 30 tie on {3,2,0,1} and the earlier entry wins; id 10 has
  // already lost on its second key, so its larger fourth key does not help.
  EXPECT_EQ(PickSortedValue(4), 20);
  EXPECT_EQ(SortView.count, -1);
}

TEST_F(SortViewTest, NestedSortRestoresTheOuterViewAndAnEleventhSaveIsRefused) {
  std::int16_t outer[3] = {1, 2, -1};
  Fill(outer, 3, {{10, 0, 0}, {20, 0, 0}});
  {
    std::int16_t inner[4] = {7, 8, 9, -1};
    Fill(inner, 4, {{3, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    std::int16_t out[3];
    SortShortView(1, 1, out);
    EXPECT_EQ(std::vector<int>(out, out + 3), (std::vector<int>{8, 9, 7}));
  }
  ASSERT_EQ(SortView.count, 2);
  EXPECT_EQ(SortView.entries[0].key[0], 10u);
  EXPECT_EQ(SortView.entries[1].id, 2);

  // Ten more sorts nest on top of the outer one: ten saves fit, the eleventh
  // is refused and the levels below stay intact.
  for (int depth = 0; depth < 11; ++depth) {
    std::int16_t l[2] = {static_cast<std::int16_t>(depth), -1};
    ASSERT_EQ(PrepareSortShorts(l, 2), 1);
    SortView.entries[0] = {l[0], {0, 0, 0, 0}};
  }
  // Depth 0 saves the outer view and depth 9 saves depth 8, which makes ten. Depth 10 then
  // overwrites the view of depth 9, so the picks run 10, 8, 7 and on down to 0.
  EXPECT_EQ(PickSortedValue(1), 10);
  EXPECT_EQ(PickSortedValue(1), 8);  // the view of depth 9 was never saved
  for (int depth = 7; depth >= 0; --depth) EXPECT_EQ(PickSortedValue(1), depth);
  EXPECT_EQ(SortView.count, 2);
  EXPECT_EQ(SortView.entries[0].key[0], 10u);
}

TEST_F(SortViewTest, CountIsCappedAtTheViewCapacity) {
  std::vector<std::int16_t> list(kSortViewCapacity + 10, 0);
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = static_cast<std::int16_t>(i);
  EXPECT_EQ(PrepareSortShorts(list.data(), static_cast<int>(list.size())), kSortViewCapacity);
  // Consumes the prepared view; the picked id does not matter here.
  PickSortedValue(0);
}

}  // namespace
