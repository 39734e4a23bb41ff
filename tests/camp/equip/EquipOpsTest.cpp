// The equip operations: taking off into the belongings, the whole-member
// unequip, the best equipment and whether a member can be outfitted.

#include <gtest/gtest.h>

#include <cstring>

#include "support/PartyItemsFixture.h"
#include "camp/equip/EquipOps.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"
#include "world/state/Unit.h"

namespace {

constexpr int kSwordA = 1;
constexpr int kSwordB = 2;
constexpr int kWornArmourRow = 7;
constexpr int kScrollRow = 4;

class EquipOpsTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    for (int r : {kSwordA, kSwordB}) Weapon(r, 3);
    Weapon(kWornArmourRow, 20);
    Items.Rows[kScrollRow].RowNumber = kScrollRow;
    Items.Rows[kScrollRow].ScrollFlag = 1;
    g_PartyRecord.slots[0] = kCompanionChara;
    BlankMember(kCompanionChara);
  }
  // Empty belongings, registry and member again.
  void Reset() {
    ClearItemRegistry();
    g_ItemContainers.partyItems.serials.clear();
    BlankMember(kCompanionChara);
  }
  static void Weapon(int row, int cls) {
    Weapons.Rows[row].RowNumber = static_cast<std::uint16_t>(row);
    Weapons.Rows[row].Class = static_cast<std::uint8_t>(cls);
  }
  static std::int32_t Held(int kind, int row) {
    const std::int32_t s = CreateItemInstance(kind, row, 1, 0);
    AddPartyItem(s);
    return s;
  }
  static void FillBelongings(int count) {
    while (g_ItemContainers.partyItems.Count() < count) Held(ItemKindItem, 3);
  }
  UnitRecord& Unit() { return *GetCharaUnit(kCompanionChara); }
};

TEST_F(EquipOpsTest, TakingOffNeedsRoomUnlessUnchecked) {
  struct Case {
    int held, noCheck, fixedTemplate;
    bool worn;
    int result, heldAfter;
    bool stillWorn;
  } cases[] = {
      {98, 0, 0, true, 1, 99, false},
      {99, 0, 0, true, 0, 99, true},
      {99, 1, 0, true, 1, 100, false},
      {99, 0, 0, false, 1, 99, false},   // an empty slot is always done
      {10, 0, 243, true, 1, 10, true},   // the weapon that cannot be removed
  };
  for (const Case& c : cases) {
    Reset();
    SetTplU16(Unit(), tpl::Number, static_cast<std::uint16_t>(c.fixedTemplate));
    if (c.worn) {
      const std::int32_t s = CreateItemInstance(ItemKindWeapon, kSwordA, 1, 0);
      Unit().equip[0] = s;
    }
    FillBelongings(c.held);
    EXPECT_EQ(UnequipSlot(GroupArmament, 0, 0, c.noCheck, 0), c.result) << c.held;
    EXPECT_EQ(g_ItemContainers.partyItems.Count(), c.heldAfter) << c.held;
    EXPECT_EQ(Unit().equip[0] != -1, c.stillWorn) << c.held;
  }
}

TEST_F(EquipOpsTest, UnequipAllKeepsSpellsAndStopsAGroupAtTheFirstRefusal) {
  Unit().slot16[0] = 30;  // a spell
  Unit().slot16[3] = CreateItemInstance(ItemKindScroll, kScrollRow, 1, 0);
  Unit().slot32[0] = CreateItemInstance(ItemKindItem, 3, 1, 0);
  Unit().equip[2] = CreateItemInstance(ItemKindWeapon, kWornArmourRow, 1, 0);
  UnequipAll(0, 0);
  EXPECT_EQ(Unit().slot16[0], 30);
  EXPECT_EQ(Unit().slot16[3], -1);
  EXPECT_EQ(Unit().slot32[0], -1);
  EXPECT_EQ(Unit().equip[2], -1);
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 3);
  // Full: the first worn piece of each group is refused and the group ends there.
  Unit().equip[0] = CreateItemInstance(ItemKindWeapon, kSwordA, 1, 0);
  Unit().equip[2] = CreateItemInstance(ItemKindWeapon, kWornArmourRow, 1, 0);
  FillBelongings(99);
  UnequipAll(0, 0);
  EXPECT_NE(Unit().equip[0], -1);
  EXPECT_NE(Unit().equip[2], -1);
}

TEST_F(EquipOpsTest, AutoEquipResults) {
  // Nothing fits and nothing is worn.
  EXPECT_EQ(AutoEquip(0), 0);
  EXPECT_EQ(CanOutfitMember(0), 0);
  // Only worn: nothing changes.
  Unit().equip[2] = CreateItemInstance(ItemKindWeapon, kWornArmourRow, 1, 0);
  EXPECT_EQ(AutoEquip(0), 2);
  EXPECT_EQ(CanOutfitMember(0), 1);
  Unit().equip[2] = -1;
  // Two identical weapons: one in each weapon slot, two serials.
  const std::int32_t a = Held(ItemKindWeapon, kSwordA);
  const std::int32_t b = Held(ItemKindWeapon, kSwordA);
  EXPECT_EQ(CanOutfitMember(0), 1);
  EXPECT_EQ(AutoEquip(0), 1);
  EXPECT_NE(Unit().equip[0], -1);
  EXPECT_NE(Unit().equip[1], -1);
  EXPECT_NE(Unit().equip[0], Unit().equip[1]);
  EXPECT_TRUE((Unit().equip[0] == a && Unit().equip[1] == b) || (Unit().equip[0] == b && Unit().equip[1] == a));
  EXPECT_EQ(g_ItemContainers.partyItems.Count(), 0);
  EXPECT_EQ(Unit().equip[4], -1);  // the accessory is never chosen
}

TEST_F(EquipOpsTest, AutoEquipLeavesTheFixedWeaponAndOneWeaponAloneCannotFillSlotTwo) {
  SetTplU16(Unit(), tpl::Number, 245);
  const std::int32_t fixed = CreateItemInstance(ItemKindWeapon, kSwordA, 1, 0);
  Unit().equip[0] = fixed;
  Held(ItemKindWeapon, kSwordB);
  EXPECT_EQ(AutoEquip(0), 1);
  EXPECT_EQ(Unit().equip[0], fixed);
  EXPECT_NE(Unit().equip[1], -1);
  // A single weapon for a free member goes to slot 1 only, never to both.
  Reset();
  const std::int32_t only = Held(ItemKindWeapon, kSwordA);
  EXPECT_EQ(AutoEquip(0), 1);
  EXPECT_EQ(Unit().equip[0], only);
  EXPECT_EQ(Unit().equip[1], -1);
  // One weapon fitting slot 2 only is not enough to outfit a bare member.
  Reset();
  EXPECT_EQ(CanOutfitMember(0), 0);
  Held(ItemKindWeapon, kWornArmourRow);
  EXPECT_EQ(CanOutfitMember(0), 1);
}

// A member with empty hands strikes with his strength; the best equipment
// puts the sword in his hand only where it strikes harder than that (the
// sword adds 10 to the mean of strength and dexterity), and never lowers the
// attack the screen shows. A sword that would is kept as the second weapon.
TEST_F(EquipOpsTest, TheBestEquipmentNeverLowersTheAttack) {
  struct Case {
    int strength, dexterity;
    bool inHand;
  } cases[] = {{20, 20, true}, {68, 30, false}, {40, 20, true}, {41, 20, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.strength) + "/" + std::to_string(c.dexterity));
    Reset();
    Weapons.Rows[kSwordA].AttackBase = 10;
    Weapons.Rows[kSwordA].AttackFormula = 7;  // the mean of strength and dexterity
    Unit().base[ValStrength] = static_cast<std::uint16_t>(c.strength);
    Unit().base[ValDexterity] = static_cast<std::uint16_t>(c.dexterity);
    ComputeDerivedStats(&Unit());
    const int before = Unit().effective[ValAttack];
    const std::int32_t sword = Held(ItemKindWeapon, kSwordA);
    EXPECT_EQ(AutoEquip(0), 1);
    EXPECT_EQ(Unit().equip[0], c.inHand ? sword : -1);
    EXPECT_EQ(Unit().equip[1], c.inHand ? -1 : sword);
    EXPECT_GE(Unit().effective[ValAttack], before);
  }
}

TEST_F(EquipOpsTest, CompareMarksAndRemarks) {
  const std::int32_t s = CreateItemInstance(ItemKindWeapon, kSwordA, 1, 0);
  const int cell = CompareMarkCell(0, 1, s);
  EXPECT_TRUE(cell == MarkBetterCell || cell == MarkWorseCell || cell == MarkEqualCell);
  EXPECT_EQ(CompareMarkCell(3, 1, s), 0);  // an empty party slot
  EXPECT_EQ(AutoEquipRemarkText(0, 0), nullptr);  // speech byte 0: silent
  SetTplByte(Unit(), tpl::Speech, 1);
  EXPECT_STREQ(AutoEquipRemarkText(0, 0), AutoEquipNothingText);
  EXPECT_STREQ(AutoEquipRemarkText(0, 2), AutoEquipKeepText);
  EXPECT_STREQ(AutoEquipRemarkText(0, 1), AutoEquipAloneText);
}

}  // namespace
