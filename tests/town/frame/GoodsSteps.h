#pragma once
// The goods screens of a facility driven by keys: "1" (買う) from the
// facility's menu, the first row of the goods list chosen (selected, then
// confirmed) and the hero named to take it, which brings the which-slot
// question for a piece that needs a slot.

#include <gtest/gtest.h>

#include "support/ScreenDriver.h"
#include "town/frame/FacilityStart.h"

// `rowX`: where the goods list's rows stand (402, or 332 for a priced list).
inline void ChooseTheFirstGoodsForTheHero(ScreenDriver& d, int rowX) {
  d.Frames(5);
  d.Pick(1, 40, 122);  // buy
  d.Frames(5);
  d.Pick(1, rowX, 122);  // the first row: selected
  d.Pick(1, rowX, 122);  // and confirmed
  d.Frames(5);
  d.Pick(1, 450, 122);  // the hero
  d.Frames(5);
}

// "9" back from the goods list to the facility's menu, "9" out of the
// facility, which ends.
inline void LeaveTheGoodsAndTheFacility(ScreenDriver& d, const FacilityBlock& block) {
  d.Pick(9, 450, 410);
  d.Frames(5);
  d.Pick(9, 40, 282);
  for (int i = 0; i < 100 && block.running != 0; ++i) d.Frame();
  EXPECT_EQ(block.running, 0);
}
