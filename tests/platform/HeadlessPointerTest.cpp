#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/HeadlessScript.h"
#include "platform/Input.h"
#include "platform/Platform.h"

namespace {

// Scripted button events without a position happen where the pointer is when
// they arrive; scripted positions stay inside the picture; the down state of
// buttons and keys follows the messages taken.
TEST(HeadlessPointer, ButtonsWithoutAPositionHappenWhereThePointerIs) {
  setenv("ORV_BACKEND", "headless", 1);
  ASSERT_TRUE(plat::OpenWindow("test", plat::ScreenWidth, plat::ScreenHeight));
  std::string error;
  ASSERT_TRUE(plat::LoadInputScript("0 move 100 200\n"
                                    "0 mouse down left\n"
                                    "0 mouse up left 7 8\n"
                                    "0 mouse down right\n"
                                    "0 move 5000 9000\n"
                                    "0 key down 13\n",
                                    error))
      << error;
  struct Seen {
    plat::EventKind kind;
    int vk, x, y;
  };
  std::vector<Seen> seen;
  plat::Event e;
  while (plat::TakeEvent(e)) seen.push_back({e.kind, e.vk, e.x, e.y});
  const std::vector<Seen> expected = {
      {plat::EventKind::MouseMove, 0, 100, 200}, {plat::EventKind::MouseDown, 1, 100, 200},
      {plat::EventKind::MouseMove, 0, 7, 8},     {plat::EventKind::MouseUp, 1, 7, 8},
      {plat::EventKind::MouseDown, 2, 7, 8},     {plat::EventKind::MouseMove, 0, 1023, 767},
      {plat::EventKind::KeyDown, 13, 0, 0},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].kind, expected[i].kind);
    EXPECT_EQ(seen[i].vk, expected[i].vk);
    if (seen[i].kind == plat::EventKind::KeyDown) continue;
    EXPECT_EQ(seen[i].x, expected[i].x);
    EXPECT_EQ(seen[i].y, expected[i].y);
  }
  // The left button went down and up again: the first query still reports
  // the press, the next one the button as it is.
  EXPECT_TRUE(plat::AsyncKeyDown(1));
  EXPECT_FALSE(plat::AsyncKeyDown(1));
  EXPECT_TRUE(plat::AsyncKeyDown(2));
  EXPECT_TRUE(plat::AsyncKeyDown(2));
  EXPECT_TRUE(plat::AsyncKeyDown(13));
  int x = 0, y = 0;
  plat::MousePosition(x, y);
  EXPECT_EQ(x, 1023);
  EXPECT_EQ(y, 767);

  // Leave nothing down and no window for the other tests.
  plat::Event release;
  release.kind = plat::EventKind::MouseUp;
  release.vk = 2;
  plat::PostEvent(release);
  release.kind = plat::EventKind::KeyUp;
  release.vk = 13;
  plat::PostEvent(release);
  while (plat::TakeEvent(e)) {
  }
  plat::AsyncKeyDown(2);
  plat::AsyncKeyDown(13);
  plat::CloseWindow();
  unsetenv("ORV_BACKEND");
}

}  // namespace

namespace {

// The headless window is a full-screen one: with the game's pointer speed a
// scripted mouse (nudge) gets the speed, a scripted absolute pointer (move)
// puts the cursor exactly where it goes, and so does a button with a place.
// Without the focus, and with the desktop's own speed, nothing is sped up.
TEST(HeadlessPointer, AMouseGetsTheGameSpeedAndAPlacedPointerItsPlace) {
  setenv("ORV_BACKEND", "headless", 1);
  ASSERT_TRUE(plat::OpenWindow("test", plat::ScreenWidth, plat::ScreenHeight));
  plat::PointerSpeed speed;
  speed.desktop = false;
  speed.threshold1 = 7;
  speed.acceleration = 1;
  plat::SetPointerSpeed(speed);
  std::string error;
  ASSERT_TRUE(plat::LoadInputScript("0 move 100 200\n"
                                    "0 nudge 10 3\n"
                                    "0 nudge -4 0\n"
                                    "0 move 600 500\n"
                                    "0 mouse down left 610 505\n"
                                    "0 mouse up left\n"
                                    "0 nudge 20 0\n"
                                    "0 focus lost\n"
                                    "0 focus gained\n"
                                    "0 nudge 20 0\n",
                                    error))
      << error;
  std::vector<std::pair<int, int>> places;
  plat::Event e;
  while (plat::TakeEvent(e))
    if (e.kind != plat::EventKind::Activate) places.emplace_back(e.x, e.y);
  const std::vector<std::pair<int, int>> expected = {
      {100, 200}, {120, 203}, {116, 203}, {600, 500}, {610, 505}, {610, 505}, {610, 505}, {650, 505},
      // Without the focus the system pointer came back to the cursor; with it
      // again the mouse is sped up from there.
      {690, 505},
  };
  EXPECT_EQ(places, expected);
  plat::SetPointerSpeed(plat::PointerSpeed{});
  ASSERT_TRUE(plat::LoadInputScript("0 nudge 20 0\n", error)) << error;
  places.clear();
  while (plat::TakeEvent(e)) places.emplace_back(e.x, e.y);
  EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{710, 505}}));  // the desktop's own speed
  while (plat::TakeEvent(e)) {
  }
  plat::AsyncKeyDown(1);
  plat::CloseWindow();
  unsetenv("ORV_BACKEND");
}

}  // namespace
