// A unit that keeps a target it has no way to: while the battle moves on it
// waits for its way to open, as it chose; once the battle has stood still
// for the stand-off's stretch it turns to a foe it can reach, strikes it
// from where it stands or walks toward it. A target the player named stays.

#include <algorithm>
#include <cstdint>

#include "battle/BattleFixture.h"
#include "battle/attack/AttackChoice.h"
#include "battle/input/OrderWrites.h"
#include "battle/turn/BattleTurn.h"
#include "engine/common/TaskScheduler.h"

namespace {

class FoeInReachTest : public BattleFixture {
 protected:
  // The leader at (9, 6), walled in west and south, aims at the foe at
  // (10, 5) beside him diagonally; the foes north (9, 5) and east (10, 6)
  // stand next to him. The foe it aims at has free cells next to it, but
  // none the leader can walk to.
  void BoxedLeaderAimingDiagonally() {
    Wall(8, 6);
    Wall(9, 7);
    Put(0, 9, 6)->target = 5;
    Fighter(0)->working[ValAttack] = 200;  // a blow always lands on defence 0
    Put(5, 10, 5);
    Put(6, 10, 6);
    Put(7, 9, 5);
  }
  void StandOff(bool still) {
    g_BattleState.turnsBegun = 1000;
    g_BattleState.lastProgressTurn = still ? 1000 - StandOffTurns : 1000 - StandOffTurns + 1;
  }
  // The unit's attack turn as the attack handler runs it, in a task.
  static void Turn(int k) {
    static int unit = 0;
    static int done = 0;
    unit = k;
    done = 0;
    ASSERT_TRUE(StartTask(
        [](std::uintptr_t) {
          RunAiTurn(unit);
          done = 1;
        },
        0));
    for (int frame = 0; frame < 5000 && !done; ++frame) RunTasks();
    ASSERT_EQ(done, 1);
    KillAllTasks();  // the blow's number and effect, still showing
  }
  static bool Struck(int target) {
    const auto& hits = g_BattleState.hits;
    return std::any_of(hits.begin(), hits.end(), [&](const HitRecord& h) { return h.unit == target; });
  }
};

TEST_F(FoeInReachTest, ALeaderWithNoWayToItsTargetStrikesAFoeBesideItOnlyInAStandOff) {
  struct Case {
    const char* what;
    bool standOff;
    bool named;
    int target;  // afterwards
  };
  const Case cases[] = {
      {"the battle moves on: it waits, as it chose", false, false, 5},
      {"a stand-off: the nearest foe beside it, the lower slot", true, false, 6},
      {"a stand-off, but the player named the target", true, true, 5},
  };
  for (const Case& c : cases) {
    SetUp();
    BoxedLeaderAimingDiagonally();
    if (c.named) OrderUnitAttack(0, 5);
    StandOff(c.standOff);
    Turn(0);
    EXPECT_EQ(Unit(0)->target, c.target) << c.what;
    EXPECT_EQ(Unit(0)->cell, CellOf(9, 6)) << c.what;
    EXPECT_EQ(Struck(6), c.target == 6) << c.what;
    EXPECT_FALSE(Struck(5)) << c.what;
    EXPECT_FALSE(Struck(7)) << c.what;
    TearDown();
  }
  SetUp();
}

// A foe it can reach only by walking: it takes the first step toward the
// nearest cell next to that foe. A unit whose way to its target is open
// walks on toward it, stand-off or not.
TEST_F(FoeInReachTest, ItWalksTowardAFoeItCanReachAndKeepsATargetItCanReach) {
  // The target in the corner (0, 0) is walled in; the leader stands on the
  // reachable cell nearest to it.
  const int walls[4][2] = {{1, 0}, {2, 0}, {0, 1}, {0, 2}};
  for (const auto& w : walls) Wall(w[0], w[1]);
  Put(0, 1, 1)->target = 5;
  Put(5, 0, 0);
  Put(6, 5, 1);  // three steps east of the cell west of it
  StandOff(true);
  Turn(0);
  EXPECT_EQ(Unit(0)->target, 6);
  EXPECT_EQ(Unit(0)->cell, CellOf(2, 1));
  EXPECT_TRUE(g_BattleState.hits.empty());

  // A wall gone: the leader's way to the foe it aims at is open again.
  Wall(1, 0, TerrainFree);
  Unit(0)->target = 5;
  Turn(0);
  EXPECT_EQ(Unit(0)->target, 5);
  EXPECT_EQ(Unit(0)->cell, CellOf(1, 1));
}

}  // namespace
