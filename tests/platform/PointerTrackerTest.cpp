// The game's cursor in full screen: a mouse's motion gets the game's speed,
// every pointer that places itself (tablet, touch screen, remote desktop,
// scripted pointer) puts the cursor where it is.
#include "platform/PointerTracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::PointerPoint;
using plat::PointerSpeed;
using plat::PointerTracker;

// The game's default speed: motions over 7 counts doubled.
PointerSpeed GameSpeed() {
  PointerSpeed s;
  s.desktop = false;
  s.threshold1 = 7;
  s.acceleration = 1;
  return s;
}

TEST(PointerTracker, RelativeReportsOnlyWhereTheSpeedChangesTheMotion) {
  PointerTracker t(1024, 768);
  EXPECT_FALSE(t.WantsRelative(true, true));  // the desktop's own speed
  PointerSpeed still = GameSpeed();
  still.acceleration = 0;  // the slowest setting: motion as it comes
  t.SetSpeed(still);
  EXPECT_FALSE(t.WantsRelative(true, true));
  t.SetSpeed(GameSpeed());
  EXPECT_TRUE(t.WantsRelative(true, true));
  EXPECT_FALSE(t.WantsRelative(false, true));  // a window lets the pointer leave it
  EXPECT_FALSE(t.WantsRelative(true, false));  // another program has the focus
}

struct Batch {
  std::vector<PointerPoint> motions;
  PointerPoint screen;   // the system pointer after the batch, on a 1920 x 1080 screen
  PointerPoint picture;  // the same place in the picture
  bool touch = false;
  std::vector<PointerPoint> cursor;  // after each motion
};

TEST(PointerTracker, FollowsMiceByTheirMotionAndEveryOtherPointerByItsPlace) {
  struct Case {
    const char* name;
    PointerPoint start;  // the system pointer on the screen; the cursor starts at (300, 300)
    std::vector<Batch> batches;
  };
  const PointerPoint p{480, 498};  // where a placed pointer stands in the picture
  const std::vector<Case> cases = {
      {"a mouse gets the game's speed", {500, 500}, {{{{3, 0}, {10, 0}}, {513, 500}, p, false, {{303, 300}, {323, 300}}}}},
      {"a mouse under the desktop's own acceleration", {500, 500},
       {{{{10, 5}}, {525, 512}, p, false, {{320, 305}}}}},
      {"a mouse's report a batch after the pointer moved", {500, 500},
       {{{{6, 0}}, {510, 500}, p, false, {{306, 300}}}, {{{20, 0}}, {510, 500}, p, false, {{346, 300}}}}},
      {"a mouse pushing against the screen's edge", {1919, 500},
       {{{{30, 0}, {0, 3}}, {1919, 503}, p, false, {{360, 300}, {360, 303}}}}},
      {"a scripted pointer reports its place as motion", {500, 500},
       {{{{900, 700}}, {900, 700}, p, false, {p}},
        {{{1000, 800}}, {1000, 800}, {533, 569}, false, {{533, 569}}},
        {{{100, 100}}, {100, 100}, {53, 71}, false, {{53, 71}}}}},
      {"a placed pointer then a mouse", {500, 500},
       {{{{900, 700}}, {900, 700}, p, false, {p}}, {{{3, 0}}, {903, 700}, p, false, {{483, 498}}}}},
      {"a tablet reports counts of its own resolution", {500, 500},
       {{{{1200, -800}}, {512, 492}, p, false, {p}}}},
      {"a touch screen", {500, 500}, {{{{4, 4}}, {504, 504}, p, true, {p}}}},
      {"a pointer placed without any report", {500, 500}, {{{}, {503, 500}, p, false, {p}}}},
      {"nothing reported, nothing moved", {500, 500}, {{{}, {500, 500}, p, false, {}}}},
      {"a mouse after a placed pointer", {500, 500},
       {{{}, {800, 600}, p, false, {p}}, {{{2, -1}}, {802, 599}, p, false, {{482, 497}}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointerTracker t(1024, 768);
    t.SetSpeed(GameSpeed());
    t.Restart(c.start, 1920, 1080, {300, 300});
    for (std::size_t i = 0; i < c.batches.size(); ++i) {
      SCOPED_TRACE("batch " + std::to_string(i));
      const Batch& b = c.batches[i];
      const std::vector<PointerPoint> got = t.Follow(b.motions, b.screen, b.picture, b.touch);
      ASSERT_EQ(got.size(), b.cursor.size());
      for (std::size_t m = 0; m < got.size(); ++m) {
        EXPECT_EQ(got[m].x, b.cursor[m].x) << "motion " << m;
        EXPECT_EQ(got[m].y, b.cursor[m].y) << "motion " << m;
      }
    }
  }
}

TEST(PointerTracker, TheCursorStaysInThePicture) {
  PointerTracker t(1024, 768);
  t.SetSpeed(GameSpeed());
  t.Restart({10, 10}, 1920, 1080, {1000, 5});
  const std::vector<PointerPoint> got = t.Follow({{20, -20}}, {30, 0}, {16, 0}, false);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (PointerPoint{1023, 0}));
  t.Place({-4, 900});
  EXPECT_EQ(t.Cursor(), (PointerPoint{0, 767}));
}

}  // namespace
