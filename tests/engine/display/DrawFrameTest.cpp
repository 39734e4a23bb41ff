#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/display/DisplayTestKit.h"

using namespace testkit;

namespace {

// One scene built twice: a backdrop, a picture, a mover and an animated strip.
struct Scene {
  explicit Scene(TestDisplay& d) : d(d) {
    SpriteNode& back = d.NewNode();
    SetNodeCell(d.screen, back, CellBackdrop);
    SetNodePriority(d.screen, back, 1000);
    SpriteNode& picture = d.NewNode();
    SetNodeCell(d.screen, picture, CellGradient);
    SetNodePos(picture, 200, 100);
    SetNodePriority(d.screen, picture, 10);
    mover = &d.NewNode();
    SetNodeCell(d.screen, *mover, CellBall);
    SetNodePriority(d.screen, *mover, 5);
    strip = &d.NewNode();
    SetNodeCell(d.screen, *strip, CellStrip);
    SetNodePos(*strip, 600, 300);
    SetNodePriority(d.screen, *strip, 20);
  }
  // What happens to the scene before frame `f` is drawn.
  void Before(int f) {
    if (f == 4) SetNodePos(*mover, 40, 50);
    if (f == 6) StartNodeAnimation(d.screen, *strip, 8, 3, 3, 0, -1);
    if (f == 30) StopNodeAnimation(*strip);
    if (f == 36) StartNodeWipe(*mover, 4);
    if (f == 46) SetNodeMirror(*mover);
    if (f == 50) {
      PrepareFade(d.screen);
      StartFade(d.screen, 1);
    }
    if (f == 90) EndFade(d.screen);
    if (f == 93) SetNodeCell(d.screen, *mover, CellChecker);
    if (f == 96) {
      SetNodePriority(d.screen, *mover, 1);
      SetNodePos(*mover, 210, 110);
    }
    if (f == 99) SetNodePriority(d.screen, *mover, 15);
    if (f == 102) {
      RemoveSpriteNode(d.screen, strip->listNode);
      strip = nullptr;
    }
  }
  TestDisplay& d;
  SpriteNode* mover = nullptr;
  SpriteNode* strip = nullptr;
};

// Drawing only the frames whose scene changed shows, frame by frame, exactly
// what drawing every frame shows, and leaves the idle frames undrawn.
TEST(DrawFrame, ShowsWhatDrawingEveryFrameShowsAndSkipsIdleFrames) {
  TestDisplay every, changed;
  Scene a(every), b(changed);
  constexpr std::uint16_t Marker = 0x1234;
  std::vector<int> drawn;
  for (int f = 0; f < 110; ++f) {
    a.Before(f);
    b.Before(f);
    RenderScene(every.screen);
    PresentScene(every.screen);
    // A mark on the drawing surface survives only a frame that is not drawn.
    Surface& target = DrawTarget(changed.screen);
    target.Row(0)[0] = Marker;
    DrawFrame(changed.screen);
    if (target.Row(0)[0] != Marker) drawn.push_back(f);
    ASSERT_EQ(PresentedPixels(changed.screen), PresentedPixels(every.screen)) << "frame " << f;
  }
  auto was = [&](int f) { return std::find(drawn.begin(), drawn.end(), f) != drawn.end(); };
  // Idle: only the first frame and the frame after each change are drawn.
  EXPECT_TRUE(was(0));
  for (int f : {1, 2, 3, 5, 31, 32, 34, 45, 47, 94, 95, 97, 98, 100, 101, 103, 109}) EXPECT_FALSE(was(f)) << f;
  for (int f : {4, 6, 30, 46, 93, 96, 99, 102}) EXPECT_TRUE(was(f)) << f;
  // An animation with a delay of 3 changes its picture every third frame.
  int animated = 0;
  for (int f = 7; f < 30; ++f) animated += was(f) ? 1 : 0;
  EXPECT_GE(animated, 6);
  EXPECT_LE(animated, 9);
  // A wipe and a fade under way are drawn on every frame until they end.
  for (int f = 36; f < 44; ++f) EXPECT_TRUE(was(f)) << f;
  for (int f = 50; f < 82; ++f) EXPECT_TRUE(was(f)) << f;
  EXPECT_FALSE(was(88));
}

}  // namespace
