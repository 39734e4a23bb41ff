#pragma once
// The one container for lists of heap records: a doubly linked list of small
// nodes that point at the records. The list owns its nodes, never the items.

#include <cstdint>

struct PtrListNode {
  int index = 0;                        // the list's count when appended
  std::uint32_t priority = 0xFFFFFFFFu; // lists sorted by drawing priority
  PtrListNode* previous = nullptr;
  PtrListNode* next = nullptr;
  void* item = nullptr;
};

struct PtrList {
  PtrListNode* head = nullptr;
  PtrListNode* tail = nullptr;
  int count = 0;

  PtrList() = default;
  PtrList(const PtrList&) = delete;
  PtrList& operator=(const PtrList&) = delete;
  ~PtrList();
};

// Appends a node for `item` at the tail; stores the node in *place when given.
// Returns 1, or 0 when the node cannot be allocated.
int PtrListAppend(PtrList& list, void* item, PtrListNode** place = nullptr);
// Unlinks and frees `node` when it is in the list; other nodes are ignored.
void PtrListRemove(PtrList& list, PtrListNode* node);
// Frees every node (tail to head); the items are left alone.
void PtrListClear(PtrList& list);
int PtrListContains(const PtrList& list, const PtrListNode* node);
// The item of node i (counted from the head) into *out; 0 when there is no
// node i (*out untouched).
int PtrListAt(const PtrList& list, int i, void** out);
// Moves `node` before the first other node whose priority is >= `priority`
// (or to the tail), then sets its priority. Among equal priorities the node
// given its priority last stands first.
void PtrListSetPriority(PtrList& list, std::uint32_t priority, PtrListNode* node);
