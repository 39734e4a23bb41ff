#pragma once
// The battle messages of spells and items, and one place every one of them
// is posted through, so that a rule test can read them in order.

namespace spellmsg {
inline constexpr int StatusInflicted = 16;  // the status word from before
inline constexpr int StatusCleared = 17;    // the low byte of the status word from before
inline constexpr int Smoke = 18;
inline constexpr int Use = 32;              // the unit, the row (-1 unnamed), the use-verb byte
inline constexpr int Resisted = 33;
inline constexpr int NoEffect = 34;
inline constexpr int SpellDamage = 35;
inline constexpr int MpLoss = 36;
inline constexpr int HpGain = 37;
inline constexpr int MpGain = 38;
inline constexpr int MoraleUp = 40;
inline constexpr int MoraleDown = 41;
inline constexpr int StrengthUp = 42;
inline constexpr int StrengthDown = 43;
inline constexpr int DexterityUp = 44;
inline constexpr int DexterityDown = 45;
inline constexpr int AgilityUp = 46;
inline constexpr int AgilityDown = 47;
inline constexpr int Levitating = 48;
inline constexpr int GuardKind41 = 49;
inline constexpr int GuardKind42 = 50;
inline constexpr int GuardKind43 = 51;
inline constexpr int SpellShield = 52;
inline constexpr int LooksChanged = 64;
inline constexpr int DoubleAppeared = 65;
inline constexpr int MagicSealed = 66;
inline constexpr int Teleported = 67;
inline constexpr int TeleportFailed = 68;
inline constexpr int HarpStringBroke = 80;
}  // namespace spellmsg

// Posts the message to the battle's queue.
void PostSpellMessage(int kind, int a, int b = -1, int c = -1);
// Called with every message posted (tests read the order); null for none.
using SpellMessageObserver = void (*)(int kind, int a, int b, int c);
void SetSpellMessageObserver(SpellMessageObserver observer);
