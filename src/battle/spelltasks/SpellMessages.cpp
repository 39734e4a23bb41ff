#include "battle/spelltasks/SpellMessages.h"

#include "hooks/BattleHooks.h"

namespace {
SpellMessageObserver g_Observer = nullptr;
}

void PostSpellMessage(int kind, int a, int b, int c) {
  if (g_Observer != nullptr) g_Observer(kind, a, b, c);
  PostBattleMessage(kind, a, b, c);
}

void SetSpellMessageObserver(SpellMessageObserver observer) { g_Observer = observer; }
