#pragma once
// Spells, scrolls, items, a weapon's built-in effect and the opening item
// of the special companion in battle. One resolver reads the action the
// actor's battle unit holds, pays the cost, shows the casting, finds the
// targets, starts one effect task per target and waits for all of them,
// then uses up the scroll or item, turns the actor back, takes the fallen
// off the field and lets the party react.
//
// The effect is chosen by the action's effect code, whose high nibble is
// the effect class. An action that names no row, a code without a handler
// or a target outside the sixteen slots ends in "no effect".

#include <cstdint>

struct ItemRecord;
struct UnitOrder;
struct UnitRecord;

// Where the action comes from.
inline constexpr int SourceMagic = 0;     // magic slots 16-23 (three spells, five scrolls)
inline constexpr int SourceItem = 1;      // item slots 32-39
inline constexpr int SourceWeapon = 2;    // the weapon's built-in effect
inline constexpr int SourceTurnItem = 3;  // the companion's opening item (the order names the row)

// Target codes beside the unit slots 0-15 and 255 (none).
inline constexpr int TargetOwnSide = 224;
inline constexpr int TargetOtherSide = 208;
inline constexpr int TargetEverybody = 240;

// Cost classes: the action's time multiplier.
inline constexpr int CostClassLight = 0;
inline constexpr int CostClassHeavy = 3;

// What an action names, read afresh from the actor's battle unit.
struct ActionContext {
  int kind = 0;
  int actor = 0;
  std::int32_t id = -1;  // row number (byNumber) or instance serial
  int byNumber = 0;
  const ItemRecord* row = nullptr;
  int code = 0;
  int targets[2] = {255, 255};  // unit slot, a side code or 255
  int cell = 0;
};

// The order record a source kind keeps its action in (null for a bad kind
// or slot).
UnitOrder* ActionOrder(int kind, int actor);
// Resolves the actor's action; 0 when it names no row.
int ResolveActionContext(int kind, int actor, ActionContext* out);
// The target a row's target kind gives: the chosen unit, the actor, a side
// code or 255.
int ResolveTargetKind(int kind, int actor, int targetKind, std::int32_t chosen);
// The present, active units 0-9 a side code reaches, in slot order; a unit
// slot gives itself when present; other values nothing. Returns the count.
int CollectTargets(int actor, int target, int out[16]);
int IsSideCode(int target);

// Pays the cost, announces the action and shows the casting; 1 when paying
// the cost felled the actor. The amount paid goes to *outPaid.
int CastEffectCommon(int kind, int actor, int* outPaid);
// The handler of the action's effect class; returns the cost class.
int RunActionHandler(int kind, int actor);

// The three ways of resolving an action. ResolveActionEffect returns 1 when
// the actor itself fell; the cost class goes to *outCostClass.
int ResolveActionEffect(int actor, int kind, int* outCostClass);
void ResolveActionEffectPlain(int actor, int kind);
void ResolveActionEffectBare(int actor, int kind);  // deluxe edition

// The special companion draws one of its support rows and uses it on
// itself (deluxe edition).
void UseTurnItem(int k);
// 1 when the fighter holds any spell or scroll at all.
int CanUseMagicAtAll(const UnitRecord* unit);
