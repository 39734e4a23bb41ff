/*
 * Builds a battlefield in which spell selection can be tested with known numbers. Setup fills a
 * shared item table and sets the place context, and teardown undoes both in reverse order. A test
 * places units first, then shapes rows, traits and spell slots, because the unit helpers write
 * straight into the fighter record of a placed unit.
 */
#pragma once
// A battle for the spell choice: the BattleFixture's empty field with an item
// table of 400 rows, each row castable in battle at no cost unless a test
// says otherwise; a row's effect code follows from its row number.

#include <cstring>

#include "../BattleFixture.h"
#include "battle/ai/AutoAction.h"
#include "battle/state/FighterValues.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

// Rows by effect code (ItemCategoryCodeOfRow).
namespace airow {
// The effect code belongs to the row number, so SetRow cannot change it. A test needing several
// spells of one code uses neighbouring rows: Fire, Fire + 1 and Fire + 2 tie on code and differ
// only in power.
inline constexpr int Fire = 0;            // B0
inline constexpr int FireGroup = 5;       // A0
inline constexpr int Lightning = 8;       // B1
inline constexpr int LightningGroup = 13; // A1
inline constexpr int Cold = 16;           // B2
inline constexpr int ColdGroup = 21;      // A2
inline constexpr int Plain = 24;          // B3
inline constexpr int PlainGroup = 29;     // A4
inline constexpr int DrainHp = 32;        // 30
inline constexpr int DrainMp = 35;        // 40
inline constexpr int MpLoss = 38;         // B5
inline constexpr int MpLossGroup = 43;    // A6
inline constexpr int Banish = 46;         // A3
inline constexpr int WholeSide = 49;      // A5
inline constexpr int LookChange = 50;     // 80
inline constexpr int LookSelf = 51;       // 86
inline constexpr int Double = 52;         // 8C
inline constexpr int Smoke = 56;          // 54
inline constexpr int Summon20 = 57;       // C3
inline constexpr int Summon21 = 58;       // C1
inline constexpr int Summon22 = 59;       // C2
inline constexpr int Summon23 = 60;       // C0
inline constexpr int Binding = 61;        // 50
inline constexpr int BindingGroup = 66;   // 51
inline constexpr int Seal = 69;           // 52
inline constexpr int SealGroup = 74;      // 53
inline constexpr int Charm = 77;          // 56
inline constexpr int Panic = 80;          // 55
inline constexpr int Sleep = 83;          // 57
inline constexpr int Paralysis = 86;      // 58
inline constexpr int MoraleUp = 89;       // 82
inline constexpr int MoraleDown = 97;     // 96
inline constexpr int StrengthUp = 100;    // 85
inline constexpr int StrengthDown = 108;  // 90
inline constexpr int Levitation = 148;    // 81
inline constexpr int GuardA = 159;        // 61
inline constexpr int GuardB = 164;        // 60
inline constexpr int GuardC = 169;        // 62
inline constexpr int Resistance = 172;    // 70
inline constexpr int ResistanceGroup = 177;  // 71
inline constexpr int Ward = 180;          // D2
inline constexpr int Heal = 181;          // 00
inline constexpr int HealGroup = 186;     // 01
inline constexpr int MpRestore = 189;     // 10
inline constexpr int CurePoison = 194;    // 20
inline constexpr int CureMind = 204;      // 21
inline constexpr int CureBinding = 199;   // 22
inline constexpr int CureAll = 212;       // 24
inline constexpr int RandomSummon = 289;  // C4
}  // namespace airow

class AiFixture : public BattleFixture {
 public:
  void SetUp() override {
    BattleFixture::SetUp();
    AllocItemTable(&Items, ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
      ItemRecord& r = Items.Rows[i];
      r.RowNumber = static_cast<std::uint16_t>(i);
      r.PlaceOfUse = 2;
      r.ScrollFlag = 1;
      r.TargetClass = 4;
      r.EffectPower = 10;
    }
    // The place context and the candidate list outlive a single test, so both are set here and
    // reset in TearDown; otherwise one test's candidates could leak into the next.
    SetPlaceContext(4);
    ClearAiCandidates();
  }
  void TearDown() override {
    ClearAiCandidates();
    SetPlaceContext(0);
    FreeItemTable(&Items);
    BattleFixture::TearDown();
  }

  static ItemRecord& Row(int n) { return Items.Rows[n]; }
  // Leaving out the power resets it to 10 rather than keeping the old value. Cost, place of use
  // and scroll flag stay as they were.
  static void SetRow(int n, int kind, int targetKind, int power = 10) {
    Row(n).EffectKind = static_cast<std::uint8_t>(kind);
    Row(n).TargetClass = static_cast<std::uint8_t>(targetKind);
    Row(n).EffectPower = static_cast<std::uint8_t>(power);
  }

  // A unit of the slot's side with HP and MP percentages of 100.
  BattleUnit* PutUnit(int k, int column, int row) {
    BattleUnit* u = Put(k, column, row);
    // Slots from FirstGroupSlot upward count from zero again, so FirstGroupSlot itself gets source
    // index 0.
    u->sourceIndex = k < FirstGroupSlot ? k : k - FirstGroupSlot;
    UnitRecord* f = u->fighter;
    // Empty must be -1, since 0 is a real row (Fire).
    for (int& s : f->slot16) s = -1;
    for (int i = 0; i < 5; ++i) f->equip[i] = -1;
    f->status = 0;
    SetPercent(k, 100, 100);
    return u;
  }
  void SetPercent(int k, int hp, int mp) {
    UnitRecord* f = Unit(k)->fighter;
    // With both maxima fixed at 100, the stored points equal the percentage: hp 35 means 35 of
    // 100. A spell costing 101 MP is therefore out of reach even at full MP.
    f->working[ValMaxHp] = 100;
    f->working[ValHp] = static_cast<std::uint16_t>(hp);
    f->working[ValMaxMp] = 100;
    f->working[ValMp] = static_cast<std::uint16_t>(mp);
  }
  // Both bytes are replaced whole. Bits 0x08 and 0x10 of the first and bit 0 of the second pick
  // the rule table: 0x18 with 0 gives table 5, and 0 with 0 gives table 6.
  static void SetTraits(int k, int traits46, int traits47) {
    SetTplByte(*Unit(k)->fighter, fighter::PersonalityTraits, static_cast<std::uint8_t>(traits46));
    SetTplByte(*Unit(k)->fighter, fighter::FightingTraits, static_cast<std::uint8_t>(traits47));
  }
  // Fills from index 0 and leaves later entries alone, so a shorter list keeps old spells; pass -1
  // to empty a slot.
  static void GiveSpells(int k, std::initializer_list<int> rows) {
    int i = 0;
    for (int r : rows) Unit(k)->fighter->slot16[i++] = r;
  }
};
