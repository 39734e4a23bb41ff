#include "battle/effects/BattleEffects.h"

#include <cmath>
#include <vector>

#include "battle/BattleFixture.h"
#include "battle/effects/UnitEffects.h"
#include "battle/sprites/UnitSprites.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/Screen.h"
#include "engine/display/SpriteHandle.h"
#include "support/ToolkitTestKit.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"

namespace {

class BattleEffectsTest : public BattleFixture {
 public:
  void TearDown() override {
    KillAllTasks();
    BattleFixture::TearDown();
  }
  // Passes of the task list until the request is done (at most `limit`).
  static int FramesUntilDone(const EffectRequest& r, int limit = 2000) {
    int frames = 0;
    while (r.done == 0 && frames < limit) {
      RunTasks();
      ++frames;
    }
    return frames;
  }
};

TEST_F(BattleEffectsTest, SpeedsByAnimationOption) {
  struct Case {
    int option, delay, wait, missile, breath, drop, number, numberFrames, halfOrbit;
  };
  const Case cases[] = {
      {1, 4, 8, 16, 8, 2, 10, 16, 90},
      {2, 2, 4, 16, 16, 4, 20, 10, 45},
      {3, 1, 2, 32, 32, 8, 20, 8, 23},
      {4, 1, 1, 64, 32, 16, 20, 4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    g_GameHeader.options.animationSpeed = static_cast<std::uint8_t>(c.option);
    EXPECT_EQ(EffectDelay(), c.delay);
    EXPECT_EQ(BattleWaitUnit(), c.wait);
    EXPECT_EQ(MissileSpeed(), c.missile);
    EXPECT_EQ(BreathSpeed(), c.breath);
    EXPECT_EQ(DropSpeed(), c.drop);
    EXPECT_EQ(NumberGlideSpeed(), c.number);
    EXPECT_EQ(NumberFrames(), c.numberFrames);
    EXPECT_EQ(HalfOrbitFrames(), c.halfOrbit);
  }
  g_GameHeader.options.animationSpeed = 0;  // a broken option counts as 1
  EXPECT_EQ(EffectDelay(), 4);
  EXPECT_EQ(GlideFrames(0, 0, 30, 40, 16), 4);  // 50 pixels, rounded up
}

TEST_F(BattleEffectsTest, NumbersShowUpToThreeDigits) {
  int d[3];
  NumberDigits(7, 2067, d);
  EXPECT_EQ(d[0], -1);
  EXPECT_EQ(d[1], -1);
  EXPECT_EQ(d[2], 2067 + 14);
  NumberDigits(100, 2067, d);
  EXPECT_EQ(d[0], 2069);
  EXPECT_EQ(d[1], 2067);
  EXPECT_EQ(d[2], 2067);
  NumberDigits(1000, 2087, d);  // shown as 999; the amount itself is applied elsewhere
  EXPECT_EQ(d[0], 2087 + 18);
  EXPECT_EQ(d[2], 2087 + 18);
  NumberDigits(0, 2067, d);
  EXPECT_EQ(d[2], 2067);
}

// A damage or recovery number runs its whole course (rise, settle, the
// blinks) at every animation speed and for one digit or three, whatever its
// starter's count says: the count is only what the caller waits.
TEST_F(BattleEffectsTest, ANumberRunsItsWholeCourse) {
  Put(0, 5, 5);
  struct Case {
    int option, count, course;  // course: the passes until done
  };
  const Case cases[] = {{1, 16, 24}, {2, 10, 14}, {3, 8, 10}, {4, 4, 5}};
  for (const Case& c : cases)
    for (int value : {7, 100}) {
      for (int (*start)(EffectRequest*) : {StartDamageNumber, StartRecoveryNumber}) {
        g_GameHeader.options.animationSpeed = static_cast<std::uint8_t>(c.option);
        EffectRequest r;
        r.cell = value;
        r.target = 0;
        EXPECT_EQ(start(&r), c.count) << "speed " << c.option;
        EXPECT_EQ(FramesUntilDone(r), c.course) << "speed " << c.option << " value " << value;
      }
    }
}

TEST_F(BattleEffectsTest, ANumberMakesItsUnitStandByOneTimeInFive) {
  Put(0, 5, 5);
  g_GameHeader.options.animationSpeed = 4;
  int standBy = 0;
  for (int i = 0; i < 500; ++i) {
    Unit(0)->command = CommandAttack;
    EffectRequest r;
    r.cell = 35;
    r.target = 0;
    EXPECT_EQ(StartDamageNumber(&r), 4);
    FramesUntilDone(r);
    ASSERT_EQ(r.done, 1);
    standBy += Unit(0)->command == CommandStandBy;
  }
  EXPECT_NEAR(standBy / 500.0, 0.2, 0.06);
}

// The battle waits only the count for its number and goes on; the number
// ends its course on its own, and its stand-by roll, the one draw it makes,
// comes at the end of that course, after the caller has gone on. In the
// main context (no frames) the roll is made at once.
TEST_F(BattleEffectsTest, TheCallerWaitsTheCountWhileTheNumberEndsItsCourse) {
  Put(0, 5, 5);
  struct Case {
    int option, count, course;
  };
  const Case cases[] = {{1, 16, 24}, {4, 4, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    g_GameHeader.options.animationSpeed = static_cast<std::uint8_t>(c.option);
    ResetRandomDrawCount();
    ShowDamageNumberAndWait(0, 12);
    EXPECT_EQ(RandomDrawCount(), 1u);

    static int resumedAt;
    static std::uint64_t drawsThen;
    static int passes;
    resumedAt = -1;
    passes = 0;
    ResetRandomDrawCount();
    ASSERT_TRUE(StartTask(
        [](std::uintptr_t) {
          ShowRecoveryNumberAndWait(0, 12);
          resumedAt = passes;
          drawsThen = RandomDrawCount();
        },
        0));
    while (TaskCount() > 0 && passes < 1000) {
      ++passes;
      RunTasks();
    }
    // Resumed after the count, in the pass that follows it; nothing drawn yet.
    EXPECT_EQ(resumedAt, c.count + 1);
    EXPECT_EQ(drawsThen, 0u);
    // The number went on to the end of its course and drew once.
    EXPECT_EQ(passes, c.course);
    EXPECT_EQ(RandomDrawCount(), 1u);
  }
}

TEST_F(BattleEffectsTest, AMissileWithoutPictureOnlyWaitsItsFlight) {
  Put(0, 2, 2);
  Put(5, 12, 9);
  Unit(0)->attackDirection = DirEast;
  EffectRequest r;
  r.cell = -1;
  r.source = 0;
  r.target = 5;
  const int flight = MissileFrames(0, 5);
  ASSERT_GT(flight, 0);
  StartMissileEffect(&r);
  EXPECT_EQ(FramesUntilDone(r), flight + 1);
}

TEST_F(BattleEffectsTest, ASparkShowerOfAnyKindShowsTwentyFourSparks) {
  EXPECT_EQ(SparkShowerCue(3336), 61);
  EXPECT_EQ(SparkShowerCue(3352), 62);
  EXPECT_EQ(SparkShowerCue(3344), 63);
  EXPECT_EQ(SparkShowerCue(3376), 66);
  EXPECT_EQ(SparkShowerCue(3400), 0);  // no sound
  SeedRandom(9);
  EffectRequest r;
  r.cell = 3400;
  StartSparkShower(&r);
  const std::uint64_t before = RandomDrawCount();
  FramesUntilDone(r);
  EXPECT_EQ(r.done, 1);
  // Each spark draws its place (two numbers), the shower a wait after each.
  EXPECT_EQ(RandomDrawCount() - before, 24u * 3u);
}

TEST_F(BattleEffectsTest, ALineShotIntoAnEmptyRowDrawsJustInFrontOfItsShooter) {
  Put(0, 3, 6);
  Unit(0)->attackDirection = DirEast;
  SetUnitSpritePriority(0, 5990);
  // No screen: priorities read back as the base; what matters is the rule.
  const std::uint32_t own = UnitSpritePriority(0) + 1;
  EXPECT_EQ(LineEffectPriority(0), own);
  Put(5, 10, 6);
  EXPECT_EQ(LineEffectPriority(0), UnitSpritePriority(5));
  Unit(0)->attackDirection = DirWest;
  EXPECT_EQ(LineEffectPriority(0), own);
}

TEST_F(BattleEffectsTest, PatternRingGrowsThenThins) {
  const int expected[7][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
  for (int f = 0; f < 7; ++f)
    for (int row = 0; row < 9; ++row)
      for (int column = 0; column < 9; ++column) {
        const int d = std::abs(column - 4) + std::abs(row - 4);
        EXPECT_EQ(PatternTileShown(f, column, row), d >= expected[f][0] && d <= expected[f][1] ? 1 : 0);
      }
  for (int f = 0; f < 7; ++f) EXPECT_EQ(PatternTileShown(f, 4, 4), 0);
}

TEST_F(BattleEffectsTest, TheBoomerangArcsMeetAtBothEnds) {
  const GridPoint a{100, 300}, b{400, 200};
  const GridPoint end = ArcPoint(a, b, 90);
  EXPECT_NEAR(end.x, b.x, 1);
  EXPECT_NEAR(end.y, b.y, 1);
  const GridPoint back = ArcPoint(b, a, 90);
  EXPECT_NEAR(back.x, a.x, 1);
  EXPECT_NEAR(back.y, a.y, 1);
  // The two halves bulge to opposite sides of the line: a closed loop.
  const GridPoint out = ArcPoint(a, b, 45), in = ArcPoint(b, a, 45);
  auto side = [&](GridPoint p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
  EXPECT_LT(static_cast<long>(side(out)) * side(in), 0);
}

TEST_F(BattleEffectsTest, BreathTimesGrowWithDistance) {
  Put(0, 2, 8);
  Put(5, 4, 8);
  Unit(0)->attackDirection = DirEast;
  const int near = BreathFrames(0, 5);
  Unit(5)->cell = CellOf(14, 8);
  const int far = BreathFrames(0, 5);
  EXPECT_GT(far, near);
  EffectRequest r;
  r.source = 0;
  r.target = 5;
  StartBreathEffect(&r);
  FramesUntilDone(r);
  EXPECT_EQ(r.done, 1);
}

// The battle ends under its effects (its task killed): each takes its
// pictures with it, and the same effects started again run to their end.
TEST_F(BattleEffectsTest, EffectsKilledHalfwayLeaveNoPictureAndRunAgain) {
  toolkit::ToolkitDisplay display;
  Put(0, 2, 8);
  Put(5, 14, 8);
  Unit(0)->attackDirection = DirEast;
  g_GameHeader.options.animationSpeed = 1;
  const int nodes = GetSpriteScreen()->nodeCount;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    EffectRequest pattern, number, shower, breath;
    pattern.source = 0;
    number.cell = 100;
    number.target = 5;
    shower.cell = 3336;
    breath.source = 0;
    breath.target = 5;
    ASSERT_EQ(StartPatternEffect(&pattern), 1);
    ASSERT_GT(StartDamageNumber(&number), 0);
    ASSERT_EQ(StartSparkShower(&shower), 1);
    ASSERT_EQ(StartBreathEffect(&breath), 1);
    for (int f = 0; f < 12; ++f) RunTasks();
    ASSERT_GT(GetSpriteScreen()->nodeCount, nodes);
    if (opening == 0) {
      KillAllTasks();
    } else {
      for (const EffectRequest* r : {&pattern, &number, &shower, &breath}) {
        FramesUntilDone(*r);
        EXPECT_EQ(r->done, 1);
      }
    }
    EXPECT_EQ(GetSpriteScreen()->nodeCount, nodes);
  }
}

}  // namespace
