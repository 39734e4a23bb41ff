/*
 * Tests the doubly linked PtrList through its append, priority, remove and clear functions. Small
 * integers stand in for item pointers, so the order of the list can be compared as plain numbers.
 * Checks read the list from head and from tail, since a broken link may show in only one
 * direction.
 */
#include "engine/common/PtrList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<long> Forward(const PtrList& list) {
  std::vector<long> out;
  for (PtrListNode* n = list.head; n != nullptr; n = n->next) out.push_back(reinterpret_cast<long>(n->item));
  return out;
}

std::vector<long> Backward(const PtrList& list) {
  std::vector<long> out;
  // Inserting at the front turns the walk from the tail into head-to-tail order, so the result can
  // be compared directly with Forward.
  for (PtrListNode* n = list.tail; n != nullptr; n = n->previous) out.insert(out.begin(), reinterpret_cast<long>(n->item));
  return out;
}

// The pointer only carries the number and must not be dereferenced.
void* Item(long v) { return reinterpret_cast<void*>(v); }

TEST(PtrList, PrioritiesOrderAscendingAndLastGivenStandsFirstAmongEquals) {
  PtrList list;
  PtrListNode* a = nullptr;
  PtrListNode* b = nullptr;
  PtrListNode* c = nullptr;
  PtrListNode* d = nullptr;
  PtrListAppend(list, Item(1), &a);
  PtrListAppend(list, Item(2), &b);
  PtrListAppend(list, Item(3), &c);
  PtrListAppend(list, Item(4), &d);
  EXPECT_EQ(d->index, 3);
  EXPECT_EQ(d->priority, 0xFFFFFFFFu);

  PtrListSetPriority(list, 10, c);
  PtrListSetPriority(list, 10, a);  // same priority, given last: first of the two
  PtrListSetPriority(list, 5, b);
  // After c the order is 3 1 2 4, after a it is 1 3 2 4, and b with priority 5 then goes ahead of
  // both tens.
  EXPECT_EQ(Forward(list), (std::vector<long>{2, 1, 3, 4}));  // d keeps the initial priority, last
  EXPECT_EQ(Backward(list), Forward(list));

  // Re-giving a node its own priority moves it before its equals.
  PtrListSetPriority(list, 10, c);
  EXPECT_EQ(Forward(list), (std::vector<long>{2, 3, 1, 4}));

  // Raising the last node above all keeps it last and the links sound.
  PtrListSetPriority(list, 0xFFFFFFF0u, d);
  EXPECT_EQ(Forward(list), (std::vector<long>{2, 3, 1, 4}));
  EXPECT_EQ(Backward(list), Forward(list));
  EXPECT_EQ(list.count, 4);
}

TEST(PtrList, SingleNodePriorityAndForeignNodeRemoval) {
  PtrList list;
  PtrList other;
  PtrListNode* only = nullptr;
  PtrListNode* foreign = nullptr;
  PtrListAppend(list, Item(7), &only);
  PtrListAppend(other, Item(8), &foreign);
  PtrListSetPriority(list, 42, only);
  EXPECT_EQ(list.head, only);
  EXPECT_EQ(list.tail, only);
  EXPECT_EQ(only->priority, 42u);

  PtrListRemove(list, foreign);  // not in this list: ignored
  PtrListRemove(list, nullptr);
  EXPECT_EQ(list.count, 1);
  EXPECT_EQ(PtrListContains(other, foreign), 1);
  EXPECT_EQ(PtrListContains(list, foreign), 0);
}

TEST(PtrList, ClearAndReuseRestartsIndexes) {
  PtrList list;
  PtrListClear(list);  // empty: harmless
  for (long i = 0; i < 5; ++i) PtrListAppend(list, Item(i));
  PtrListNode* middle = list.head->next->next;
  PtrListRemove(list, middle);
  // The third node, item 2, is gone, and its neighbours 1 and 3 must be linked to each other both
  // ways.
  EXPECT_EQ(Forward(list), (std::vector<long>{0, 1, 3, 4}));
  EXPECT_EQ(Backward(list), Forward(list));
  PtrListClear(list);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.head, nullptr);
  EXPECT_EQ(list.tail, nullptr);
  PtrListNode* n = nullptr;
  PtrListAppend(list, Item(9), &n);
  // Clearing restarts the numbering, so this node gets index 0 despite the five appended earlier.
  EXPECT_EQ(n->index, 0);
  EXPECT_EQ(list.count, 1);
}

}  // namespace
