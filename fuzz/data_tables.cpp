// The fixed-record data tables ("Chara.dat", "Weapon.dat", "item.dat",
// "Chara.tbl", "CharaA.tbl"), read by their readers as many whole records as
// the input holds (up to the table's size), then the questions the game asks
// of every row. The first byte picks the file, the rest is its content.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/tables/DataTableFile.h"
#include "world/tables/GameTables.h"

namespace {
// The order must match the switch below: 0 to 2 have a case each, while 3 and 4 share the default,
// which looks its name up here again.
const char* const kFiles[] = {CharaTemplateFile, WeaponFile, ItemFile, EncounterFileMain, EncounterFileSecond};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The divisor is the number of names in kFiles, so the index stays inside it.
  const int which = data[0] % 5;
  ClearDataFileBytes();
  SetDataFileBytes(kFiles[which], data + 1, size - 1);
  const std::size_t bytes = size - 1;
  // Counts whole records, rounding down: 250 bytes of 100-byte records give 2, and the tail is not
  // counted. The comparison is made in size_t, so the cast to int only sees a value below
  // capacity.
  auto rows = [&](std::size_t recordSize, int capacity) {
    const std::size_t n = bytes / recordSize;
    return n < static_cast<std::size_t>(capacity) ? static_cast<int>(n) : capacity;
  };
  switch (which) {
    case 0: {
      AllocCharaTemplates(&CharaTemplates, 400);
      ReadCharaTemplates(&CharaTemplates, rows(sizeof(CharaTemplate), 400), 0);
      // Asks about the full capacity, not just the rows read, so rows the input left unfilled are
      // queried too.
      for (int n = 0; n < 400; ++n)
        if (const CharaTemplate* t = GetCharaTemplate(n))
          if (std::strlen(t->Name) >= sizeof t->Name) __builtin_trap();
      FreeCharaTemplates(&CharaTemplates);
      break;
    }
    case 1: {
      AllocWeaponTable(&Weapons, 500);
      ReadWeapons(&Weapons, rows(sizeof(WeaponRecord), 500), 0);
      for (int n = 0; n < 500; ++n) {
        const WeaponRecord* w = nullptr;
        if (!GetWeapon(&w, n) || w == nullptr) continue;
        if (std::strlen(w->Name) >= sizeof w->Name) __builtin_trap();
        // The answers are dropped here and in the item case; the calls only have to run without a
        // crash.
        IsHandWeaponClass(w);
        IsMissileWeaponClass(w);
        EquipEffectApplies(w);
        // n % 7 varies the effect number from 0 to 6 across the rows.
        for (int slot = 0; slot < 4; ++slot) WeaponHasEffect(w, n % 7, slot);
      }
      FreeWeaponTable(&Weapons);
      break;
    }
    case 2: {
      AllocItemTable(&Items, 400);
      ReadItems(&Items, rows(sizeof(ItemRecord), 400), 0);
      for (int n = 0; n < 400; ++n) {
        const ItemRecord* item = nullptr;
        if (!GetItem(&item, n) || item == nullptr) continue;
        ItemUsableInPlace(item);
        ItemKindGroup(item);
        ItemEffectFamily(item);
        ItemCategoryCode(item);
        ItemUseVerb(item);
      }
      FreeItemTable(&Items);
      break;
    }
    default: {
      // Both encounter files go through this one local table, unlike the global tables of the
      // other cases.
      EncounterTableRef table{};
      AllocEncounterTable(&table, 230);
      ReadEncounterTable(kFiles[which], &table, rows(sizeof(EncounterRow), 230), 0);
      for (int n = 0; n < 230; ++n) GetEncounterRow(&table, n);
      FreeEncounterTable(&table);
      break;
    }
  }
  ClearDataFileBytes();
  return 0;
}
