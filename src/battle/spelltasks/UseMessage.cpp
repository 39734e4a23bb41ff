/*
 * Looks up the two texts of a use message, the verb and the object's name, and hands them on with
 * the unit.
 */
#include "battle/spelltasks/UseMessage.h"

#include <cstdint>
#include <string>

#include "battle/messages/BattleMessageKinds.h"
#include "battle/spells/SpellRules.h"
#include "ui/common/Cp932Text.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

void PostRowUseMessage(int unit, int row, int verbByte) {
  // ItemUseVerb takes a whole record, so a blank one is made to carry just the byte.
  ItemRecord verbRow{};
  verbRow.UseVerb = static_cast<std::uint8_t>(verbByte);
  const char* verb = ItemUseVerb(&verbRow);
  const ItemRecord* named = row >= 0 ? SpellRow(row, 1) : nullptr;
  const std::string object = named != nullptr ? std::string(FieldText(named->Name, sizeof named->Name)) : std::string();
  PostUseMessage(unit, object.empty() ? nullptr : object.c_str(), verb);
}
