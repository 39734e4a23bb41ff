/*
 * Builds an encounter group out of copies of the party's own units and checks what each copy
 * keeps, loses or resets. The fixture puts characters 0 and 4 in the first two party slots, the
 * test edits their records, and MakeDoublesGroup then fills the group it is given.
 */
#include <gtest/gtest.h>

#include "world/groups/EncounterGroups.h"
#include "world/groups/GroupFillers.h"
#include "battle/state/FighterValues.h"
#include "world/records/GameHeader.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

class DoublesGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    SetPartySlot(0, 0);
    SetPartySlot(1, 4);
  }
};

TEST_F(DoublesGroupTest, EachMemberGetsADoubleWithoutItsFixedPieces) {
  UnitRecord* hero = GetCharaUnit(0);
  UnitRecord* second = GetCharaUnit(4);
  for (UnitRecord* u : {hero, second}) {
    for (auto& e : u->equip) e = -1;
    for (auto& s : u->slot16) s = -1;
  }
  const std::int32_t fixed = CreateItemInstance(1, 460, 16, 0);
  const std::int32_t plain = CreateItemInstance(1, 10, 16, 0);
  hero->equip[0] = fixed;
  hero->equip[2] = plain;
  second->equip[0] = plain;
  // The low nine bits are set so the copy shows which ones it drops: 0x1ff & ~0x180 leaves 0x7f,
  // so bits 7 and 8 go.
  SetTplU16(*hero, fighter::FlagWord, 0x1ff);
  SetUnitLevelByte(*hero, 7);
  hero->working[ValHp] = 33;
  hero->morale = 150;

  EncounterGroup* group = NewEncounterGroup();
  ASSERT_NE(group, nullptr);
  // Nonzero beforehand, so the zeros expected at the end must come from MakeDoublesGroup.
  group->family = 3;
  group->approach = 1;
  MakeDoublesGroup(group, 290);
  EXPECT_EQ(group->memberCount, 2);
  const Combatant& d = group->members[0];
  EXPECT_EQ(UnitTemplateNumber(d), 290);
  EXPECT_EQ(FighterFlags(d), 0x1ff & ~0x180);
  EXPECT_EQ(UnitLevel(d), 7);
  EXPECT_EQ(d.working[ValHp], 33);
  EXPECT_EQ(d.morale, 150);
  EXPECT_NE(d.equip[0], fixed);  // the fixed weapon stays with its owner
  EXPECT_EQ(d.equip[2], plain);
  EXPECT_EQ(group->members[1].equip[0], plain);
  EXPECT_EQ(group->family, 0);
  EXPECT_EQ(group->approach, 0);
  FreeEncounterGroup(group);
}

}  // namespace
