#pragma once
// Magic and items used outside battle: the one entry of the use and
// belongings screens (PerformUse), the effect dispatcher and its handlers,
// the consumption of a used item, and the check after a use that lets a
// user who paid with the last of its HP collapse.

#include "camp/use/UseCost.h"
#include "world/tables/TargetClasses.h"

struct UnitRecord;

// Story items by item number.
inline constexpr int ItemKeyHint = 220;
inline constexpr int ItemCharm = 250;
inline constexpr int ItemCalendar = 255;
inline constexpr int ItemSummon = 261;
inline constexpr int ItemMap = 273;
inline constexpr int ItemTear = 275;
inline constexpr int ItemChalice = 276;
inline constexpr int ItemHorn = 277;
inline constexpr int ItemTownGem = 278;

// A unit of this template is never healed or cured by an item.
inline constexpr int UnhealableTemplate = 245;
inline constexpr int CharmCeiling = 600;
inline constexpr int CharmGain = 5;
inline constexpr int MoraleCeiling = 200;
inline constexpr int WardUnitsPerPower = 800;

inline constexpr const char* NoEffectText = "効果がなかった。";

// PostUseCheck's answers.
inline constexpr int AfterUseNothing = 0;
inline constexpr int AfterUseHeroFell = 1;
inline constexpr int AfterUseUserLeft = 2;

// Uses magic or an item: the user's party slot, the target's (-1 the user),
// the magic or item slot index of the user (-1 the belongings). Hands field
// effects to the camp through PendingFieldEffect. 1 when the use ended with
// a member's collapse (the caller leaves its menus), else 0. A user who
// cannot pay the cost is refused before anything happens.
int PerformUse(int userSlot, int targetSlot, int slotIndex, UseRecord use);
// The effect of a use: 1 when it took effect, 0 when it had none. The item
// is consumed and the cost paid either way.
int UseOutsideBattle(const UseRecord* use, UnitRecord* user, UnitRecord* target, int slotIndex);
// The caption naming the use, with its sound.
void AnnounceUse(const UseRecord* use);
// One unit's healing or cure; quiet leaves out "効果がなかった。". 1 when it
// took effect.
int ApplyRecoveryEffect(const UseRecord* use, UnitRecord* unit, int quiet);
// One use spent; an item used up leaves the belongings or the user's slot.
void ConsumeUsedItem(const UseRecord* use, UnitRecord* user, int slotIndex);
// After a use: 0 nothing, 1 the hero fell (game over), 2 the user left the
// party (or the party came back from the other world).
int PostUseCheck(int partySlot);

// The text of a cure's message for the status bits a unit had before it
// (null when the class names none of them).
const char* CureMessage(int category, int statusBefore);
