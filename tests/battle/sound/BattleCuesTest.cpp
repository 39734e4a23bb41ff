/*
 * Pins the sound and music numbers the battle picks, with -1 standing for no sound. The weapon
 * tests build a unit holding one weapon, and each lookup goes from the unit's first equipment slot
 * through the item instance to the weapon row's class. The weapon table is therefore allocated
 * before each test and freed after it.
 */
#include <gtest/gtest.h>

#include "battle/sound/BattleCues.h"
#include "edition/Edition.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/tables/WeaponTable.h"

namespace {

class BattleCuesTest : public ::testing::Test {
 protected:
  void SetUp() override { AllocWeaponTable(&Weapons, WeaponCount); }
  void TearDown() override {
    FreeWeaponTable(&Weapons);
  }
  // A unit holding a weapon of the class (-1 none) with the byte 30 value.
  UnitRecord Holding(int weaponClass, int byte30 = 0) {
    UnitRecord u{};
    for (std::int32_t& s : u.equip) s = -1;
    if (weaponClass >= 0) {
      // Each class gets a row of its own, class 13 using row 23, so one case does not overwrite
      // the weapon of another class.
      const int row = 10 + weaponClass;
      Weapons.Rows[row].Class = static_cast<std::uint8_t>(weaponClass);
      Weapons.Rows[row].AttributeCode = static_cast<std::uint8_t>(byte30);
      u.equip[0] = CreateItemInstance(ItemKindWeapon, row, ItemStateEquipment, 0);
    }
    return u;
  }
};

TEST_F(BattleCuesTest, WeaponSoundsByClass) {
  struct Case {
    int weaponClass, byte30, hit, hitCritical, missile, line;
  };
  const Case cases[] = {
      {-1, 0, 26, 26, -1, -1},  // unarmed: a plain hit, no shot
      {0, 0, 26, 34, -1, -1},   {1, 0, 27, 34, -1, -1},  {4, 0, 28, 34, -1, -1},  {5, 0, 32, 34, -1, -1},
      {8, 0, 30, 34, -1, -1},   {10, 0, 31, 34, -1, -1}, {13, 0, 26, 34, 37, 26}, {14, 0, 29, 34, 38, 29},
      {15, 0, 29, 34, 39, 29},  {16, 0, 26, 34, 38, 26}, {17, 0, 29, 34, 40, 29}, {18, 0, 29, 34, 41, 29},
      {19, 0, 33, 34, -1, -1},  {20, 0, -1, 34, -1, -1}, {3, 8, 28, 34, 54, -1},
  };
  // A missile sound does not imply a line sound: class 3 with byte value 8 has shot 54 but no line
  // hit. Where there is a line sound, it equals the plain hit sound.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weaponClass);
    const UnitRecord u = Holding(c.weaponClass, c.byte30);
    EXPECT_EQ(WeaponHitSoundOf(&u, 0), c.hit);
    EXPECT_EQ(WeaponHitSoundOf(&u, 1), c.hitCritical);
    EXPECT_EQ(MissileSoundOf(&u), c.missile);
    EXPECT_EQ(LineHitSoundOf(&u, 0), c.line);
    // Bare hands are left out here; their critical hit keeps the plain sound 26 where weapons
    // change to 34.
    if (c.weaponClass >= 0) {
      EXPECT_EQ(LineHitSoundOf(&u, 1), 34);
    }
  }
}

TEST_F(BattleCuesTest, MusicAndBreaths) {
  EXPECT_EQ(BattleMusicOf(10), 6);
  EXPECT_EQ(BattleMusicOf(0), 5);
  EXPECT_EQ(BreathSoundOf(0), 51);
  EXPECT_EQ(BreathSoundOf(1), 52);
  EXPECT_EQ(BreathSoundOf(4), 53);
  EXPECT_EQ(BreathSoundOf(2), -1);
  // The standard edition's effects lie three lower from 26 on.
  EXPECT_EQ(EditionSoundId(34), IsDeluxe ? 34 : 31);
  EXPECT_EQ(EditionSoundId(26), IsDeluxe ? 26 : 23);
}

}  // namespace
