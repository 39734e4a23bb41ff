/*
 * Hands each spell message to an optional observer and then posts it, first turning the row number
 * and verb byte of a use message into texts.
 */
#include "battle/spelltasks/SpellMessages.h"

#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/spells/SpellRules.h"
#include "ui/common/Cp932Text.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
SpellMessageObserver g_Observer = nullptr;
}

void PostSpellMessage(int kind, int a, int b, int c) {
  if (g_Observer != nullptr) g_Observer(kind, a, b, c);
  if (kind != spellmsg::Use) {
    PostBattleMessage(kind, a, b, c);
    return;
  }
  // The use message carries the row's name (b, -1 unnamed) and the verb of
  // the use-verb byte c as texts.
  ItemRecord verbRow{};
  // ItemUseVerb reads the verb from a row, so a blank row carries the byte to it.
  verbRow.UseVerb = static_cast<std::uint8_t>(c);
  const char* verb = ItemUseVerb(&verbRow);
  const ItemRecord* row = b >= 0 ? SpellRow(b, 1) : nullptr;
  // Kept as a string so the text outlives the post call; a missing row or empty name posts
  // nullptr.
  const std::string object = row != nullptr ? std::string(FieldText(row->Name, sizeof row->Name)) : std::string();
  PostUseMessage(a, object.empty() ? nullptr : object.c_str(), verb);
}

void SetSpellMessageObserver(SpellMessageObserver observer) { g_Observer = observer; }
