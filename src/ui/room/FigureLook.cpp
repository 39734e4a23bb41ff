/*
 * Turns a character or a party slot into the cells its figure is drawn from; the slot lookup only
 * checks the slot and passes its character on.
 */
#include "ui/room/FigureLook.h"

#include "ui/pictures/PictureIds.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

int CharaFigureLook(int chara, int* picture, int* base, int* sizeClass) {
  const UnitRecord* unit = GetCharaUnit(chara);
  int cell = 0;
  if (unit == nullptr || GetUnitPictureId(unit, &cell, 1) == 0 || cell <= 0) return 0;
  int size = GetPictureClass(unit);
  // A class outside 0-2 would index past the three shadow cells.
  if (size < 0 || size > 2) size = 0;
  if (picture != nullptr) *picture = cell;
  if (base != nullptr) *base = ShadowCells[size];
  if (sizeClass != nullptr) *sizeClass = size;
  return 1;
}

int MemberFigureLook(int partySlot, int* picture, int* base, int* sizeClass) {
  if (partySlot < 0 || partySlot >= PartySlotCount || !IsPartySlotUsed(partySlot)) return 0;
  return CharaFigureLook(PartyMember(partySlot), picture, base, sizeClass);
}
