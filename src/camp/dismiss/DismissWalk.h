#pragma once
// The tavern's figures after a companion was sent away: the one who left
// walks from its place in the party row to its guest cell (or out of the
// door when the guest list is full) while every member behind it steps one
// place forward. The caller waits on the running int.

#include <cstdint>

namespace camp {

struct DismissWalkBlock {
  std::int32_t* running;    // 1 while the figures walk, 0 at the end
  std::int32_t chara;       // the companion who left
  std::int32_t slot;        // its former party slot (1-4)
  std::int32_t partySize;   // the party's size before it left
  std::int32_t candidate;   // its entry in the tavern's guests, -1: it walks out of the door
};

// Hands the figures of the party row over at once (the one who left to its
// guest entry, the members behind it one slot forward) and starts the walk
// task. The block is copied. Always ends: when the task cannot start, every
// figure stands on its place at once and *running is 0.
void StartDismissWalk(const DismissWalkBlock& block);
void DismissWalkTask(std::uintptr_t);

}  // namespace camp
