#pragma once
// The character epilogues of the ending: a page for every character who
// took part in the story.

#include <cstdint>

extern std::int8_t EpilogueSide;  // 0 or 1: the side the next movie comes from

// Adjusts the story characters' sub-states before the epilogues.
void SettleStoryStates();
// Runs the pages; ends by moving the ending on to the staff roll.
void EpilogueTask(std::uintptr_t argument);
