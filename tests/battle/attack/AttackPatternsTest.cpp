// How the attacks that move across the field play out: a thrown weapon on
// its arc (the blow at half the orbit's time), a piercing shot along its
// column, a breath whose blow starts when it arrives, and a sweep that
// strikes every unit next to the attacker at once. Golden frames of the
// three in flight.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/BattleGoldenDisplay.h"
#include "battle/attack/AttackChoice.h"
#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectRequest.h"
#include "battle/grid/GridGeometry.h"
#include "battle/rules/CombatRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "engine/common/TaskScheduler.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/WeaponTable.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;

constexpr int ThrownClass = 13;
constexpr int BowClass = 14;
constexpr int SwordClass = 1;
constexpr int PierceType = 9;
constexpr int SweepType = 10;
constexpr int BreathAbility = 1;
constexpr int PoseFrames = 3 * 8;  // the attack pose at the slowest speed

std::vector<int> AttackHitCells() {
  std::vector<int> cells = BattleFieldCells();
  battle_cells::AddRun(cells, EffectWeaponHit, 4);
  for (int hit : {3236, 3240, 3244, 3252}) battle_cells::AddRun(cells, hit, 4);
  return cells;
}

struct Attack {
  int unit = 0;
  int done = 0;
};
void AttackBody(std::uintptr_t a) {
  auto* attack = reinterpret_cast<Attack*>(a);
  ExecuteUnitAction(attack->unit);
  attack->done = 1;
}

class AttackPatternsTest : public BattleGoldenTest {
 protected:
  AttackPatternsTest() : BattleGoldenTest("tests/battle/attack/golden", false) {}
  UnitRecord records[BattleSlotCount]{};

  void SetUp() override {
    BattleGoldenTest::SetUp();
    AllocWeaponTable(&Weapons, WeaponCount);
    SeedRandom(7);
  }
  void TearDown() override {
    BattleGoldenTest::TearDown();
    FreeWeaponTable(&Weapons);
  }

  BattleUnit* Put(int slot, int kindIndex, int column, int row, int facing) {
    BattleUnit* u = battle_stage::PutUnit(records[slot], slot, battle_stage::Kinds[kindIndex], column, row, facing);
    UnitRecord& r = records[slot];
    r.working[ValMaxHp] = r.working[ValHp] = 200;
    r.working[ValAttack] = 150;
    r.morale = 100;
    u->target = NoSlot;
    u->attackDirection = static_cast<std::uint8_t>(facing);
    return u;
  }
  // A weapon of the class with the type byte in the unit's hand.
  void Arm(int slot, int weaponClass, int type) {
    const int row = 10 + weaponClass;
    Weapons.Rows[row].Class = static_cast<std::uint8_t>(weaponClass);
    Weapons.Rows[row].AttributeCode = static_cast<std::uint8_t>(type);
    records[slot].equip[0] = CreateItemInstance(ItemKindWeapon, row, ItemStateEquipment, 0);
  }
  void Aim(int slot, int target, int kind, int element) {
    BattleUnit* u = Unit(slot);
    u->target = target;
    u->attackKind = static_cast<std::uint8_t>(kind);
    u->attackElement = static_cast<std::uint8_t>(element);
  }
  static void Stage() { battle_stage::StageField(LocationWorldMap); }

  // Runs the unit's attack in a task, a frame at a time; `each` sees every
  // frame's number (from 1) before the next. Returns the frames it took.
  static int Run(ToolkitFrames& frames, int unit, const std::function<void(int)>& each = {}) {
    Attack attack{unit};
    EXPECT_TRUE(StartTask(AttackBody, reinterpret_cast<std::uintptr_t>(&attack)));
    int frame = 0;
    while (!attack.done && frame < 2000) {
      frames.Frames(1);
      ++frame;
      if (each) each(frame);
    }
    EXPECT_EQ(attack.done, 1);
    return frame;
  }
  int Hp(int slot) const { return records[slot].working[ValHp]; }
  void ExpectAllStruckAtOnce(int weaponClass, int type, int kind, const int cells[3][2]);
};

TEST_F(AttackPatternsTest, AttacksInFlight) {
  ToolkitDisplay display(AttackHitCells());
  ToolkitFrames frames;
  Put(0, 0, 7, 13, DirNorth);
  Put(5, 1, 7, 2, DirSouth);
  Put(6, 1, 7, 7, DirSouth);
  Put(1, 0, 12, 7, DirWest);
  ForestWorld();
  Stage();

  // The piercing shot half-way up its column.
  Arm(0, BowClass, PierceType);
  Aim(0, 5, AttackKindRanged, PierceType);
  const int shot = PoseFrames + LineEffectFrames(0) / 3;
  Run(frames, 0, [&](int frame) {
    if (frame == shot) Expect(display, "piercing-shot");
  });

  // The thrown weapon at the far end of its arc.
  Arm(1, ThrownClass, 0);
  Aim(1, 6, AttackKindRanged, 0);
  const int arc = PoseFrames + HalfOrbitFrames() / 4;
  Run(frames, 1, [&](int frame) {
    if (frame == arc) Expect(display, "thrown-weapon");
  });

  // The breath on its way down to the foe in front.
  SetTplByte(records[5], fighter::Ability, BreathAbility);
  Aim(5, 0, AttackKindAbility, 1);
  Unit(5)->attackDirection = DirSouth;
  const int breath = BreathFrames(5, 0) - 2;
  Run(frames, 5, [&](int frame) {
    if (frame == breath) Expect(display, "breath");
  });
}

// The thrown weapon's blow starts no sooner than half the orbit's time after
// the throw, and the breath's when it has reached its target.
TEST_F(AttackPatternsTest, TheBlowWaitsForTheFlight) {
  ToolkitFrames frames;
  Put(0, 0, 7, 13, DirNorth);
  Put(5, 1, 7, 2, DirSouth);

  Arm(0, ThrownClass, 0);
  Aim(0, 5, AttackKindRanged, 0);
  int struck = 0;
  Run(frames, 0, [&](int frame) {
    if (struck == 0 && Hp(5) < 200) struck = frame;
  });
  ASSERT_GT(struck, 0);
  EXPECT_GE(struck, PoseFrames + HalfOrbitFrames());

  SetTplByte(records[5], fighter::Ability, BreathAbility);
  Aim(5, 0, AttackKindAbility, 0);
  struck = 0;
  Run(frames, 5, [&](int frame) {
    if (struck == 0 && Hp(0) < 200) struck = frame;
  });
  ASSERT_GT(struck, 0);
  // The blow's own flash comes before the hit points go.
  EXPECT_GE(struck, BreathFrames(5, 0) + EffectDelay() * 4);
}

// Every unit next to a sweeping attacker is struck at once, its own side's
// too; the piercing shot strikes every unit in its line at once: each
// target loses its hit points on the same frame.
void AttackPatternsTest::ExpectAllStruckAtOnce(int weaponClass, int type, int kind, const int cells[3][2]) {
  ToolkitFrames frames;
  Put(0, 0, 7, 8, DirNorth);
  for (int i = 0; i < 3; ++i) Put(5 + i, 1, cells[i][0], cells[i][1], DirSouth);
  Arm(0, weaponClass, type);
  Aim(0, 5, kind, type);
  int first[3] = {0, 0, 0};
  Run(frames, 0, [&](int frame) {
    for (int i = 0; i < 3; ++i)
      if (first[i] == 0 && Hp(5 + i) < 200) first[i] = frame;
  });
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(first[i], 0) << i;
    EXPECT_EQ(first[i], first[0]) << i;
  }
}

TEST_F(AttackPatternsTest, ASweepStrikesEveryNeighbourAtOnce) {
  const int cells[3][2] = {{7, 7}, {6, 8}, {8, 8}};
  ExpectAllStruckAtOnce(SwordClass, SweepType, AttackKindBlow, cells);
}

TEST_F(AttackPatternsTest, APiercingShotStrikesItsWholeLineAtOnce) {
  const int cells[3][2] = {{7, 6}, {7, 4}, {7, 2}};
  ExpectAllStruckAtOnce(BowClass, PierceType, AttackKindRanged, cells);
}

}  // namespace
