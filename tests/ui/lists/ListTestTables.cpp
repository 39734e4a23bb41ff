/*
 * Fills the global weapon and item tables with a handful of known rows and builds list entries
 * that point into them. The ListTables constructor allocates both tables before writing rows, and
 * its destructor frees them, so entries from SampleEntries can be looked up only while a
 * ListTables is alive. Since the tables are global, two such objects must not overlap.
 */
#include "ui/lists/ListTestTables.h"

#include <cstring>

#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

namespace liststest {

namespace {

void NameWeapon(int row, const char* name, int cls, unsigned price, const char* description) {
  WeaponRecord& w = Weapons.Rows[row];
  w.RowNumber = static_cast<std::uint16_t>(row);
  // The copy stops one byte short of the field, so the last byte keeps the fresh row's zero and
  // ends the text.
  std::strncpy(w.Name, name, sizeof w.Name - 1);
  w.Class = static_cast<std::uint8_t>(cls);
  w.Price = price;
  std::strncpy(w.Description, description, sizeof w.Description - 1);
}

void NameItem(int row, const char* name, int scroll, unsigned price, const char* description) {
  ItemRecord& r = Items.Rows[row];
  r.RowNumber = static_cast<std::uint16_t>(row);
  std::strncpy(r.Name, name, sizeof r.Name - 1);
  r.ScrollFlag = static_cast<std::uint8_t>(scroll);
  r.Price = price;
  std::strncpy(r.Description, description, sizeof r.Description - 1);
}

}  // namespace

ListTables::ListTables() {
  AllocWeaponTable(&Weapons, WeaponCount);
  AllocItemTable(&Items, ItemCount);
  NameWeapon(kSword, "鋼の剣", 3, 150, "鍛えた鋼の刃を持つ剣。扱いやすく、多くの戦士が愛用している。");
  WeaponRecord& sword = Weapons.Rows[kSword];
  sword.Requirement = 7;
  sword.AttackFormula = 7;
  sword.Bane1 = 6;
  sword.Bane2 = 255;
  sword.AttackBase = 12;
  sword.DefenceBase = 3;
  NameWeapon(kBow, "短弓", 17, 1, "狩人の使う小さな弓。");
  NameWeapon(kArmour, "革の鎧", 20, 80, "なめし革の鎧。");
  NameWeapon(kBadClassWeapon, "謎の品", 40, 10, "");
  Weapons.Rows[kBadClassWeapon].AttackFormula = 255;
  NameItem(kPotion, "傷薬", 0, 150, "傷をふさぐ薬。体力を回復する。");
  ItemRecord& potion = Items.Rows[kPotion];
  potion.EffectKind = 45;
  potion.TargetClass = 2;
  potion.PlaceOfUse = 3;
  potion.UseVerb = 4;
  potion.Duration = 0;
  NameItem(kScroll, "火の矢", 1, 40, "炎の矢を放つ呪文の巻物。");
  ItemRecord& scroll = Items.Rows[kScroll];
  scroll.EffectKind = 1;
  scroll.TargetClass = 2;
  scroll.PlaceOfUse = 2;
  scroll.UseVerb = 1;
  scroll.CostKind = 1;
  scroll.CostAmount = 12;
  scroll.Duration = 4;
  NameItem(kCheapItem, "小石", 0, 1, "");
  // Above the signed 32-bit range, so doubling or bundling this price gives the right sum only in
  // 64-bit arithmetic.
  NameItem(kBigPrice, "王冠", 0, 4000000000u, "");
}

ListTables::~ListTables() {
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
}

std::vector<ListEntry> SampleEntries(int count) {
  static const ListEntry kCycle[] = {{10, 1, kSword}, {11, 3, kPotion}, {12, 1, kBow},     {13, 4, kPotion},
                                     {14, 5, kScroll}, {15, 1, kArmour}, {16, 2, kScroll}, {17, 3, kCheapItem}};
  std::vector<ListEntry> out;
  for (int i = 0; i < count; ++i) {
    ListEntry e = kCycle[i % 8];
    // Replaces the serial from kCycle, so repeated rows can still be told apart: entry 8 is the
    // sword again, but with serial 108 instead of 100.
    e.serial = 100 + i;
    out.push_back(e);
  }
  return out;
}

}  // namespace liststest
