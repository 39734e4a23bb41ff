#pragma once
// The text store (byte strings kept for other parts of the game) and the
// text wrapper.
//
// Heap texts handed between parts of the game are zero-terminated byte
// strings allocated with new[] and freed with delete[].

#include "engine/common/PtrList.h"

struct StoredText {
  int id = 0;
  int countPlusOne = 0;
  char* bytes = nullptr;  // private zero-terminated copy
  int value1 = 0;
  int value2 = 0;
};

PtrList& TextStore();
// Keeps a copy of `count` bytes under `id` with two values of the caller.
// Returns its list node, or null when it cannot be kept.
PtrListNode* AddStoredText(int id, const char* bytes, int count, int value1, int value2);
// Frees the entry when it is in the store.
void RemoveStoredText(PtrListNode* node);
void ClearTextStore();

// Replaces the heap string in *place by one in which CR LF follows every
// `width` bytes of a line (a line begins after each CR LF), except where a
// CR LF already follows; frees the old string. The line breaks of
// LineBreaks.h apply: a line that would cut a two-byte character ends
// before it, and a closing mark stays with the line before it.
void WrapText(char** place, int width);
