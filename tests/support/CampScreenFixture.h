#pragma once
// A party of the hero and one companion with zeroed tables, for the camp's
// screens driven through their menus; the message speed is the fastest so
// that announcements close by themselves.

#include <cstring>

#include "ui/hud/FieldHud.h"
#include "support/PartyItemsFixture.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "world/items/ItemInstance.h"
#include "world/state/Unit.h"

class CampScreenFixture : public PartyItemsFixture {
 protected:
  static constexpr int kHero = 0;
  static constexpr int kCompanion = 6;
  void SetUp() override {
    PartyItemsFixture::SetUp();
    for (int i = 0; i < ItemCount; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    for (int i = 0; i < WeaponCount; ++i) Weapons.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    g_GameHeader.options.messageSpeed = 4;
    LocationKind = LocationWorldMap;
    // Set here as well as before every test: a test may set the fixture up
    // again within itself.
    SubScreenState = 0;
    SubScreenInnerState = 0;
    // The panels' layout an earlier screen of this process left (the field's
    // bottom panels, say) would move the member markers.
    EndHudPanels();
    AddMember(0, kHero, "Hero");
    AddMember(1, kCompanion, "Mia");
  }
  void TearDown() override { PartyItemsFixture::TearDown(); }
  static void AddMember(int slot, int chara, const char* name) {
    BlankMember(chara);
    UnitRecord& u = *GetCharaUnit(chara);
    u.working[ValMaxHp] = u.working[ValHp] = 100;
    u.working[ValMaxMp] = u.working[ValMp] = 50;
    std::memcpy(u.name, name, std::strlen(name));
    g_PartyRecord.slots[slot] = chara;
  }
  static UnitRecord& Unit(int chara) { return *GetCharaUnit(chara); }
  // A weapon-table row of that class and one instance of it in the belongings.
  static std::int32_t HoldWeapon(int row, int weaponClass, int listFlag = 0) {
    WeaponRecord& w = Weapons.Rows[row];
    w.Class = static_cast<std::uint8_t>(weaponClass);
    w.ListFlag = static_cast<std::uint8_t>(listFlag);
    w.AttackBase = 10;
    w.DefenceBase = 10;
    std::memcpy(w.Name, "Gear", 4);
    const int kind = weaponClass < 20 ? ItemKindWeapon : weaponClass - 18;
    const std::int32_t serial = CreateItemInstance(kind, row, ItemStateEquipment, 0);
    AddPartyItem(serial);
    return serial;
  }
  static std::int32_t HoldItem(int row, int listFlag = 0) {
    ItemRecord& r = Items.Rows[row];
    r.ListFlag = static_cast<std::uint8_t>(listFlag);
    r.UseVerb = 3;
    std::memcpy(r.Name, "Herb", 4);
    const std::int32_t serial = CreateItemInstance(ItemKindItem, row, ItemStateItem, 1);
    AddPartyItem(serial);
    return serial;
  }
  static bool Held(std::int32_t serial) {
    for (auto s : g_ItemContainers.partyItems.serials)
      if (s == serial) return true;
    return false;
  }
};
