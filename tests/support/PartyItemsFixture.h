#pragma once
// A party with zeroed weapon and item tables, for the camp's item rules (the
// party, the registry and the belongings start empty, as every test's do);
// the character table is given back as it was.

#include <gtest/gtest.h>

#include <cstring>

#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

// The companion the camp tests take into the party, and an item that heals
// HP (category 0x00).
inline constexpr int kCompanionChara = 6;
inline constexpr int kHealRow = 181;

class PartyItemsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (g_CharaTable.records == nullptr) {
      ASSERT_TRUE(AllocCharaTable());
      ownsCharas_ = true;
    }
    AllocWeaponTable(&Weapons, WeaponCount);
    AllocItemTable(&Items, ItemCount);
  }
  void TearDown() override {
    FreeWeaponTable(&Weapons);
    FreeItemTable(&Items);
    if (ownsCharas_) FreeCharaTable();
    ownsCharas_ = false;
  }
  // Character id's unit emptied: nothing worn, no spells or items, a
  // wearer of either sex who may use every weapon category.
  static void BlankMember(int id) {
    UnitRecord& u = *GetCharaUnit(id);
    std::memset(&u, 0, sizeof u);
    for (auto& e : u.equip) e = -1;
    for (auto& s : u.slot16) s = -1;
    for (auto& s : u.slot32) s = -1;
    u.rememberedWeapon = -1;
    std::memset(u.templ + tpl::WeaponCategories, 0xff, 4);
    SetTplByte(u, tpl::Sex, 2);
  }

 private:
  bool ownsCharas_ = false;
};
