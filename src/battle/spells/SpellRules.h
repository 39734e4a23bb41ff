#pragma once
// The rules of magic: whether a unit may cast a spell or use a scroll, what a
// spell costs, whether it takes hold on a target and by how much it heals,
// raises or lowers. The rules keep no state; they read the item row of the
// spell or item and the unit records, draw from the game generator and change
// the target's record only where their name says so.
//
// A rule is given an identifier and byNumber: set, the identifier is an item
// row number (a spell slot or a weapon's built-in effect); clear, it is the
// serial of an item instance (a scroll or an item) whose table number names
// the row. An identifier that names no row has no effect.

#include <cstdint>

#include "world/records/UnitStatus.h"  // the status bits the rules read

struct UnitRecord;
struct ItemRecord;

// Status codes of StatusSpellRoll.
inline constexpr int StatusCodeBinding = 24;
inline constexpr int StatusCodeSeal = 25;
inline constexpr int StatusCodePanic = 28;
inline constexpr int StatusCodeSleep = 29;
inline constexpr int StatusCodeParalysis = 30;

// Cost kinds of a row.
inline constexpr int CostKindMp = 1;
inline constexpr int CostKindHp = 2;

// The row an identifier names, or null.
const ItemRecord* SpellRow(std::int32_t id, int byNumber);

int CanCastSpell(int rowNumber, const UnitRecord* unit);
int CanUseScroll(std::int32_t serial, const UnitRecord* unit);
// Writes the cost kind and amount (both 0 when no row); returns the kind.
int GetSpellCost(std::int32_t id, int* outKind, int* outAmount, int byNumber);
int GetEffectPower(std::int32_t id, int* outPower, int byNumber);
void GetEffectPowerPair(std::int32_t id, int* outHp, int* outMp, int byNumber);

// The success roll of strength b against resistance c shared by the cure,
// charm, status and lowering rules.
int SpellSuccessRoll(int b, int c);

int CureSucceeds(std::int32_t id, const UnitRecord* target, int byNumber);
int CurePoisonAndParalysis(std::int32_t id, UnitRecord* target, int byNumber);
int CureMindStatuses(std::int32_t id, UnitRecord* target, int byNumber);
int CureBinding(std::int32_t id, UnitRecord* target, int byNumber);
int CureAllStatuses(std::int32_t id, UnitRecord* target, int byNumber);

int DrainHpAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber);
int DrainMpAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber);
void MpLossAmount(std::int32_t id, const UnitRecord* target, int* outAmount, int byNumber);

int CharmRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, const UnitRecord* target,
              int* outTurns, int byNumber);
int StatusSpellRoll(std::int32_t id, int statusCode, const UnitRecord* caster, const UnitRecord* target, int* outTurns,
                    int byNumber);
int CastCharm(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
              int byNumber);
int CastSleep(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber);
int CastParalysis(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber);
int CastBinding(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber);
int CastPanic(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber);
int CastSeal(std::int32_t id, const UnitRecord* caster, UnitRecord* target, int byNumber);

int GiveTimedBuff(std::int32_t id, UnitRecord* target, int slot, int kind, int byNumber);

void RaiseStrength(std::int32_t id, UnitRecord* target, int byNumber);
void RaiseAgility(std::int32_t id, UnitRecord* target, int byNumber);
void RaiseDexterity(std::int32_t id, UnitRecord* target, int byNumber);
void RaiseMorale(std::int32_t id, UnitRecord* target, int byNumber);

int StatDownRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster,
                 const UnitRecord* target, int* outAmount, int byNumber);
int MoraleDownRoll(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster,
                   const UnitRecord* target, int* outAmount, int byNumber);
int LowerStrength(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                  int byNumber);
int LowerAgility(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                 int byNumber);
int LowerDexterity(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                   int byNumber);
int LowerMorale(std::int32_t id, int casterIsFoe, int targetIsFoe, const UnitRecord* caster, UnitRecord* target,
                int byNumber);

// Damage codes: 1, 2 fire; 3, 4 lightning; 5, 6 cold; 7, 8, 13 no element.
int SpellDamageRoll(std::int32_t id, int damageCode, int casterIsFoe, const UnitRecord* caster,
                    const UnitRecord* target, int* outAmount, int byNumber);
int BanishRoll(std::int32_t id, const UnitRecord* target, int byNumber);
int InsightRoll(std::int32_t id, const UnitRecord* target, int* outPower, int byNumber);
