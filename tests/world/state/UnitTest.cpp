#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

namespace {

// A small template table with a few rows the tests fill in.
class UnitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocCharaTemplates(&CharaTemplates, 400);
    ASSERT_TRUE(AllocCharaTable());
  }
  void TearDown() override {
    FreeCharaTemplates(&CharaTemplates);
  }
  std::uint8_t* Template(int n) {
    return const_cast<std::uint8_t*>(reinterpret_cast<const std::uint8_t*>(GetCharaTemplate(n)));
  }
  void MakeTemplate(int n, int level, int growth, int sex = 2) {
    std::uint8_t* t = Template(n);
    t[0] = static_cast<std::uint8_t>(n);
    t[1] = static_cast<std::uint8_t>(n >> 8);
    std::strcpy(reinterpret_cast<char*>(t + 2), "テスト");
    t[24] = static_cast<std::uint8_t>(sex);
    t[45] = static_cast<std::uint8_t>(level);
    for (int k = 0; k < 8; ++k) t[46 + k] = static_cast<std::uint8_t>(growth);
    for (int k = 0; k < 3; ++k) t[54 + 2 * k] = t[55 + 2 * k] = 0xff;
    t[65] = t[66] = 0xff;
  }
};

TEST_F(UnitTest, CreateUnitCopiesTheTemplateAndCapsEveryValue) {
  MakeTemplate(50, 200, 250);
  UnitRecord u{};
  SeedRandom(7);
  CreateUnit(50, 0, &u, 0, 0);
  EXPECT_EQ(+u.serial, 1);
  EXPECT_EQ(UnitTemplateNumber(u), 50);
  EXPECT_STREQ(u.name, "テスト");
  EXPECT_EQ(UnitLevel(u), 200);
  for (int v = 0; v < UnitValueCount; ++v) {
    EXPECT_LE(+u.base[v], ValueCap);
    EXPECT_LE(+u.effective[v], ValueCap);
  }
  EXPECT_EQ(+u.working[ValHp], +u.working[ValMaxHp]);
  EXPECT_EQ(+u.nextExperience, ExpForLevel(200));
  EXPECT_EQ(+u.morale, 100);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(+u.equip[i], -1);
  // Without equipment attack and defence are the effective strength.
  EXPECT_EQ(+u.effective[ValAttack], +u.effective[ValStrength]);
  EXPECT_EQ(+u.effective[ValDefence], +u.effective[ValStrength]);
}

TEST_F(UnitTest, TemplatesOutsideTheTableAndLevelZeroAreSafe) {
  UnitRecord u{};
  CreateUnit(400, 1, &u, 0, 0);  // no such template: an empty one
  EXPECT_EQ(UnitTemplateNumber(u), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(u.templ + 2), "ダーナ・オシー");
  EXPECT_EQ(UnitLevel(u), 1);     // no hero: the level falls back to 1
  CreateUnit(-1, 0, &u, 0, 0);
  EXPECT_EQ(UnitTemplateNumber(u), 0);
}

TEST_F(UnitTest, SetUnitLevelNeverLowers) {
  MakeTemplate(60, 5, 3);
  UnitRecord u{};
  CreateUnit(60, 0, &u, 0, 0);
  u.working[ValHp] = 1;
  UnitRecord before = u;
  SetUnitLevel(0, &u, 3, 0);
  EXPECT_EQ(std::memcmp(&u, &before, sizeof u), 0);
  SetUnitLevel(0, &u, 5, 1);  // same level: only the full restore
  EXPECT_EQ(+u.working[ValHp], +u.effective[ValHp]);
  SetUnitLevel(0, &u, 8, 1);
  EXPECT_EQ(UnitLevel(u), 8);
  EXPECT_EQ(+u.nextExperience, ExpForLevel(8));
}

TEST_F(UnitTest, ChangeHpAndStatuses) {
  UnitRecord u{};
  u.working[ValMaxHp] = 100;
  u.working[ValHp] = 30;
  int change = 0;
  EXPECT_EQ(ChangeHp(&u, -50, &change, 0), 0);
  EXPECT_EQ(+u.working[ValHp], 1);
  EXPECT_EQ(change, 29);
  EXPECT_TRUE(u.status & 256);
  EXPECT_EQ(ChangeHp(&u, -5, &change, 1), 1);
  EXPECT_EQ(+u.working[ValHp], 0);
  EXPECT_EQ(ChangeHp(&u, 500, &change, 1), 1);
  EXPECT_EQ(+u.working[ValHp], 100);
  EXPECT_FALSE(u.status & 256);

  // A maximum of 0 does not divide by zero.
  u.working[ValMaxHp] = 0;
  EXPECT_EQ(HpPercent(&u), 100);

  SetTplByte(u, tpl::Resistance, 2);
  SetUnitStatus(&u, 2, 5);  // resisted: set, but no turns
  EXPECT_TRUE(u.status & 2);
  EXPECT_EQ(GetStatusTurns(&u, 2), 0);
  SetUnitStatus(&u, 64, 2);
  TickUnitStatus(&u);
  EXPECT_EQ(GetStatusTurns(&u, 64), 1);
  TickUnitStatus(&u);
  EXPECT_FALSE(u.status & 64);
}

// Equipment effects: the several sums asked in one walk match the sums asked
// one by one; the off hand (slot 1) and pieces whose situation does not
// apply count for nothing; a recovery piece speeds a status count.
TEST_F(UnitTest, EquipmentEffectSumsAndRecovery) {
  AllocWeaponTable(&Weapons, 4);
  ClearItemRegistry();
  struct Piece {
    int situation;
    WeaponEffectSlot effects[3];
  } pieces[4] = {
      {1, {{26, 3}, {27, 5}, {20, 1}}},  // main hand
      {1, {{26, 100}, {0, 0}, {0, 0}}},  // off hand: never counts
      {3, {{27, 7}, {28, 2}, {26, 4}}},
      {2, {{26, 50}, {28, 50}, {0, 0}}},  // not in this situation
  };
  UnitRecord u{};
  for (int slot = 0; slot < 4; ++slot) {
    WeaponRecord& row = Weapons.Rows[slot];
    row.RowNumber = static_cast<std::uint16_t>(slot);
    row.SituationClass = static_cast<std::uint8_t>(pieces[slot].situation);
    for (int e = 0; e < 3; ++e) row.Effects[e] = pieces[slot].effects[e];
    u.equip[slot] = CreateItemInstance(ItemKindWeapon, slot, 0, 0);
  }
  u.equip[4] = -1;
  SetEffectContext(3);
  std::uint16_t sums[4] = {};
  EquipEffectSums(&u, {26, 27, 28, 99}, sums);
  const std::uint16_t expected[4] = {7, 12, 2, 0};
  const int kinds[4] = {26, 27, 28, 99};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sums[i], expected[i]) << kinds[i];
    EXPECT_EQ(EquipEffectSum(&u, kinds[i]), expected[i]) << kinds[i];
  }

  // One recovery piece (kind 20, status 1): two turns a tick instead of one.
  SetUnitStatus(&u, 1, 5);
  TickUnitStatus(&u);
  EXPECT_EQ(GetStatusTurns(&u, 1), 3);
  TickUnitStatus(&u);
  TickUnitStatus(&u);
  EXPECT_EQ(GetStatusTurns(&u, 1), 0);
  EXPECT_FALSE(u.status & 1);
  SetEffectContext(0);
  ClearItemRegistry();
  FreeWeaponTable(&Weapons);
}

TEST_F(UnitTest, SlotsByCharacterAndPartySlot) {
  PartyAdd(0, 3);
  GetCharaUnit(3)->slot32[2] = -1;
  EXPECT_EQ(TakeMemberSlot(0, 34), -1);  // already empty: stays -1
  EXPECT_EQ(GetCharaSlot(3, 34), -1);
  EquipHandlerTable[39 + 2](0, 555);      // set slot 34
  EXPECT_EQ(GetCharaSlot(3, 34), 555);
  EXPECT_EQ(SlotGetters[13 + 2](0, 0), 555);
  EXPECT_EQ(SlotClearers[13 + 2](0, 0), 555);
  EXPECT_EQ(GetCharaSlot(3, 34), -1);
  SlotSetters[0](0, 42);
  EXPECT_EQ(+GetCharaUnit(3)->rememberedWeapon, 42);
  EXPECT_EQ(TakeCharaSlot(3, 0), 42);
  EXPECT_EQ(+GetCharaUnit(3)->rememberedWeapon, -1);
  SetCharaSlot(3, 99, 1);  // no such slot: nothing
  EXPECT_EQ(GetCharaSlot(3, 99), -1);
}

TEST_F(UnitTest, RelationsAndMoraleStayInRange) {
  AddRelation(2, 3, 500);
  EXPECT_EQ(GetRelation(2, 3), 200);
  AddRelation(2, 3, -999);
  EXPECT_EQ(GetRelation(2, 3), 0);
  AdjustCharaMorale(2, -300);
  EXPECT_EQ(+GetCharaUnit(2)->morale, 10);
  AdjustCharaMorale(2, 900);
  EXPECT_EQ(+GetCharaUnit(2)->morale, 200);
  EXPECT_EQ(GetRelation(CharaCount, 0), 0);
}

TEST_F(UnitTest, PartyRemoveCompactsAndReleasesFormationTargets) {
  PartyAdd(0, 0);
  PartyAdd(1, 4);
  PartyAdd(2, 9);
  GetCharaBlock(9)->protectedChara = 4;
  EXPECT_EQ(PartyRemove(1), 4);
  EXPECT_EQ(PartyMember(1), 9);
  EXPECT_EQ(PartyMember(2), NoPartySlot);
  EXPECT_EQ(+GetCharaBlock(9)->protectedChara, 9);
  EXPECT_EQ(PartyCount(), 2);
  EXPECT_EQ(FindPartySlot(4), NoPartySlot);
}

TEST_F(UnitTest, FindFreeCharaSlotPrefersNeverUsedRecords) {
  for (int id = 24; id <= 31 && id < CharaCount; ++id) GetCharaUnit(id)->serial = id;
  GetCharaUnit(26)->serial = 0;
  EXPECT_EQ(FindFreeCharaSlot(), 26);
  GetCharaUnit(26)->serial = 1;
  const int last = CharaCount - 1 < 31 ? CharaCount - 1 : 31;
  for (int id = 24; id <= last; ++id) GetCharaRecord(id)->timeStamp = 100;
  GetCharaRecord(28)->timeStamp = 5;
  EXPECT_EQ(FindFreeCharaSlot(), 28);
  for (int id = 24; id <= last; ++id) PartyAdd(id - 24 < 5 ? id - 24 : 0, id);
  EXPECT_NE(FindFreeCharaSlot(), NoChara);  // only five can be in the party
}

}  // namespace

namespace {

TEST(CharaNames, PatternZeroLeavesLongNamesAndUniqueNamesEnd) {
  ASSERT_TRUE(AllocCharaTable());
  char name[NameSize] = {};
  std::strcpy(name, "アアアアアアアア");  // eight characters: nothing appended
  EXPECT_EQ(GiveRandomName(0, name, 2), 0);
  EXPECT_STREQ(name, "アアアアアアアア");
  std::strcpy(name, "アア");
  EXPECT_EQ(GiveRandomName(0, name, 2), 6);
  EXPECT_EQ(std::strlen(name), 18u);

  // Another record already has the name a pattern-0 draw would give: the
  // draw is repeated from the original name until it differs.
  UnitRecord* other = GetCharaUnit(3);
  UnitRecord* unit = GetCharaUnit(4);
  std::strcpy(unit->name, "ゴブ");
  SeedRandom(5);
  GiveUniqueRandomName(unit, 4);
  std::memcpy(other->name, unit->name, NameSize);
  std::strcpy(unit->name, "ゴブ");
  SeedRandom(5);
  GiveUniqueRandomName(unit, 4);
  EXPECT_STRNE(unit->name, other->name);
  EXPECT_EQ(std::strncmp(unit->name, "ゴブ　", 6), 0);

  // A name too long to append to is kept even when another has it.
  std::strcpy(other->name, "アアアアアアアアア");
  std::strcpy(unit->name, "アアアアアアアアア");
  GiveUniqueRandomName(unit, 4);
  EXPECT_STREQ(unit->name, "アアアアアアアアア");
  FreeCharaTable();
}

}  // namespace
