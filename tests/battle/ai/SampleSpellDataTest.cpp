// The sample data's spells, monsters and equipment reach the battle's magic:
// every row's kind byte is the kind its effect code is tested with, the
// single-target attacks name a chosen foe, the rows reach every status bar
// kind, class-13 row, cost and place; monsters of all eight rule tables carry
// castable spells of every class; equipment grants the wards and protections
// the spell rules read; the weapons that carry a spell cast it.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "SampleData.h"
#include "battle/ai/AiRuleTables.h"
#include "edition/Edition.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/ItemTable.h"
#include "world/tables/NamedRow.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

namespace {

using tabletest::Named;

// The three tables are process-wide globals, so they are loaded once for the whole suite and the
// tests only read them. A test that wrote to a row would change what the tests after it see.
class SampleSpellData : public ::testing::Test {
 protected:
  // The order matters: the sample tables are written out, then memory is set up for the full row
  // counts, then the rows are read back, so the tests judge what the game's own readers deliver. A
  // failed ASSERT leaves the function at once, and the tables after it stay unread.
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    SampleTarget target = SampleTargetIn(folder_->Path());
    ASSERT_TRUE(WriteSampleTables(target));
    AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
    AllocWeaponTable(&Weapons, WeaponCount);
    AllocItemTable(&Items, ItemCount);
    ASSERT_TRUE(ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0));
    ASSERT_TRUE(ReadWeapons(&Weapons, WeaponCount, 0));
    ASSERT_TRUE(ReadItems(&Items, ItemCount, 0));
  }
  static void TearDownTestSuite() {
    FreeCharaTemplates(&CharaTemplates);
    FreeWeaponTable(&Weapons);
    FreeItemTable(&Items);
    delete folder_;
    folder_ = nullptr;
  }
  // The row comes back by reference into the shared table. The pointer is not checked before it is
  // followed, so n must be a real row: callers loop below ItemCount or drop the empty mark 0xffff
  // first.
  static const ItemRecord& I(int n) {
    const ItemRecord* it = nullptr;
    GetItem(&it, n);
    return *it;
  }
  static const WeaponRecord& W(int n) {
    const WeaponRecord* w = nullptr;
    GetWeapon(&w, n);
    return *w;
  }
  // Owned by the suite: created in SetUpTestSuite and deleted in TearDownTestSuite, so it outlives
  // the single tests.
  static TempFolder* folder_;
};
TempFolder* SampleSpellData::folder_ = nullptr;

// The kind byte each battle effect code is tested with.
const std::map<int, int> kKindOfCode = {
    {0x00, 45}, {0x01, 45}, {0x10, 46}, {0x20, 47}, {0x21, 49}, {0x22, 48}, {0x23, 49}, {0x24, 50},
    {0x30, 9},  {0x40, 10}, {0x50, 24}, {0x51, 24}, {0x52, 25}, {0x53, 26}, {0x54, 19}, {0x55, 28},
    {0x56, 27}, {0x57, 29}, {0x58, 30}, {0x60, 42}, {0x61, 41}, {0x62, 43}, {0x70, 44}, {0x71, 44},
    {0x80, 14}, {0x86, 14}, {0x8C, 15}, {0x81, 39}, {0x87, 39}, {0x82, 31}, {0x88, 31}, {0x83, 37},
    {0x89, 37}, {0x84, 35}, {0x8A, 35}, {0x85, 33}, {0x8B, 33}, {0x90, 34}, {0x93, 34}, {0x91, 36},
    {0x94, 36}, {0x92, 38}, {0x95, 38}, {0x96, 32}, {0xA0, 2},  {0xA1, 4},  {0xA2, 6},  {0xA3, 12},
    {0xA4, 8},  {0xA5, 13}, {0xA6, 11}, {0xB0, 1},  {0xB1, 3},  {0xB2, 5},  {0xB3, 7},  {0xB4, 73},
    {0xB5, 11}, {0xC0, 23}, {0xC1, 21}, {0xC2, 22}, {0xC3, 20}, {0xC4, 74}, {0xD2, 71}, {0xE0, 45},
    {0xF0, 16}, {0xF1, 17}, {0xF2, 18}, {0xF3, 40},
};

// Only the even places 0 to 6 count as battle use; a row with place 1 or 3 adds nothing to the
// coverage checks below.
bool BattleRow(const ItemRecord& r) {
  return r.PlaceOfUse == 0 || r.PlaceOfUse == 2 || r.PlaceOfUse == 4 || r.PlaceOfUse == 6;
}

TEST_F(SampleSpellData, EveryRowCarriesTheKindItsCodeIsTestedWith) {
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = I(n);
    if (!Named(r.Name)) continue;
    const int code = ItemCategoryCode(&r);
    const auto it = kKindOfCode.find(code);
    if (it == kKindOfCode.end()) continue;  // the field's effects (F4-FE)
    // Code 0xF0 is held to kind 16 for row 53 alone; other rows with that code are passed over.
    if (code == 0xF0 && n != 53) continue;  // rows of no code of their own
    EXPECT_EQ(int(r.EffectKind), it->second) << "row " << n << " code " << std::hex << code;
  }
}

TEST_F(SampleSpellData, AttacksNameAChosenFoe) {
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = I(n);
    if (!Named(r.Name)) continue;
    const int code = ItemCategoryCode(&r);
    // These codes are held to target class 4 only where ScrollFlag is 1. The two checks further
    // down apply whatever the flag is.
    const bool single = (code >= 0xB0 && code <= 0xB5) || code == 0x50 || code == 0x52 || code == 0x56 ||
                        (code >= 0x90 && code <= 0x92);
    if (single && r.ScrollFlag == 1) {
      EXPECT_EQ(int(r.TargetClass), 4) << n;
    }
    if (code >= 0xA0 && code <= 0xA6) {
      EXPECT_TRUE(r.TargetClass == 5 || r.TargetClass == 6) << n;
    }
    if (code == 0x30 || code == 0x40) {
      EXPECT_EQ(int(r.TargetClass), 1) << n;
      EXPECT_EQ(int(r.TargetValue), 4) << n;
    }
  }
}

// Coverage is gathered over the whole table and judged after the loop, since no single row has to
// show everything. One fitting row is enough for each flag or set entry.
TEST_F(SampleSpellData, RowsReachEveryBranchOfTheSpellRules) {
  std::set<int> bars, places;
  bool classOnly = false, hpCost = false, baseTurns = false;
  std::set<int> effectTurns;
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = I(n);
    if (!Named(r.Name) || !BattleRow(r)) continue;
    const int code = ItemCategoryCode(&r);
    // A code outside the map must not count, or a row with another effect could fill a gap in the
    // battle coverage.
    if (kKindOfCode.count(code) == 0) continue;
    bars.insert(r.ScrollFlag);
    places.insert(r.PlaceOfUse);
    classOnly |= r.UseRestriction == 1;
    hpCost |= r.CostKind == 2;
    if (code >= 0x50 && code <= 0x58) baseTurns |= r.Level > 1;
    if (r.EffectParam > 0) effectTurns.insert(code);
  }
  // An exact match, so a fourth ScrollFlag value fails as surely as a lacking one.
  EXPECT_EQ(bars, (std::set<int>{0, 1, 2}));
  for (int place : {0, 2, 4, 6}) EXPECT_TRUE(places.count(place)) << place;
  EXPECT_TRUE(classOnly);
  EXPECT_TRUE(hpCost);
  EXPECT_TRUE(baseTurns);
  // The seal, the raises and the lowerings leave an entry with turns.
  for (int code : {0x52, 0x53, 0x83, 0x84, 0x85, 0x89, 0x8A, 0x8B, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95})
    EXPECT_TRUE(effectTurns.count(code)) << std::hex << code;
  // A class-13 template carries a class-13 row.
  bool carried = false;
  for (int t = 0; t < CharaTemplateCount; ++t) {
    const CharaTemplate& c = *GetCharaTemplate(t);
    if (!Named(c.Name) || c.Class != 13) continue;
    // 0xffff marks an empty slot and is tested first, which keeps it from being used as a row
    // number.
    for (std::uint16_t s : c.StartingItems)
      if (s != 0xffff && I(s).UseRestriction == 1) carried = true;
  }
  EXPECT_TRUE(carried);
}

TEST_F(SampleSpellData, MonstersOfEveryRuleTableCastSpellsOfEveryClass) {
  std::set<int> tables, classes, groups, undead;
  bool mindless = false;
  for (int t = 0; t < CharaTemplateCount; ++t) {
    const CharaTemplate& c = *GetCharaTemplate(t);
    if (!Named(c.Name)) continue;
    // Group, undead class and the zero growth value are noted before the casting filter, so
    // monsters that cast nothing still count for them.
    if (c.Group != 0) groups.insert(c.Group);
    if (c.Class == 8 || c.Class == 9) undead.insert(c.Class);
    mindless |= c.Growth[2] == 0;
    // An empty first slot drops the template, even if later slots are filled.
    if (c.CastingRate == 0 || c.StartingItems[0] == 0xffff) continue;
    // SelectRuleTable takes a unit, not a template, so a zeroed record gets the template's bytes
    // copied in and every other field stays 0.
    UnitRecord unit{};
    std::memcpy(unit.templ, &c, sizeof c);
    bool casts = false;
    for (std::uint16_t s : c.StartingItems) {
      if (s == 0xffff) continue;
      const ItemRecord& r = I(s);
      if (!BattleRow(r)) continue;
      const int code = ItemCategoryCode(&r);
      if (code == 0x8C || (code >= 0xC0 && code <= 0xC4)) continue;  // party members only
      // The high half of the code is the class: 0xB3 becomes 0xB0, so any one of 0xB0 to 0xB5
      // covers it.
      classes.insert(code & 0xF0);
      casts = true;
    }
    // A rule table counts only if the monster kept at least one battle spell after the skips
    // above.
    if (casts) tables.insert(SelectRuleTable(&unit));
  }
  EXPECT_EQ(tables, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  for (int cls = 0x00; cls <= 0xB0; cls += 0x10) EXPECT_TRUE(classes.count(cls)) << "class " << std::hex << cls;
  for (int g = 3; g <= 8; ++g) EXPECT_TRUE(groups.count(g)) << "blocking group " << g;
  // Only 8 and 9 are ever inserted, so equality means that both occur.
  EXPECT_EQ(undead, (std::set<int>{8, 9}));
  EXPECT_TRUE(mindless);
  EXPECT_TRUE(Named(GetCharaTemplate(245)->Name));
}

TEST_F(SampleSpellData, EquipmentGrantsTheWardsAndProtections) {
  std::set<int> effects, protections;
  for (int n = 0; n < WeaponCount; ++n) {
    const WeaponRecord& w = W(n);
    for (const WeaponEffectSlot& e : w.Effects)
      if (e.Kind != 0) effects.insert(e.Kind);
    if (w.Class == 20 || w.Class == 21) protections.insert(w.Resistance);
    // A weapon that carries a spell casts it (type 7), and only such a one.
    EXPECT_EQ(w.AttributeCode == 7, w.EffectItem != 0xffff) << n;
    if (w.EffectItem != 0xffff) {
      // ASSERT rather than EXPECT: a number past the table must end the test before the next line
      // fetches the row.
      ASSERT_LT(int(w.EffectItem), ItemCount) << n;
      EXPECT_TRUE(Named(I(w.EffectItem).Name)) << n;
    }
  }
  for (int kind : {19, 29, 30, 31, 34, 36, 41, 42, 43, 44}) EXPECT_TRUE(effects.count(kind)) << kind;
  for (int p : {1, 2, 3, 4, 5}) EXPECT_TRUE(protections.count(p)) << p;
}

}  // namespace
