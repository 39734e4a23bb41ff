#pragma once
// The cast/use window's rules, apart from its task.

#include <cstdint>

struct UnitRecord;

// Whether the thing in slot `slot` (0-7) of the window's group can be used
// now: a spell must pass CanCastSpell, a scroll or an item CanUseScroll; no
// magic while it is sealed for everybody.
int SpellItemUsableNow(int kind, const UnitRecord* member, int slot);
// The refusal of the chosen thing in the battle's state (a double already
// made, a creature already called, the ward used), null when it may go on.
const char* SpellItemRefusal(int kind, const UnitRecord* member, std::int32_t id, int slot);
