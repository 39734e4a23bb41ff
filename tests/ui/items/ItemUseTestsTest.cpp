// The detail panel's texts and the item-use tests.

#include "edition/Edition.h"
#include "event/story/SageQuestState.h"
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/state/SceneWords.h"
#include "event/screens/Notices.h"
#include "event/story/StoryEvents.h"
#include "world/letters/Letters.h"
#include "world/records/GameHeader.h"
#include "ui/items/ItemDetail.h"
#include "ui/items/ItemTexts.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListTestTables.h"
#include "support/MenuTestKit.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

using namespace liststest;

namespace {

TEST(ItemTexts, TableHoldsEveryText) {
  // Stops at the first null entry, before the text comparisons below read the table.
  for (int i = 0; i < ItemTextCount; ++i) ASSERT_NE(ItemTexts[i], nullptr) << i;
  EXPECT_STREQ(ItemTexts[ItemEffectText + 1], "火炎攻撃");
  EXPECT_STREQ(ItemTexts[ItemEffectText + 24], "呪縛の鎖");
  EXPECT_STREQ(ItemTexts[ItemEffectText + 45], "体力回復");
  EXPECT_STREQ(ItemTexts[ItemEffectText + 51], "周辺探索");
  EXPECT_STREQ(ItemTexts[ItemEffectText + 56], "迷宮脱出");
  EXPECT_STREQ(ItemTexts[ItemEffectText + 74], "精霊召喚");
  EXPECT_STREQ(ItemTexts[CostKindText], "なし");
  EXPECT_STREQ(ItemTexts[TargetText + 6], "無差別");
  // The groups share one table, so an index outside its own group must answer NoValueText and not
  // a text of the neighbouring group. The three calls go past the end twice and below zero once.
  EXPECT_STREQ(ItemTextOf(CreatureGroupText, CreatureGroupCount, 17), NoValueText);
  EXPECT_STREQ(ItemTextOf(ItemEffectText, ItemEffectCount, 75), NoValueText);
  EXPECT_STREQ(ItemTextOf(DurationText, DurationCount, -1), NoValueText);
}

class DetailTest : public ::testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so the rows are cleared while tables_ still
  // stands.
  void TearDown() override { ClearItemRows(); }
  ListTables tables_;
};

// Copies just the rows in use, so comparing the vectors checks the row count as well: eight for a
// weapon, seven for an item.
std::vector<std::string> Values(const ItemDetailTexts& t) {
  std::vector<std::string> v;
  for (int i = 0; i < t.rows; ++i) v.emplace_back(t.values[i]);
  return v;
}

TEST_F(DetailTest, RowsOfWeaponsItemsAndSealedScrolls) {
  // Kind 1 reads the weapon table, 2 and 3 the item table, and 5 shows a scroll as sealed, with
  // dots for all values but the first. The two potion cases differ just in their icon, 2956 for
  // kind 3 and 2955 for kind 2, so the icon follows the kind as well as the row.
  struct Case {
    int id, kind;
    std::vector<std::string> values;
    int icon;
  } cases[] = {
      {kSword, 1, {"剣", "鋼の剣", "ダーナ・獣・小妖精以外", "力強さと器用さ", "野獣系", "・・・・", "  012 ", "  003 "}, 2935},
      {kBadClassWeapon, 1, {"・・・・", "謎の品", "小妖精・獣以外", "・・・・", "・・・・", "・・・・", "  000 ", "  000 "}, 2956},
      {kPotion, 3, {"傷薬", "体力回復", "個人", "地上キャンプ中", "なし", "特になし", "・・・・"}, 2956},
      {kScroll, 3, {"火の矢", "火炎攻撃", "個人", "戦闘中", "魔力  012 ", "特になし", "１戦闘期間"}, 2955},
      {kPotion, 2, {"傷薬", "体力回復", "個人", "地上キャンプ中", "なし", "特になし", "・・・・"}, 2955},
      {kScroll, 5, {"封印された巻物", "・・・・", "・・・・", "・・・・", "・・・・", "・・・・", "・・・・"}, 2955},
  };
  for (const Case& c : cases) {
    ItemDetailTexts t;
    ASSERT_TRUE(GetItemDetailTexts(c.id, c.kind, &t));
    EXPECT_EQ(Values(t), c.values) << c.id << " " << c.kind;
    EXPECT_EQ(t.icon, c.icon);
  }
  ItemDetailTexts t;
  // Row numbers outside the table, above or below, are refused by the return value, for weapons
  // and items alike.
  EXPECT_FALSE(GetItemDetailTexts(500, 1, &t));
  EXPECT_FALSE(GetItemDetailTexts(-1, 2, &t));
}

TEST_F(DetailTest, PanelSpritesAndWrappedDescription) {
  menutest::MenuScreenRig rig(0);
  DrawItemRows(kScroll, 5);
  menutest::SpriteLook icon = menutest::LookOf(ItemDetailSprites.icon);
  EXPECT_EQ(icon.x, 688);
  EXPECT_EQ(icon.y, 136);
  EXPECT_EQ(icon.textY, 336);
  std::string expected = ItemTexts[SealedScrollText];
  // The description is broken by "\r\n" after 32 bytes, so the first 34 bytes of the sprite's text
  // are one full line and its break.
  EXPECT_EQ(icon.text.substr(0, 34), expected.substr(0, 32) + "\r\n");
  EXPECT_EQ(menutest::LookOf(ItemDetailSprites.labels[6]).textY, 176 + 120);
  EXPECT_EQ(menutest::LookOf(ItemDetailSprites.values[6]).textX, 776);
  // A scroll has seven rows, so the eighth label has no sprite; the sword drawn next has eight and
  // fills that place.
  EXPECT_EQ(ItemDetailSprites.labels[7], nullptr);
  DrawItemRows(kSword, 1);
  EXPECT_EQ(menutest::LookOf(ItemDetailSprites.labels[7]).text, "防御値　：");
  // A description that fills its field without a terminator.
  std::memset(Weapons.Rows[kSword].Description, 'd', sizeof Weapons.Rows[kSword].Description);
  DrawItemRows(kSword, 1);
  icon = menutest::LookOf(ItemDetailSprites.icon);
  // 126 bytes make three full lines of 32 and a rest of 30, so three breaks of two bytes are
  // added: 132 in all. A read that ran on past the field would give a longer text.
  EXPECT_EQ(icon.text.size(), 126u + 2 * 3);
  ClearItemRows();
  // Clearing must also null the handles, because the panel's sprites are reached through this
  // shared structure.
  EXPECT_EQ(ItemDetailSprites.icon, nullptr);
  EXPECT_EQ(ItemDetailSprites.values[0], nullptr);
}

TEST(ItemUse, WeaponQualifiedIsTheClassRuleOfTheUnit) {
  const int dana = 239, other = 100;
  // Runs 9 qualifications by 17 classes by 4 template numbers, 612 combinations, and asks that the
  // rule taking plain numbers agrees with the rule taking a unit. Agreement alone would also hold
  // if both were wrong, so the table below pins single results.
  for (int qual = 0; qual <= 8; ++qual)
    for (int cls = 0; cls <= 16; ++cls)
      for (int templ : {dana, other, 213, 353}) {
        // A fresh zeroed unit for each combination, so that just the number and the class set here
        // can decide.
        UnitRecord unit{};
        SetTplU16(unit, tpl::Number, static_cast<std::uint16_t>(templ));
        SetTplByte(unit, tpl::Class, static_cast<std::uint8_t>(cls));
        EXPECT_EQ(WeaponQualified(templ, cls, qual), ClassAllows(&unit, qual));
      }
  // The template number can override the class in both directions: qualification 4 accepts 239
  // with class 2 but refuses 100, while qualification 7 accepts 100 with class 3 but refuses 239.
  // Qualification 8 is past the last rule and refuses.
  struct Case {
    int templ, cls, qual, result;
  } cases[] = {{other, 8, 0, 1},  {other, 2, 0, 0},  {other, 13, 1, 1}, {other, 14, 2, 1}, {other, 15, 3, 1},
               {dana, 2, 4, 1},   {other, 2, 4, 0},  {other, 12, 5, 1}, {other, 1, 6, 1},  {dana, 3, 6, 1},
               {other, 3, 6, 0},  {other, 3, 7, 1},  {dana, 3, 7, 0},   {other, 15, 7, 0}, {other, 0, 8, 0}};
  for (const Case& c : cases) EXPECT_EQ(WeaponQualified(c.templ, c.cls, c.qual), c.result) << c.cls << " " << c.qual;
}

class MemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test reaches for units
    // without the table.
    ASSERT_TRUE(AllocCharaTable());
    // Slots 0 to 2 take characters 4 to 6, so Unit(0) is the unit of character 4. The tests below
    // count on the later slots being empty.
    for (int slot = 0; slot < 3; ++slot) SetPartySlot(slot, slot + 4);
  }
  // Dereferences without a check, so pass just a slot that SetUp has filled.
  UnitRecord& Unit(int slot) { return *GetPartySlotUnit(slot); }
  void Mask(int slot, std::uint32_t mask) {
    // Spreads the mask over four bytes, lowest first: bit 23 becomes 0x80 in the third byte.
    for (int i = 0; i < 4; ++i) Unit(slot).templ[tpl::WeaponCategories + i] = static_cast<std::uint8_t>(mask >> (8 * i));
  }
  ListTables tables_;
};

TEST_F(MemberTest, CanUseItemHereByPlaceAndLocation) {
  // Place 3 allows the town and the world map but not the dungeon, and place 5 the dungeon but not
  // the town. Place 0 passes in the dungeon, place 1 in the town, and place 2 is refused there.
  // The last case has an allowed place but verb 0, which is refused too.
  struct Case {
    int place, verb, location, result;
  } cases[] = {{3, 4, LocationTown, 1},    {3, 4, LocationWorldMap, 1}, {3, 4, LocationDungeon, 0},
               {5, 4, LocationDungeon, 1}, {5, 4, LocationTown, 0},     {0, 4, LocationDungeon, 1},
               {1, 4, LocationTown, 1},    {2, 4, LocationTown, 0},     {3, 0, LocationTown, 0}};
  for (const Case& c : cases) {
    Items.Rows[kPotion].PlaceOfUse = static_cast<std::uint8_t>(c.place);
    Items.Rows[kPotion].UseVerb = static_cast<std::uint8_t>(c.verb);
    LocationKind = c.location;
    // Starts at -1 to show that a refusal leaves the caller's verb untouched.
    int verb = -1;
    EXPECT_EQ(CanUseItemHere(kPotion, &verb), c.result) << c.place << " " << c.location;
    EXPECT_EQ(verb, c.result ? c.verb : -1);
  }
  // A row number outside the table answers 0, here with a null verb pointer.
  EXPECT_EQ(CanUseItemHere(400, nullptr), 0);
}

TEST_F(MemberTest, ItemRequirementByCostKindAndSlot) {
  ItemRecord& s = Items.Rows[kScroll];
  // The scroll costs 12, as its detail panel shows. The 12 MP just cover that and the 11 HP fall
  // one short, so the same scroll passes with cost kind 1 and fails with 2.
  Unit(1).working[ValMp] = 12;
  Unit(1).working[ValHp] = 11;
  // Without the scroll flag the cost is not asked for, so cost kind 2 passes in spite of the
  // missing HP. Cost kind 0 is free and 3 is refused. Restriction 1 refuses slot 1 but lets slot 0
  // through.
  struct Case {
    int restriction, scroll, costKind, slot, result;
  } cases[] = {{0, 1, 1, 1, 1}, {0, 1, 2, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 2, 1, 1},
               {1, 0, 0, 1, 0}, {1, 0, 0, 0, 1}, {0, 1, 3, 1, 0}};
  // Each case writes all three fields, so nothing carries over from the case before.
  for (const Case& c : cases) {
    s.UseRestriction = static_cast<std::uint8_t>(c.restriction);
    s.ScrollFlag = static_cast<std::uint8_t>(c.scroll);
    s.CostKind = static_cast<std::uint8_t>(c.costKind);
    EXPECT_EQ(MeetsItemRequirement(kScroll, c.slot), c.result) << c.restriction << c.scroll << c.costKind << c.slot;
  }
}

TEST_F(MemberTest, CanEquipEntryByMaskSexQualificationAndSlot) {
  WeaponRecord& sword = Weapons.Rows[kSword];  // class 3, requirement 7
  SetTplByte(Unit(1), tpl::Sex, 3);
  SetTplByte(Unit(1), tpl::Class, 3);
  Mask(1, 1u << 3 | 1u << 23);
  // The sword is of weapon class 3, so the member's mask needs bit 3; bit 4 alone is refused.
  // Restriction 1 refuses a unit of sex 3 and 2 accepts it, and requirement 5 refuses the unit's
  // class 3. Slot -1 asks about no member: the piece that slot 1 was just refused passes there
  // even with an empty mask. Slot 4 has no member and fails.
  struct Case {
    int restriction, requirement;
    std::uint32_t mask;
    int slot, result;
  } cases[] = {{0, 7, 1u << 3, 1, 1}, {2, 7, 1u << 3, 1, 1}, {1, 7, 1u << 3, 1, 0}, {0, 7, 1u << 4, 1, 0},
               {0, 5, 1u << 3, 1, 0}, {0, 5, 0, -1, 1},      {0, 7, 1u << 3, 4, 0}};
  for (const Case& c : cases) {
    sword.Restriction = static_cast<std::uint8_t>(c.restriction);
    sword.Requirement = static_cast<std::uint8_t>(c.requirement);
    Mask(1, c.mask);
    EXPECT_EQ(CanEquipEntry(kSword, 1, c.slot), c.result) << c.restriction << " " << c.requirement;
  }
  ItemRecord& potion = Items.Rows[kPotion];
  Mask(1, 1u << 23);
  // Of the item kinds just 2 can be equipped; 3 and 4 fail with the same row and member.
  // Restriction 2 refuses the potion even for slot -1, where no member is asked, while restriction
  // 0 passes there.
  struct ItemCase {
    int restriction, kind, slot, result;
  } items[] = {{2, 2, -1, 0}, {0, 2, -1, 1}, {1, 2, 1, 0}, {1, 2, 0, 0}, {0, 2, 1, 1}, {0, 3, 1, 0}, {0, 4, 1, 0}};
  for (const ItemCase& c : items) {
    potion.UseRestriction = static_cast<std::uint8_t>(c.restriction);
    EXPECT_EQ(CanEquipEntry(kPotion, c.kind, c.slot), c.result) << c.restriction << " " << c.kind << " " << c.slot;
  }
}

TEST_F(MemberTest, UseFlagsByTypeAndKind) {
  // Each type and kind looks for one bit: type 0 for bit 2, type 2 for bit 23, type 3 for bit 24.
  // Within type 1, kinds 0 and 5 look for bit 22, 2 for bit 19, 3 for bit 20 and 4 for bit 21. An
  // unknown type such as 4, or an unknown kind such as 9, matches nothing.
  struct Case {
    std::uint32_t mask;
    int type, kind, result;
  } cases[] = {{0, 0, 0, 0},          {1u << 2, 0, 0, 1},   {1u << 22, 1, 0, 1}, {1u << 22, 1, 1, 0},
               {1u << 19, 1, 2, 1},   {1u << 20, 1, 3, 1},  {1u << 20, 1, 4, 0}, {1u << 21, 1, 4, 1},
               {1u << 22, 1, 5, 1},   {1u << 23, 2, 0, 1},  {1u << 24, 2, 0, 0}, {1u << 24, 3, 0, 1},
               {1u << 2, 4, 0, 0},    {1u << 2, 1, 9, 0}};
  for (const Case& c : cases) {
    Mask(0, c.mask);
    EXPECT_EQ(MemberMatchesUseFlags(0, c.type, c.kind), c.result) << c.mask << " " << c.type << " " << c.kind;
  }
  // Null flags count as no match.
  EXPECT_EQ(MatchesUseFlags(nullptr, 0, 0), 0);
}

TEST_F(MemberTest, StateClassByStatusBits) {
  // Bit 1 alone gives class 1, the bits 4, 8, 16, 64 and 128 give class 2, and 2, 32 and 256 give
  // 0. With 1 and 64 both set the result is 2, so the higher class wins.
  struct Case {
    int status, result;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {4, 2}, {8, 2}, {16, 2}, {32, 0}, {64, 2}, {128, 2}, {1 | 64, 2}, {256, 0}};
  for (const Case& c : cases) {
    Unit(0).status = static_cast<std::uint16_t>(c.status);
    EXPECT_EQ(MemberStateClass(0), c.result) << c.status;
  }
  // Just bit 128 counts as petrified. Bit 64 falls in the same state class but must not count, and
  // the assignment below replaces the 128.
  Unit(2).status = 128;
  EXPECT_EQ(PartyHasPetrifiedMember(), 1);
  Unit(2).status = 64;
  EXPECT_EQ(PartyHasPetrifiedMember(), 0);
}

TEST_F(MemberTest, SealedScrollsAndBarredEntries) {
  // The two instances come from the same row and differ just in their state, so the state alone
  // must decide the answers below.
  const std::int32_t sealed = CreateItemInstance(5, kScroll, ItemStateSealed, 1);
  const std::int32_t ready = CreateItemInstance(5, kScroll, ItemStateReady, 1);
  // The sealed scroll exists already but is not among the party's items; it counts only after it
  // is added.
  EXPECT_EQ(PartyHasSealedScroll(), 0);
  AddPartyItem(ready);
  EXPECT_EQ(PartyHasSealedScroll(), 0);
  AddPartyItem(sealed);
  EXPECT_EQ(PartyHasSealedScroll(), 1);
  // An entry is written as instance, kind and row. An instance is judged by its state, so the
  // sealed one is barred though its row is the same as the ready one's.
  EXPECT_EQ(EntryNotBarred(sealed, {sealed, 0, kScroll}), 0);
  EXPECT_EQ(EntryNotBarred(ready, {ready, 0, kScroll}), 1);
  // With -1 for the instance the row decides: the sword passes, and the potion is barred once its
  // restriction is 2.
  EXPECT_EQ(EntryNotBarred(-1, {-1, 1, kSword}), 1);
  Items.Rows[kPotion].UseRestriction = 2;
  EXPECT_EQ(EntryNotBarred(-1, {-1, 3, kPotion}), 0);
}

TEST_F(MemberTest, SmallRowTests) {
  EXPECT_EQ(EquipSlotOfWeapon(kSword), 1);
  EXPECT_EQ(EquipSlotOfWeapon(kArmour), 3);
  // The slot follows from the class: 21 goes to slot 4 and 22 to slot 5, while the class of
  // kBadClassWeapon has no slot and answers 0. The armour row stays at class 22 for the checks
  // after this.
  Weapons.Rows[kArmour].Class = 21;
  EXPECT_EQ(EquipSlotOfWeapon(kArmour), 4);
  Weapons.Rows[kArmour].Class = 22;
  EXPECT_EQ(EquipSlotOfWeapon(kArmour), 5);
  EXPECT_EQ(EquipSlotOfWeapon(kBadClassWeapon), 0);
  EXPECT_EQ(IsWeaponClass(kSword), 1);
  EXPECT_EQ(IsWeaponClass(kArmour), 0);
  EXPECT_EQ(ItemTargetsGroup(kPotion), 1);
  Items.Rows[kScroll].TargetClass = 3;
  EXPECT_EQ(ItemTargetsGroup(kScroll), 0);
  Weapons.Rows[kBow].Availability = 2;
  // The entry's kind chooses the table: 1 looks the row up among the weapons, 3 among the items.
  // Both a weapon with availability 2 and an item with 1 qualify.
  EXPECT_EQ(HasAvailabilityClass({0, 1, kBow}), 1);
  EXPECT_EQ(HasAvailabilityClass({0, 1, kSword}), 0);
  Items.Rows[kPotion].Availability = 1;
  EXPECT_EQ(HasAvailabilityClass({0, 3, kPotion}), 1);
  Items.Rows[kPotion].ListFlag = 1;
  // The flag is read for an item entry, whereas the sword answers 1. Row 600 lies outside the
  // table and answers 0, the same as a set flag.
  EXPECT_EQ(IsItemFlagClear({0, 3, kPotion}), 0);
  EXPECT_EQ(IsItemFlagClear({0, 1, kSword}), 1);
  EXPECT_EQ(IsItemFlagClear({0, 1, 600}), 0);
}

// Writes the shared quest state, so a caller has to reset it afterwards.
void SwordCompanionAway(int id, int stage) {
  g_SpecialQuestState.type = QuestSword;
  g_SpecialQuestState.active = QuestCompanionAway;
  g_SpecialQuestState.companion = id;
  g_SpecialQuestState.stage = stage;
}

TEST_F(MemberTest, ReachableCharactersEachCondition) {
  const int id = 20;
  CharaRecord& c = *GetCharaRecord(id);
  // Sets every condition to a passing value, so that a case which spoils one of them shows that
  // this one alone makes the character unreachable. Level 20 is the lowest that passes, since the
  // case with 19 fails.
  auto reset = [&] {
    c.state = 4;
    c.subState = 1;
    c.lettersUnreachable = 0;
    c.timeStamp = 5;
    c.unit.serial = 555;
    SetUnitLevelByte(c.unit, 20);
    SetTplByte(c.unit, tpl::Speech, 1);
    ResetSpecialQuestState(&g_SpecialQuestState);
    ResetLetters();
    SetPartySlot(3, NoPartySlot);
  };
  // The untouched starting state must pass first; otherwise the zeros below would prove nothing.
  reset();
  EXPECT_EQ(IsCharaReachable(id), 1);
  struct Case {
    const char* what;
    // A plain function pointer, which just lambdas without captures convert to, so the record to
    // change arrives as the argument.
    void (*change)(CharaRecord&);
    int result;
  } cases[] = {
      {"in slot 3", [](CharaRecord&) { SetPartySlot(3, 20); }, 0},
      {"state 0", [](CharaRecord& r) { r.state = 0; }, 0},
      {"sub-state 0", [](CharaRecord& r) { r.subState = 0; }, 0},
      {"letters unreachable", [](CharaRecord& r) { r.lettersUnreachable = 1; }, 0},
      {"no time stamp", [](CharaRecord& r) { r.timeStamp = 0; }, 0},
      {"level 19", [](CharaRecord& r) { SetUnitLevelByte(r.unit, 19); }, 0},
      {"cannot speak", [](CharaRecord& r) { SetTplByte(r.unit, tpl::Speech, 0); }, 0},
      {"letter under way", [](CharaRecord& r) { QueueDelivery(CreateLetter(r.unit.serial, "", "", "", ""), 800); }, 0},
      // Away on the sword's journey: letters reach him on the odd stages only.
      {"away, no contact", [](CharaRecord&) { SwordCompanionAway(20, 2); }, 0},
      {"away with contact, level 1",
       [](CharaRecord& r) {
         // Stage 3 is odd and gives contact. Level 1 still passes here, so the level limit that
         // refuses 19 at home does not hold for the companion away.
         SwordCompanionAway(20, 3);
         SetUnitLevelByte(r.unit, 1);
       },
       1},
  };
  for (const Case& k : cases) {
    reset();
    k.change(c);
    EXPECT_EQ(IsCharaReachable(id), k.result) << k.what;
  }
  EXPECT_EQ(IsCharaReachable(-1), 0);
  // The last case leaves the companion away in the shared state, which would otherwise carry over
  // into later tests.
  ResetSpecialQuestState(&g_SpecialQuestState);
}

}  // namespace

#include "SampleData.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"

namespace {

// Every named row of the sample tables shows a description, and every byte
// the detail panel names is inside its text group.
TEST(SampleDetailTexts, EveryNamedRowHasItsTexts) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  // The tables must be allocated before the reads, which fill them with the rows just written to
  // the temporary folder.
  AllocWeaponTable(&Weapons, WeaponCount);
  AllocItemTable(&Items, ItemCount);
  ASSERT_TRUE(ReadWeapons(&Weapons, WeaponCount, 0));
  ASSERT_TRUE(ReadItems(&Items, ItemCount, 0));
  for (int n = 0; n < WeaponCount; ++n) {
    const WeaponRecord& w = Weapons.Rows[n];
    SCOPED_TRACE(n);
    EXPECT_NE(w.Description[0], 0);
    EXPECT_LE(w.Bane1, 16);
    EXPECT_LE(w.Bane2, 16);
    EXPECT_LE(w.Requirement, 7);
    ItemDetailTexts t;
    ASSERT_TRUE(GetItemDetailTexts(n, 1, &t));
    // The first value is the weapon's kind; dots here would mean a class without a text.
    EXPECT_STRNE(t.values[0], NoValueText);
  }
  for (int n = 0; n < ItemCount; ++n) {
    const ItemRecord& r = Items.Rows[n];
    // Item rows without a name are unused and skipped. The weapon loop above has no such
    // exception, so each weapon row needs a description.
    if (r.Name[0] == 0) continue;
    SCOPED_TRACE(n);
    EXPECT_NE(r.Description[0], 0);
    EXPECT_LT(r.EffectKind, ItemEffectCount);
    EXPECT_LE(r.Duration, 4);
    EXPECT_LT(r.PlaceOfUse, PlaceOfUseCount);
    EXPECT_LT(r.TargetClass, TargetCount);
  }
  // A few rows whose effect the panel names.
  struct Case {
    int row;
    const char* effect;
  } cases[] = {{61, "呪縛の鎖"}, {83, "睡眠誘発"}, {224, "体力回復"}, {217, "周辺探索"}, {222, "迷宮脱出"}, {0, "火炎攻撃"}};
  for (const Case& c : cases) {
    ItemDetailTexts t;
    ASSERT_TRUE(GetItemDetailTexts(c.row, 3, &t));
    EXPECT_STREQ(t.values[1], c.effect) << c.row;
  }
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
}

// Every row whose use outside battle works on the field (the use screen
// picks the operation by the row's effect code, the story items by their
// number) names on its sheet the effect that use has: the scroll that
// freezes the water shows 凍結, not the tear's bridge. The tear, which the
// use takes from the belongings, says so in its description.
TEST(SampleDetailTexts, FieldEffectsNameWhatTheirUseDoes) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  AllocItemTable(&Items, ItemCount);
  ASSERT_TRUE(ReadItems(&Items, ItemCount, 0));
  struct Effect {
    int code;  // the row's effect code, or -1 for a story item of its own
    int row;
    const char* name;
  };
  const Effect effects[] = {
      {0xf4, -1, "周辺探索"}, {0xf5, -1, "触覚感応"}, {0xf6, -1, "魔よけ"}, {0xf7, -1, "解封"},
      {0xf8, -1, "時の飛躍"}, {0xf9, -1, "迷宮脱出"}, {0xfa, -1, "光明"},   {0xfb, -1, "飛翔"},
      {0xfc, -1, "山壊"},     {0xfd, -1, "水退"},     {0xfe, -1, "凍結"},   {-1, 275, "虹の掛橋"},
      {-1, 277, "渡船召喚"},
  };
  for (const Effect& e : effects) {
    // Counts the matching rows, because a code that no row carries would otherwise pass without a
    // single comparison.
    int rows = 0;
    for (int n = 0; n < ItemCount; ++n) {
      const ItemRecord& r = Items.Rows[n];
      // An effect with a code checks each named row of that category, so 0xfe tests all rows that
      // should show 凍結. An effect with -1 checks the one row given by its number, such as 275.
      if (r.Name[0] == 0 || (e.code >= 0 ? ItemCategoryCode(&r) != e.code : n != e.row)) continue;
      ++rows;
      ItemDetailTexts t;
      ASSERT_TRUE(GetItemDetailTexts(n, 3, &t));
      EXPECT_STREQ(t.values[1], e.name) << "row " << n;
    }
    EXPECT_GT(rows, 0) << e.name;
  }
  ItemDetailTexts tear;
  ASSERT_TRUE(GetItemDetailTexts(275, 3, &tear));
  // The description may fill its field without a terminator, so its length is bounded by
  // descriptionSize before a string is made of it.
  EXPECT_NE(std::string(tear.description, strnlen(tear.description, static_cast<std::size_t>(tear.descriptionSize))).find("使うと消えてしまう"), std::string::npos);
  FreeItemTable(&Items);
}

// The words a piece's name ends with, by the kind the detail panel names
// (種類). A name is taken for the kind of its longest matching word, so that
// a 短剣 is no 剣 and a 石弓 no 弓.
struct KindWords {
  const char* kind;
  // The list does not own its words; the arrays behind it last as long as the table, which stands
  // at namespace scope.
  std::initializer_list<const char*> words;
  int slot;  // the equipment slot key the piece goes to (1 the weapons, 3 鎧, 4 盾, 5 装具)
};
// The order of the rows does not matter to a match, since the length of the word decides.
const KindWords kKindWords[] = {
    {"ナックル", {"ナックル", "拳"}, 1},
    {"爪", {"爪"}, 1},
    {"短剣", {"短剣", "ダガー"}, 1},
    {"剣", {"剣"}, 1},
    {"両手剣", {"大剣", "両手剣"}, 1},
    {"ハンマー", {"ハンマー", "槌"}, 1},
    {"斧", {"斧"}, 1},
    {"槍", {"槍"}, 1},
    {"斧槍", {"斧槍", "ハルバード", "鎌"}, 1},
    {"ロッド", {"ロッド", "ワンド", "錫杖"}, 1},
    {"杖", {"杖"}, 1},
    {"メイス", {"メイス", "戦棍", "棍棒"}, 1},
    {"フレイル", {"フレイル", "鉄球"}, 1},
    {"ブーメラン", {"ブーメラン", "円月輪"}, 1},
    {"ニードル", {"ニードル", "針"}, 1},
    {"吹き矢", {"吹き矢"}, 1},
    {"スリング", {"スリング", "投石紐"}, 1},
    {"弓", {"弓"}, 1},
    {"石弓", {"石弓", "弩"}, 1},
    {"鞭", {"鞭"}, 1},
    {"鎧", {"鎧", "胸当て", "外套"}, 3},
    {"盾", {"盾"}, 4},
    {"装具", {"指輪", "護符", "腕輪", "首飾り", "髪飾り", "証", "王冠", "宝冠"}, 5},
};

bool EndsWith(const std::string& name, const char* word) {
  const std::size_t n = std::strlen(word);
  // The length test must come first: for a name shorter than the word, size() - n would wrap round
  // and compare() would throw.
  return name.size() >= n && name.compare(name.size() - n, n, word) == 0;
}

// The kind whose word the name ends with, the longest word winning; null
// when no word fits.
const KindWords* KindOfName(const std::string& name) {
  const KindWords* best = nullptr;
  std::size_t bestLength = 0;
  // A name ending in 大剣 fits both 剣 and 大剣; the second is longer, so the kind is 両手剣 wherever the
  // rows stand.
  for (const KindWords& k : kKindWords)
    for (const char* w : k.words)
      if (EndsWith(name, w) && std::strlen(w) > bestLength) best = &k, bestLength = std::strlen(w);
  return best;
}

// Every piece of the sample equipment shows the kind its name says, and goes
// on in that kind's slot: a shield in the slot of shields, armour in the
// slot of armour.
TEST(SampleDetailTexts, EveryPieceShowsTheKindItsNameSays) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  AllocWeaponTable(&Weapons, WeaponCount);
  ASSERT_TRUE(ReadWeapons(&Weapons, WeaponCount, 0));
  // Ties the word table to the number of weapon classes, so a class added without its words fails
  // here.
  ASSERT_EQ(std::size(kKindWords), static_cast<std::size_t>(WeaponClassCount));
  for (int n = 0; n < WeaponCount; ++n) {
    ItemDetailTexts t;
    ASSERT_TRUE(GetItemDetailTexts(n, 1, &t));
    const std::string shown = t.values[0];
    const std::string name = t.values[1];
    SCOPED_TRACE(std::to_string(n) + " " + name + " shown as " + shown);
    const KindWords* k = KindOfName(name);
    // Stops at a name that no word fits, before the pointer is used below.
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(shown, k->kind);
    // The slot comes from the row's class, so a shield stored with an armour class fails here as
    // well as in the kind shown.
    EXPECT_EQ(EquipSlotOfWeapon(n), k->slot);
  }
  FreeWeaponTable(&Weapons);
}

}  // namespace
