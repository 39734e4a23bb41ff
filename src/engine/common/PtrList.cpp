/*
 * Keeps a doubly linked list whose head, tail and count change together, so that it can be walked
 * from either end. Appending and moving by priority both relink nodes in place, and removal and
 * moving share one unlinking step that leaves the count alone.
 */
#include "engine/common/PtrList.h"

#include <new>

PtrList::~PtrList() { PtrListClear(*this); }

int PtrListAppend(PtrList& list, void* item, PtrListNode** place) {
  auto* node = new (std::nothrow) PtrListNode;
  if (node == nullptr) return 0;
  // Not renumbered on removal: after appending 0, 1, 2 and removing one, the next node gets 2
  // again.
  node->index = list.count;
  node->item = item;
  node->previous = list.tail;
  if (list.tail != nullptr) list.tail->next = node;
  else list.head = node;
  list.tail = node;
  ++list.count;
  if (place != nullptr) *place = node;
  return 1;
}

namespace {
void Unlink(PtrList& list, PtrListNode* node) {
  if (node->previous != nullptr) node->previous->next = node->next;
  else list.head = node->next;
  if (node->next != nullptr) node->next->previous = node->previous;
  else list.tail = node->previous;
  // The move to the tail sets only the previous link and relies on next being null here.
  node->previous = node->next = nullptr;
}
}  // namespace

int PtrListContains(const PtrList& list, const PtrListNode* node) {
  if (node == nullptr) return 0;
  for (const PtrListNode* n = list.head; n != nullptr; n = n->next)
    if (n == node) return 1;
  return 0;
}

void PtrListRemove(PtrList& list, PtrListNode* node) {
  // Compares addresses only, so a node already freed is not read.
  if (!PtrListContains(list, node)) return;
  Unlink(list, node);
  delete node;
  --list.count;
}

void PtrListClear(PtrList& list) {
  PtrListNode* n = list.tail;
  while (n != nullptr) {
    // Read before the delete, which ends the node's life.
    PtrListNode* previous = n->previous;
    delete n;
    n = previous;
  }
  list.head = list.tail = nullptr;
  list.count = 0;
}

void PtrListSetPriority(PtrList& list, std::uint32_t priority, PtrListNode* node) {
  if (node == nullptr) return;
  Unlink(list, node);
  // The search starts after unlinking, so the node never meets itself; with 10, 20, 30 left,
  // priority 20 stops at the 20.
  PtrListNode* before = list.head;
  while (before != nullptr && before->priority < priority) before = before->next;
  if (before == nullptr) {
    node->previous = list.tail;
    if (list.tail != nullptr) list.tail->next = node;
    else list.head = node;
    list.tail = node;
  } else {
    node->next = before;
    node->previous = before->previous;
    if (before->previous != nullptr) before->previous->next = node;
    else list.head = node;
    before->previous = node;
  }
  node->priority = priority;
}

int PtrListAt(const PtrList& list, int i, void** out) {
  if (i < 0 || i >= list.count) return 0;
  const PtrListNode* node = list.head;
  for (int k = 0; k < i && node != nullptr; ++k) node = node->next;
  if (node == nullptr) return 0;
  *out = node->item;
  return 1;
}
