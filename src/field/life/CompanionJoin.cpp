#include "field/life/CompanionJoin.h"

#include <cstdint>

#include "world/state/MemberReactions.h"
#include "shell/SeenBits.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

int AddJoiningCharacter(int id) {
  const UnitRecord* unit = GetCharaUnit(id);
  if (unit == nullptr || FindPartySlot(id) != NoPartySlot) return 0;
  CompactPartySlots();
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
