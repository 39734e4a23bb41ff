/*
 * Turns an item or weapon number into labelled text rows and shows them with an icon and a wrapped
 * description. GetItemDetailTexts only fills a struct and draws nothing; DrawItemRows lays that
 * struct out on the shared ItemDetailSprites, creating sprites as needed. An entry that cannot be
 * resolved clears the display through ClearItemRows.
 */
#include "ui/items/ItemDetail.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/HeldSprite.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/TextStore.h"
#include "ui/common/Cp932Text.h"
#include "ui/items/ItemTexts.h"
#include "ui/lists/ListRows.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"

ItemDetailSlots ItemDetailSprites = {};

namespace {

// Copies the value, cut to the row's buffer and ended with a zero byte. The label is kept only as
// a pointer, so its text must outlive the struct.
void SetValue(ItemDetailTexts& t, int row, const char* label, std::string_view value) {
  t.labels[row] = label;
  const std::size_t n = value.size() < sizeof t.values[row] - 1 ? value.size() : sizeof t.values[row] - 1;
  std::memcpy(t.values[row], value.data(), n);
  t.values[row][n] = '\0';
}

// A byte where 255 means none reads as 0.
int NoneAsZero(int v) { return v == 255 ? 0 : v; }

// Pads with zeros to three digits between blanks: 7 becomes two blanks, 007 and one blank.
std::string Number3(int v) {
  char text[16];
  std::snprintf(text, sizeof text, "  %03d ", v);
  return text;
}

void SetDetailText(SpriteHandle* sprite, std::string_view text, int x, int y) {
  if (text.empty()) ClearSpriteText(sprite);
  else SetSpriteTextAt(sprite, 0, text.data(), static_cast<int>(text.size()), x, y);
}

// Reuses a sprite already in the slot, so drawing again does not create a second one.
SpriteHandle* Make(SpriteHandle*& slot) {
  if (slot == nullptr) CreateHeldSprite(&slot);
  return slot;
}

}  // namespace

bool GetItemDetailTexts(int id, int kind, ItemDetailTexts* out) {
  if (out == nullptr) return false;
  // Everything is gathered in t and copied out only on success, so a false answer leaves *out as
  // it was.
  ItemDetailTexts t;
  if (kind == EntryKindWeapon) {
    const WeaponRecord* w = nullptr;
    if (id < 0 || id >= Weapons.Count || !GetWeapon(&w, id)) return false;
    t.rows = 8;
    t.icon = WeaponClassIcon(w->Class);
    SetValue(t, 0, ItemTexts[WeaponLabelText + 0], ItemTextOf(WeaponClassText, WeaponClassCount, w->Class));
    SetValue(t, 1, ItemTexts[WeaponLabelText + 1], FieldText(w->Name, sizeof w->Name));
    SetValue(t, 2, ItemTexts[WeaponLabelText + 2],
             ItemTextOf(EquipQualificationText, EquipQualificationCount, w->Requirement));
    SetValue(t, 3, ItemTexts[WeaponLabelText + 3],
             ItemTextOf(WorkingStatText, WorkingStatCount, NoneAsZero(w->AttackFormula)));
    SetValue(t, 4, ItemTexts[WeaponLabelText + 4],
             ItemTextOf(CreatureGroupText, CreatureGroupCount, NoneAsZero(w->Bane1)));
    SetValue(t, 5, ItemTexts[WeaponLabelText + 5],
             ItemTextOf(CreatureGroupText, CreatureGroupCount, NoneAsZero(w->Bane2)));
    SetValue(t, 6, ItemTexts[WeaponLabelText + 6], Number3(w->AttackBase));
    SetValue(t, 7, ItemTexts[WeaponLabelText + 7], Number3(w->DefenceBase));
    // Points into the weapon's record and gives the size of the field, not of the text;
    // DrawItemRows finds the text's end with FieldText.
    t.description = w->Description;
    t.descriptionSize = sizeof w->Description;
    *out = t;
    return true;
  }
  const ItemRecord* r = nullptr;
  if (id < 0 || id >= Items.Count || !GetItem(&r, id)) return false;
  t.rows = 7;
  // With a ScrollFlag of 1, EntryKindItem asks for icon 2 and the other kinds for icon 1.
  t.icon = ItemKindIcon(kind == EntryKindItem ? r->ScrollFlag + 1 : r->ScrollFlag);
  for (int i = 0; i < 7; ++i) t.labels[i] = ItemTexts[ItemLabelText + i];
  // A sealed entry shows a fixed name and description and no values in rows 1 to 6. Its record is
  // still needed for the icon.
  if (kind == EntryKindSealed) {
    SetValue(t, 0, t.labels[0], SealedScrollName);
    for (int i = 1; i < 7; ++i) SetValue(t, i, t.labels[i], NoValueText);
    t.description = ItemTexts[SealedScrollText];
    // Counts the terminator too, so the size covers the whole field as sizeof does for the other
    // kinds.
    t.descriptionSize = static_cast<int>(std::strlen(t.description)) + 1;
    *out = t;
    return true;
  }
  SetValue(t, 0, t.labels[0], FieldText(r->Name, sizeof r->Name));
  SetValue(t, 1, t.labels[1], ItemTextOf(ItemEffectText, ItemEffectCount, r->EffectKind));
  SetValue(t, 2, t.labels[2], ItemTextOf(TargetText, TargetCount, r->TargetClass));
  SetValue(t, 3, t.labels[3], ItemTextOf(PlaceOfUseText, PlaceOfUseCount, r->PlaceOfUse));
  // Cost kind 0 shows its text without an amount; for other kinds an amount of 5 follows the text
  // as 005.
  if (r->CostKind == 0) {
    SetValue(t, 4, t.labels[4], ItemTexts[CostKindText]);
  } else {
    char cost[48];
    std::snprintf(cost, sizeof cost, "%s  %03d ", ItemTextOf(CostKindText, CostKindCount, r->CostKind),
                  static_cast<int>(r->CostAmount));
    // SetValue copies the characters, so the local buffer may end with this block.
    SetValue(t, 4, t.labels[4], cost);
  }
  SetValue(t, 5, t.labels[5], ItemTextOf(ItemQualificationText, ItemQualificationCount, r->UseRestriction));
  SetValue(t, 6, t.labels[6], ItemTextOf(DurationText, DurationCount, r->Duration));
  t.description = r->Description;
  t.descriptionSize = sizeof r->Description;
  *out = t;
  return true;
}

void DrawItemRows(int id, int kind) {
  ItemDetailTexts t;
  if (!GetItemDetailTexts(id, kind, &t)) {
    ClearItemRows();
    return;
  }
  SpriteHandle* icon = Make(ItemDetailSprites.icon);
  PlaceSprite(icon, EditionCell(t.icon), DetailX, DetailIconY, DetailPriority);
  for (int i = 0; i < 8; ++i) {
    // An item has 7 rows, so the eighth row left by a weapon shown before is destroyed here.
    if (i >= t.rows) {
      DestroySprite(&ItemDetailSprites.labels[i]);
      DestroySprite(&ItemDetailSprites.values[i]);
      continue;
    }
    const int y = DetailRowY + DetailRowStep * i;
    SpriteHandle* label = Make(ItemDetailSprites.labels[i]);
    SpriteHandle* value = Make(ItemDetailSprites.values[i]);
    SetSpritePriority(label, DetailPriority);
    SetSpritePriority(value, DetailPriority);
    SetDetailText(label, t.labels[i], DetailX, y);
    SetDetailText(value, t.values[i], DetailValueX, y);
  }
  const std::string_view description = FieldText(t.description, static_cast<std::size_t>(t.descriptionSize));
  if (description.empty()) {
    // The icon's sprite also carries the description, so only its text is cleared and the icon
    // stays.
    ClearSpriteText(icon);
    return;
  }
  char* wrapped = new char[description.size() + 1];
  std::memcpy(wrapped, description.data(), description.size());
  wrapped[description.size()] = '\0';
  // WrapText receives the address of the pointer and so can put another buffer in its place. That
  // is why the text lies in a new[] array and the delete[] below goes by what wrapped holds
  // afterwards.
  WrapText(&wrapped, DetailLineBytes);
  SetDetailText(icon, wrapped, DetailX, DetailDescriptionY);
  delete[] wrapped;
}

// Destroys the sprites instead of blanking them; the next DrawItemRows creates them again through
// Make.
void ClearItemRows() {
  DestroySprite(&ItemDetailSprites.icon);
  for (SpriteHandle*& s : ItemDetailSprites.labels) DestroySprite(&s);
  for (SpriteHandle*& s : ItemDetailSprites.values) DestroySprite(&s);
}
