/*
 * Takes a character into the party, either by id or by first making a character record from a met
 * unit; the second way hands its new id to the first, so the joining steps are kept in one place.
 */
#include "field/life/CompanionJoin.h"

#include <cstdint>

#include "world/state/MemberReactions.h"
#include "world/state/SeenBits.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

int AddJoiningCharacter(int id) {
  const UnitRecord* unit = GetCharaUnit(id);
  if (unit == nullptr || FindPartySlot(id) != NoPartySlot) return 0;
  CompactPartySlots();
  // The count serves as the slot index, which holds only because the slots were just closed up.
  const int slot = PartyCount();
  if (slot >= PartySlotCount) return 0;
  ReactToMemberChange(id, 1);
  PartyAdd(slot, id);
  ClearCharaStamp(id);
  const int templ = UnitTemplateNumber(*unit);
  SetEventBit(static_cast<std::uint16_t>(templ));
  SetMetBit(templ, UnitPortrait(*unit));
  MarkCharacterSeen(templ, UnitPortrait(*unit));
  return 1;
}

int AddJoiningUnit(const UnitRecord& unit) {
  CompactPartySlots();
  if (PartyCount() >= PartySlotCount) return -1;
  const int id = FindFreeCharaSlot();
  if (id == NoChara) return -1;
  DeleteChara(id);
  AddCharaFromUnit(id, &unit);
  InitRelationsToward(id);
  AddJoiningCharacter(id);
  return id;
}
