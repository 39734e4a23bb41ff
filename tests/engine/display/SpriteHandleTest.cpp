#include "engine/display/SpriteHandle.h"

#include <gtest/gtest.h>

#include "engine/common/TaskScheduler.h"
#include "engine/display/DisplayTestKit.h"
#include "engine/display/HeldSprite.h"

using namespace testkit;

namespace {

TEST(SpriteHandles, LifetimeAndNullScreen) {
  SpriteHandle* sprite = nullptr;
  // Before start-up there is no screen: no sprite.
  SetSpriteScreen(nullptr);
  EXPECT_EQ(CreateSprite(&sprite), 0);
  EXPECT_EQ(sprite, nullptr);

  TestDisplay d;
  SetSpriteScreen(&d.screen);
  ASSERT_EQ(CreateSprite(&sprite), 1);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(d.screen.nodeCount, 1);
  EXPECT_EQ(SpriteNodeOf(sprite)->priority, 0xFFFFFFFFu);
  EXPECT_EQ(PlaceSprite(sprite, CellStrip + 2, 30, 40, 7), 1);
  int x = 0, y = 0;
  std::uint32_t priority = 0;
  GetSpritePos(sprite, &x, &y);
  GetSpritePriority(sprite, &priority);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(priority, 7u);
  d.Frame();
  EXPECT_EQ(d.At(34, 44), StripColor(2));

  // A handle that is not in the list is left alone, and its place forgets it
  // (a holder whose sprite went with a shutdown must not use it again).
  SpriteHandle stranger;
  stranger.glideX = 5;
  SpriteHandle* strangerPlace = &stranger;
  DestroySprite(&strangerPlace);
  EXPECT_EQ(strangerPlace, nullptr);
  EXPECT_EQ(stranger.glideX, 5);
  EXPECT_EQ(d.screen.nodeCount, 1);

  SpriteHandle* again = sprite;
  DestroySprite(&sprite);
  EXPECT_EQ(sprite, nullptr);
  EXPECT_EQ(d.screen.nodeCount, 0);
  DestroySprite(&sprite);  // a null place: nothing
  (void)again;

  // After shutdown operations on a stale handle do nothing and return 0.
  SpriteHandle* kept = nullptr;
  ASSERT_EQ(CreateSprite(&kept), 1);
  SpriteHandle copy = *kept;
  ReleaseSpriteScreen();
  EXPECT_EQ(d.screen.nodeCount, 0);
  EXPECT_EQ(CreateSprite(&kept), 0);
  copy.screen = nullptr;
  EXPECT_EQ(SetSpriteCell(&copy, 1), 0);
  EXPECT_EQ(IsSpriteMovieEnded(&copy), 0);
  EXPECT_EQ(GetSpriteMovieLength(&copy), 0);
  EXPECT_EQ(StepSpriteGlide(&copy), 0);
  EXPECT_EQ(IsSpriteWiping(&copy), 0);
}

TEST(SpriteHandles, GlideTextAtAndIndependentPositions) {
  TestDisplay d;
  SetSpriteScreen(&d.screen);
  SpriteHandle* sprite = nullptr;
  ASSERT_EQ(CreateSprite(&sprite), 1);
  SetSpriteCell(sprite, CellStrip);
  EXPECT_EQ(StepSpriteGlide(sprite), 0);  // no glide yet
  StartSpriteGlide(sprite, 20, -5, 7);
  int xs[3], ys[3], done[3];
  for (int i = 0; i < 3; ++i) {
    done[i] = StepSpriteGlide(sprite);
    GetSpritePos(sprite, &xs[i], &ys[i]);
  }
  EXPECT_EQ(xs[0], 7);
  EXPECT_EQ(xs[1], 14);
  EXPECT_EQ(xs[2], 20);
  EXPECT_EQ(ys[0], -5);
  EXPECT_EQ(done[0], 0);
  EXPECT_EQ(done[1], 0);
  EXPECT_EQ(done[2], 1);
  EXPECT_EQ(StepSpriteGlide(sprite), 1);  // stays on, at its target

  // An empty text leaves the old one and its place.
  SetSpriteTextAt(sprite, 0, "ab", 2, 5, 6);
  EXPECT_EQ(SetSpriteTextAt(sprite, 0, "", 0, 50, 60), 0);
  EXPECT_EQ(SetSpriteTextAt(sprite, 0, "cd", 0, 50, 60), 0);
  const SpriteNode& node = *SpriteNodeOf(sprite);
  EXPECT_EQ(node.text.bytes, "ab");
  EXPECT_EQ(node.text.x, 5);
  // Moving the image moves nothing else.
  MoveSprite(sprite, 300, 300);
  EXPECT_EQ(node.text.x, 5);
  // A movie that cannot be opened has no length and, playing once, ends.
  SetSpriteMovie(sprite, 100, ".\\GRAPHIC\\MOVE\\none.avi", 0, 0, 1, 0, -1);
  EXPECT_EQ(IsSpriteMovieEnded(sprite), 0);
  d.Frame();
  EXPECT_EQ(GetSpriteMovieLength(sprite), 0);
  EXPECT_EQ(IsSpriteMovieEnded(sprite), 1);
  DestroyAllSprites();
  EXPECT_EQ(d.screen.nodeCount, 0);
  SetSpriteScreen(nullptr);
}

// Shared slots that screens draw into: a sprite a task made goes with it when
// it is killed, stays when it returns, and is not touched once its slot holds
// another sprite.
SpriteHandle* g_killedSlot = nullptr;
SpriteHandle* g_returnedSlot = nullptr;
SpriteHandle* g_remadeSlot = nullptr;

void MakesAndWaits(std::uintptr_t) {
  CreateHeldSprite(&g_killedSlot);
  CreateHeldSprite(&g_remadeSlot);
  for (;;) WaitFrames(1);
}
void MakesAndReturns(std::uintptr_t) { CreateHeldSprite(&g_returnedSlot); }

TEST(SpriteHandles, AHeldSpriteGoesWithTheTaskThatMadeItWhenThatTaskIsKilled) {
  TestDisplay d;
  SetSpriteScreen(&d.screen);
  StartTask(MakesAndWaits, 0);
  StartTask(MakesAndReturns, 0);
  RunTasks();
  ASSERT_NE(g_killedSlot, nullptr);
  ASSERT_NE(g_returnedSlot, nullptr);
  // Emptied and made again outside the task: no longer the task's.
  DestroySprite(&g_remadeSlot);
  ASSERT_EQ(CreateHeldSprite(&g_remadeSlot), 1);
  EXPECT_EQ(d.screen.nodeCount, 3);
  KillAllTasks();
  EXPECT_EQ(g_killedSlot, nullptr);
  EXPECT_NE(g_returnedSlot, nullptr);
  EXPECT_NE(g_remadeSlot, nullptr);
  EXPECT_EQ(d.screen.nodeCount, 2);
  DestroySprite(&g_returnedSlot);
  DestroySprite(&g_remadeSlot);
  SetSpriteScreen(nullptr);
}

}  // namespace
