// Spells, scrolls, items and weapon effects resolved in battle: one table
// with a row per effect class and code family, and the cases that need a
// longer set-up (scroll uses, summons, doubles, looks, the ward, the smoke).

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "event/story/SageQuestState.h"
#include "world/records/GameHeader.h"
#include "battle/BattleFixture.h"
#include "battle/field/BattleGrid.h"
#include "battle/actions/ActionEffects.h"
#include "battle/spells/SpellRules.h"
#include "battle/spelltasks/SpellEffectTasks.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/BattleTurn.h"
#include "battle/turn/Timeline.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/CurrentWorld.h"
#include "world/items/ItemRegistry.h"
#include "world/groups/EncounterGroups.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

using Msg = std::array<int, 3>;  // kind, unit, number
// The battle takes a plain function as observer, so what it hears is kept at file scope; a test
// clears this list before the cast whose messages it compares.
std::vector<Msg> g_Messages;
// Entries line up with g_Messages only while both lists are cleared together, as the table test
// does before each cast.
std::vector<std::string> g_Objects;  // the object text of each message
// Only the first parameter is kept, so an expected number in the tests is compared with params[0]
// alone.
void Observe(const BattleMessage& m) {
  g_Messages.push_back({m.kind, m.unit, m.params[0]});
  g_Objects.push_back(m.object);
}

// The row must lie inside the 300 allocated by SetUp; the row after it is borrowed where a test
// needs a second spell.
constexpr int kEffectItemRow = 40;
constexpr int kItemKind = 5;
constexpr const char* kEffectItemName = "Flare";

// Gives each test a fresh battle with small item and template tables. A test first places units
// with Stand, then writes a spell row and order with Spell, which needs the unit's fighter, and
// then resolves the order with Cast. Messages reach g_Messages through the observer while the cast
// runs.
class ActionEffectsTest : public BattleFixture {
 protected:
  // Several tests call TearDown and SetUp themselves to start each case from a clean world, so
  // everything a case may change has to be reset by this pair.
  void SetUp() override {
    BattleFixture::SetUp();
    AllocItemTable(&Items, 300);
    // Each row carries its own index, so a row number read back from a record leads to the same
    // row again.
    for (int i = 0; i < 300; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    AllocCharaTemplates(&CharaTemplates, 400);
    for (int i = 0; i < 400; ++i) CharaTemplates.Records[i].TemplateNumber = static_cast<std::uint16_t>(i);
    ClearItemRegistry();
    SetPlaceContext(4);
    g_Messages.clear();
    SetBattleMessageObserver(Observe);
    // The spirits' quest under way counts the calls.
    ResetSpecialQuestState(&g_SpecialQuestState);
    // With the quest under way, the summon tests can read spiritCalls to see which calls are
    // counted.
    g_SpecialQuestState.type = QuestSpirits;
    g_SpecialQuestState.active = QuestUnderWay;
    g_GameHeader.specialQuestFinished = 0;
  }
  // Tasks are killed first, because a cast still running in one would go on using the tables and
  // the observer that are released below.
  void TearDown() override {
    KillAllTasks();
    SetBattleMessageObserver(nullptr);
    FreeItemTable(&Items);
    FreeCharaTemplates(&CharaTemplates);
    ClearItemRegistry();
    SetPlaceContext(0);
    // Undoes the switch made by the second-world test, which would otherwise carry over into later
    // tests.
    SetCurrentWorld(0);
    BattleFixture::TearDown();
  }

  // A fighter on a cell with its slots emptied and plain values.
  BattleUnit* Stand(int k, int column, int row) {
    BattleUnit* u = Put(k, column, row);
    UnitRecord* f = u->fighter;
    // -1 marks an empty slot. With no equipment worn, nothing but the case's own set-up should
    // alter an effect.
    for (int s = 0; s < 5; ++s) f->equip[s] = -1;
    for (int s = 0; s < 8; ++s) f->slot16[s] = f->slot32[s] = -1;
    f->status = 0;
    // 50 is the base of the magic point sums in the tests: a loss of 12 leaves 38, and a cost of
    // 12 leaves the caster 38 as well.
    f->working[ValMaxMp] = 50;
    f->working[ValMp] = 50;
    f->working[ValIntelligence] = 40;
    SetUnitLevelByte(*f, 10);
    u->facing = DirNorth;
    u->inTimeline = 1;
    // Ties the party slot to the member of the same index, so a test may reach the same record by
    // Unit(k)->fighter or GetCharaUnit(k).
    if (k < FirstGroupSlot) u->sourceIndex = k;
    return u;
  }
  static ItemRecord& Row(int n = kEffectItemRow) { return Items.Rows[n]; }
  // Row n as a spell in magic slot 0 of unit k, with an order of the code.
  void Spell(int k, int code, int targetKind, int first, int power = 30, int second = NoSlot, int secondKind = 0,
             int n = kEffectItemRow) {
    // The cost fields of the row are left alone, so a test may set CostKind and CostAmount before
    // calling this.
    Row(n).TargetClass = static_cast<std::uint8_t>(targetKind);
    Row(n).TargetValue = static_cast<std::uint8_t>(secondKind);
    Row(n).EffectPower = static_cast<std::uint8_t>(power);
    // The slot holds the row number itself, and the order's number 0 selects this slot. A scroll
    // or an item puts an instance serial in its slot instead.
    Unit(k)->fighter->slot16[0] = n;
    UnitOrder& o = Unit(k)->magic;
    o.category = static_cast<std::uint8_t>(code);
    o.number = 0;
    o.firstTarget = first;
    o.secondTarget = second;
    // The ward and the teleport read their cell from this field, so their tests must set it after
    // calling Spell.
    o.extra = 0;
  }
  // Returns 1 when paying the cost felled the caster and 0 otherwise. Called outside a task, the
  // whole effect is resolved before this returns, so a test can check the results on the next
  // line.
  int Cast(int k, int kind = SourceMagic, int* costClass = nullptr) {
    int c = 0;
    const int fell = ResolveActionEffect(k, kind, &c);
    if (costClass != nullptr) *costClass = c;
    return fell;
  }
  // Reduces the messages to their kinds, for tests in which order and kind matter but unit and
  // number do not.
  static std::vector<int> Kinds() {
    std::vector<int> out;
    for (const Msg& m : g_Messages) out.push_back(m[0]);
    return out;
  }
};

// --- the table -------------------------------------------------------------------------------
struct EffectCase {
  const char* what;
  int code;
  // In the table 1 is the caster, 2 and 4 one chosen unit, 3 the caster's side, 5 the other side,
  // and 0 goes with no target at all.
  int targetKind;  // row +25
  int first;       // the chosen unit, 255 none
  int power;
  // Runs after the units stand and before Spell, so it can change units and battle state, but the
  // target and power fields of the row would be overwritten. Null means nothing to prepare.
  std::function<void(ActionEffectsTest&)> setUp;
  // The triple is kind, unit, number. A number of -2 accepts whatever was told, for damage that is
  // not fixed; -1 is compared like any other value.
  std::vector<Msg> messages;  // after the casting message
  // Within the table it follows the high digit of the code: 0 to 2, E and F give 0, 6 to 9 give 1,
  // 5 and B give 2, and A gives 3.
  int costClass;
  // Gets no fixture, so it can look only at global state such as units and party records.
  std::function<void()> check;
};

TEST_F(ActionEffectsTest, EveryEffectClassActsAsItsRowSays) {
  // The caster is party member 0; 1 a member, 5-7 foes, 10 an ally.
  const std::vector<EffectCase> cases = {
      {"heal one member", 0x00, 2, 1, 30, [](auto&) { GetCharaUnit(1)->working[ValHp] = 40; },
       {{37, 1, 30}}, 0, [] { EXPECT_EQ(GetCharaUnit(1)->working[ValHp], 70); }},
      {"heal the own side skips the ally", 0x01, 3, NoSlot, 30,
       [](auto& t) {
         // 80 of 90 hit points leaves room for 10, so the message tells 10 and not the power of
         // 30. The ally is hurt too, which shows that it is passed over and not merely full.
         GetCharaUnit(1)->working[ValHp] = 80;
         t.records[10].working[ValHp] = 10;
       },
       {{37, 1, 10}}, 0, [] { EXPECT_EQ(Unit(10)->fighter->working[ValHp], 10); }},
      {"heal at full HP says nothing", 0x00, 2, 1, 30, nullptr, {}, 0, nullptr},
      {"restore MP", 0x10, 2, 1, 20, [](auto&) { GetCharaUnit(1)->working[ValMp] = 5; }, {{38, 1, 20}}, 0,
       [] { EXPECT_EQ(GetCharaUnit(1)->working[ValMp], 25); }},
      {"type 245 takes no restore", 0x00, 2, 5, 30,
       [](auto& t) {
         // One hit point leaves plenty to heal, so the refusal can come only from the unit's type.
         SetTplU16(t.records[5], tpl::Number, SpellProofType);
         t.records[5].working[ValHp] = 1;
       },
       {{34, 5, -1}}, 0, nullptr},
      {"cure poison", 0x20, 2, 1, 200, [](auto&) { SetUnitStatus(GetCharaUnit(1), StatusPoisoned, 5); },
       {{17, 1, StatusPoisoned}}, 0, [] { EXPECT_EQ(GetCharaUnit(1)->status & StatusPoisoned, 0); }},
      {"cure binding on an unbound unit", 0x22, 2, 1, 200, nullptr, {{34, 1, -1}}, 0, nullptr},
      {"bind a foe", 0x50, 4, 5, 200, nullptr, {{16, 5, 0}}, 2,
       [] { EXPECT_NE(Unit(5)->fighter->status & StatusBound, 0); }},
      {"seal blocked by three group-7 foes", 0x52, 4, 5, 200,
       [](auto& t) {
         // All three foes must belong to the group for the block to hold. No random number may be
         // drawn, which shows that the block is decided before any roll to resist.
         for (int k = 5; k <= 7; ++k) SetTplByte(t.records[k], 64, 7);
         ResetRandomDrawCount();
       },
       {{33, 5, -1}}, 2, [] { EXPECT_EQ(RandomDrawCount(), 0u); }},
      {"guard buff", 0x60, 2, 1, 9, nullptr, {{50, 1, -1}}, 1,
       [] { EXPECT_TRUE(TimedBuff0Is(GetCharaUnit(1), 42)); }},
      {"resistance buff", 0x71, 1, NoSlot, 9, nullptr, {{52, 0, -1}}, 1,
       [] { EXPECT_TRUE(TimedBuff1Is(GetCharaUnit(0), 44)); }},
      {"morale raise", 0x82, 2, 1, 15, nullptr, {{40, 1, -1}}, 1,
       [] { EXPECT_EQ(GetCharaUnit(1)->morale, 115); }},
      {"strength raise listed", 0x85, 2, 1, 15, [](auto&) { GetCharaUnit(1)->working[ValStrength] = 100; },
       {{42, 1, -1}}, 1,
       [] {
         // The raise goes straight into the working value, and the row is also entered in the
         // unit's effect list, which is what a later raise is checked against.
         EXPECT_EQ(GetCharaUnit(1)->working[ValStrength], 115);
         EXPECT_TRUE(HasUnitEffect(1, kEffectItemRow));
       }},
      {"levitation", 0x81, 2, 1, 5, nullptr, {{48, 1, -1}}, 1, [] { EXPECT_TRUE(TimedBuff2Is(GetCharaUnit(1), 39)); }},
      {"morale lowering", 0x96, 4, 5, 200, [](auto& t) { t.records[5].working[ValIntelligence] = 0; },
       {{41, 5, -1}}, 1, [] { EXPECT_LT(Unit(5)->fighter->morale, 100); }},
      {"group fire, two fire monsters", 0xA0, 5, NoSlot, 60,
       [](auto& t) {
         // Two fire monsters out of three are not enough to stop the spell: all three foes, the
         // fire monsters included, are told message 35.
         SetTplByte(t.records[5], 64, 4);
         SetTplByte(t.records[6], 64, 4);
       },
       {{35, 5, -2}, {35, 6, -2}, {35, 7, -2}}, 3, nullptr},
      {"group fire, three fire monsters", 0xA0, 5, NoSlot, 60,
       [](auto& t) {
         // With the third one the whole group is covered, and the same spell now ends in message
         // 33 for each foe.
         for (int k = 5; k <= 7; ++k) SetTplByte(t.records[k], 64, 4);
       },
       {{33, 5, -1}, {33, 6, -1}, {33, 7, -1}}, 3, nullptr},
      {"group attack on one unit starts nothing", 0xA4, 4, 5, 60, nullptr, {}, 3, nullptr},
      {"group MP loss", 0xA6, 5, NoSlot, 10, nullptr, {{36, 5, 10}, {36, 6, 10}, {36, 7, 10}}, 3, nullptr},
      {"banishing spares other classes", 0xA3, 5, NoSlot, 200, nullptr, {{33, 5, -1}, {33, 6, -1}, {33, 7, -1}}, 3,
       nullptr},
      {"single MP loss", 0xB5, 4, 5, 12, nullptr, {{36, 5, 12}}, 2,
       [] { EXPECT_EQ(Unit(5)->fighter->working[ValMp], 38); }},
      {"single fire on the ward", 0xB0, 4, 5, 60,
       [](auto&) {
         // The ward is laid on the foe's own cell, so it has to be read after the foe has been
         // placed.
         g_BattleState.wardActive = 1;
         g_BattleState.wardCell = Unit(5)->cell;
       },
       {{33, 5, -1}}, 2, nullptr},
      {"HP and MP together", 0xE0, 2, 1, 10,
       [](auto&) {
         // Both values start at 10 with room to spare, so each must gain the full power of 10, and
         // the hit points are told first.
         GetCharaUnit(1)->working[ValHp] = 10;
         GetCharaUnit(1)->working[ValMp] = 10;
       },
       {{37, 1, 10}, {38, 1, 10}}, 0, nullptr},
      {"magic sealed for everybody", 0xF1, 0, NoSlot, 0, nullptr, {{66, 0, -1}}, 0,
       [] { EXPECT_EQ(g_BattleState.magicSealed, 1); }},
      {"an effect for outside battle only casts", 0xF5, 0, NoSlot, 0, nullptr, {}, 0, nullptr},
      {"a single-target attack given a whole side", 0xB3, 5, NoSlot, 60, nullptr, {{34, 0, -1}}, 2, nullptr},
      {"a chosen slot outside the field", 0x00, 2, 20, 30, nullptr, {{34, 0, -1}}, 0, nullptr},
  };
  for (const EffectCase& c : cases) {
    SCOPED_TRACE(c.what);
    // gtest has already run SetUp once, so each case takes that world down before building its
    // own. The last case leaves its world up for gtest's closing TearDown.
    TearDown();
    SetUp();
    Stand(0, 5, 10);
    Stand(1, 6, 10);
    Stand(5, 5, 3);
    Stand(6, 6, 3);
    Stand(7, 7, 3);
    Stand(10, 4, 10);
    // Must come after the units stand, since cases change their records, and before the cast.
    if (c.setUp) c.setUp(*this);
    Spell(0, c.code, c.targetKind, c.first, c.power);
    // The name goes into the freshly allocated row, because SetUp replaces the table in every
    // case; the use message must then carry it as its object.
    std::snprintf(Row().Name, sizeof Row().Name, "%s", kEffectItemName);
    g_Messages.clear();
    g_Objects.clear();
    int costClass = -1;
    EXPECT_EQ(Cast(0, SourceMagic, &costClass), 0);
    EXPECT_EQ(costClass, c.costClass);
    // Guards the two reads of the first entry below; a cast that told nothing would otherwise
    // index an empty list.
    ASSERT_FALSE(g_Messages.empty());
    EXPECT_EQ(g_Messages[0], (Msg{MsgUse, 0, -1}));
    EXPECT_EQ(g_Objects[0], kEffectItemName);
    // The announcement comes first in every case, so the table lists only what follows it.
    std::vector<Msg> rest(g_Messages.begin() + 1, g_Messages.end());
    ASSERT_EQ(rest.size(), c.messages.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
      EXPECT_EQ(rest[i][0], c.messages[i][0]) << i;
      EXPECT_EQ(rest[i][1], c.messages[i][1]) << i;
      if (c.messages[i][2] != -2) {
        EXPECT_EQ(rest[i][2], c.messages[i][2]) << i;
      }
    }
    if (c.check) c.check();
  }
}

// --- bad actions ----------------------------------------------------------------------------------
TEST_F(ActionEffectsTest, ActionsNamingNoRowOrNoHandlerEndInNoEffectUnpaid) {
  // Every case starts from a valid self-heal costing 10 magic points and breaks a single thing in
  // it. The action must then stop before it is announced: one MsgNoEffect, no MsgUse, cost class 0
  // and the full 50 points kept.
  struct Case {
    const char* what;
    std::function<void(ActionEffectsTest&)> spoil;
  } cases[] = {
      {"a code without a handler", [](auto&) { Unit(0)->magic.category = 0x02; }},
      {"the ward code's neighbour", [](auto&) { Unit(0)->magic.category = 0xD0; }},
      {"a slot outside the group", [](auto&) { Unit(0)->magic.number = 9; }},
      {"an empty spell slot", [](auto&) { GetCharaUnit(0)->slot16[0] = -1; }},
      {"a spell slot holding a serial", [](auto&) { GetCharaUnit(0)->slot16[0] = 70000; }},
      {"a scroll slot holding an unknown serial", [](auto&) {
         // SetUp emptied the registry, so no instance answers to this serial.
         GetCharaUnit(0)->slot16[3] = 424242;
         Unit(0)->magic.number = 3;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    Stand(0, 5, 10);
    Row().CostKind = CostKindMp;
    Row().CostAmount = 10;
    Spell(0, 0x00, 1, NoSlot);
    // Comes after Spell, which would write the order and the slot anew and undo the damage.
    c.spoil(*this);
    int costClass = -1;
    EXPECT_EQ(Cast(0, SourceMagic, &costClass), 0);
    EXPECT_EQ(costClass, 0);
    EXPECT_EQ(Kinds(), (std::vector<int>{MsgNoEffect}));
    EXPECT_EQ(GetCharaUnit(0)->working[ValMp], 50);
  }
}

// --- costs, sources and consumption ---------------------------------------------------------------
TEST_F(ActionEffectsTest, MagicPointsPaidAndTheHpCostThatFellsStillActs) {
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  // The caster pays 12 of 50 and keeps 38, while the foe loses the power of 7 and keeps 43. The
  // two amounts differ so that cost and effect cannot be mistaken for each other.
  Row().CostKind = CostKindMp;
  Row().CostAmount = 12;
  Spell(0, 0xB5, 4, 5, 7);
  EXPECT_EQ(Cast(0), 0);
  EXPECT_EQ(GetCharaUnit(0)->working[ValMp], 38);
  EXPECT_EQ(Unit(5)->fighter->working[ValMp], 43);

  Row().CostKind = CostKindHp;
  // More than the caster's hit points, so paying it must kill him. The order from the first cast
  // is still in place and acts again, taking the foe from 43 to 36.
  Row().CostAmount = 200;
  g_Messages.clear();
  EXPECT_EQ(Cast(0), 1);  // the caster fell
  EXPECT_EQ(Unit(5)->fighter->working[ValMp], 36);
  EXPECT_TRUE(IsSlotEmpty(0));
  // The spell still acts, and then the caster's death is told.
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgMpLoss, MsgGone}));
  // The death told last is that of the caster in slot 0, not the foe's.
  EXPECT_EQ(g_Messages.back()[1], 0);
}

TEST_F(ActionEffectsTest, AWeaponsEffectIsNeitherAnnouncedNorPaid) {
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  Row().CostKind = CostKindMp;
  Row().CostAmount = 12;
  Row().TargetClass = 4;
  Row().EffectPower = 9;
  // The weapon's row is read from its record; the order carries code and targets.
  UnitOrder& o = Unit(0)->magic;
  // Only the code and the target are set, since the row would come from the weapon itself. Stand
  // left the equipment empty, so no row can be found.
  o.category = 0xB5;
  o.firstTarget = 5;
  ActionContext c;
  EXPECT_EQ(ResolveActionContext(SourceWeapon, 0, &c), 0);  // no weapon: nothing named
  ResolveActionEffectPlain(0, SourceWeapon);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgNoEffect}));
  // A turn item names its row in the order and pays nothing either.
  g_Messages.clear();
  // Here the number is the row itself and not a slot index, unlike in a magic or item order.
  o.number = kEffectItemRow;
  o.firstTarget = 0;
  Row().TargetClass = 2;
  // 20 points plus the power of 9 gives 29; had the row's cost of 12 been paid, 17 would be left.
  GetCharaUnit(0)->working[ValMp] = 20;
  o.category = 0x10;
#if defined(ORV_EDITION_DELUXE)
  ResolveActionEffectBare(0, SourceTurnItem);
  EXPECT_EQ(GetCharaUnit(0)->working[ValMp], 29);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgMpGain}));
#else
  // The standard edition has no opening item: its kind names nothing, so
  // the same order has no effect.
  EXPECT_EQ(ActionOrder(SourceTurnItem, 0), nullptr);
  EXPECT_EQ(ResolveActionContext(SourceTurnItem, 0, &c), 0);
  EXPECT_EQ(ResolveTargetKind(SourceTurnItem, 0, 2, 5), NoSlot);
  // The same arguments with a magic source do give unit 5, so the NoSlot above is due to the
  // source kind alone.
  EXPECT_EQ(ResolveTargetKind(SourceMagic, 0, 2, 5), 5);
  ResolveActionEffectPlain(0, SourceTurnItem);
  EXPECT_EQ(GetCharaUnit(0)->working[ValMp], 20);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgNoEffect}));
#endif
}

TEST_F(ActionEffectsTest, AScrollIsUsedUpOnItsLastUse) {
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  Row().TargetClass = 4;
  Row().EffectPower = 3;
  // The last argument is the number of uses. The first cast leaves the scroll in its slot, the
  // second empties the slot, and the foe ends at 50 - 3 - 3 = 44.
  const std::int32_t scroll = CreateItemInstance(kItemKind, kEffectItemRow, 1, 2);
  GetCharaUnit(0)->slot16[4] = scroll;
  UnitOrder& o = Unit(0)->magic;
  o.category = 0xB5;
  o.number = 4;
  o.firstTarget = 5;
  Cast(0);
  EXPECT_EQ(GetCharaUnit(0)->slot16[4], scroll);
  Cast(0);
  EXPECT_EQ(GetCharaUnit(0)->slot16[4], -1);
  EXPECT_EQ(Unit(5)->fighter->working[ValMp], 44);

  // The harp's last use breaks a string; an item counts no uses.
  const std::int32_t harp = CreateItemInstance(kItemKind, 258, 1, 1);
  Items.Rows[258].TargetClass = 1;
  GetCharaUnit(0)->slot32[2] = harp;
  UnitOrder& item = Unit(0)->item;
  item.category = 0xF5;
  item.number = 2;
  g_Messages.clear();
  Cast(0, SourceItem);
  EXPECT_EQ(GetCharaUnit(0)->slot32[2], -1);
  EXPECT_EQ(Kinds().back(), MsgHarpString);
  // Created with a use count of 0, which for an item means it is not counted down: two casts leave
  // the same serial in the slot.
  const std::int32_t bell = CreateItemInstance(kItemKind, kEffectItemRow, 1, 0);
  GetCharaUnit(0)->slot32[3] = bell;
  item.number = 3;
  Cast(0, SourceItem);
  Cast(0, SourceItem);
  EXPECT_EQ(GetCharaUnit(0)->slot32[3], bell);
}

// --- relations -----------------------------------------------------------------------------------------
// A heal of one member binds the healed to the healer (once per pass: the
// restore of both hit and magic points has two) and stirs the envy of the
// members at or below 30 % of their hit points once per heal.
TEST_F(ActionEffectsTest, AHealBindsTheHealedAndStirsTheWeakMembersEnvy) {
  struct Case {
    const char* what;
    int code;
    // Each pass adds 2, so the double restore adds 4. The 1 that every other member gives the
    // caster for acting comes on top, making 3 and 5 in all.
    int bondsToHealed;
  };
  for (const Case& c : {Case{"hit points", 0x00, 2}, Case{"hit and magic points", 0xE0, 2 + 2}}) {
    SetUp();
    Stand(0, 5, 10);
    Stand(1, 6, 10);
    Stand(2, 7, 10);
    Stand(3, 8, 10);
    GetCharaUnit(1)->working[ValHp] = 10;
    // Exactly on the limit, to show that the limit itself counts as weak; member 3, one point
    // above it, must feel no envy.
    GetCharaUnit(2)->working[ValHp] = 27;  // 30 % of 90
    GetCharaUnit(3)->working[ValHp] = 28;
    // Starting all three from the same middle value leaves room to see both a gain and a loss
    // towards member 0.
    for (int k = 1; k <= 3; ++k) GetCharaUnit(k)->relation[0] = 100;
    const int before1 = GetRelation(1, 0), before2 = GetRelation(2, 0), before3 = GetRelation(3, 0);
    Spell(0, c.code, 2, 1, 5);
    Cast(0);
    // Every other member likes the caster 1 more for acting at all.
    EXPECT_EQ(GetRelation(1, 0), before1 + c.bondsToHealed + 1) << c.what;
    // The envy of 1 and the liking of 1 for acting cancel out. That holds for the double restore
    // too, so its second pass must not stir envy again.
    EXPECT_EQ(GetRelation(2, 0), before2 - 1 + 1) << c.what;
    EXPECT_EQ(GetRelation(3, 0), before3 + 1) << c.what;
    TearDown();
  }
  // The loop ends with the world taken down; this gives gtest's own TearDown something to release.
  SetUp();
}

// A member charmed by a foe is liked 2 less by every other member; a charm
// cast by a comrade costs nothing.
TEST_F(ActionEffectsTest, AMemberCharmedByAFoeIsLikedLessByTheOthers) {
  struct Case {
    const char* what;
    // The foe aims at member 1 with target kind 4 and the comrade with kind 2. Liking is what
    // members 0 and 2 should feel for member 1 afterwards: 100 - 2 = 98 or an unchanged 100.
    int caster, targetKind, liking;
  };
  for (const Case& c : {Case{"by a foe", 5, 4, 98}, Case{"by a comrade", 0, 2, 100}}) {
    SetUp();
    Stand(0, 5, 10);
    Stand(1, 6, 10);
    Stand(2, 7, 10);
    Stand(5, 6, 4);
    UnitRecord* charmed = GetCharaUnit(1);
    charmed->working[ValIntelligence] = 0;  // nothing to resist with
    SetTplByte(*charmed, 48, 1);            // a mind to charm
    for (int k : {0, 2}) GetCharaUnit(k)->relation[1] = 100;
    Spell(c.caster, 0x56, c.targetKind, 1, 1);
    Cast(c.caster);
    EXPECT_NE(charmed->status & StatusCharm, 0) << c.what;
    // The caster also gains liking for acting, but that is felt towards him and not towards member
    // 1, so it does not enter this sum.
    EXPECT_EQ(GetRelation(0, 1), c.liking) << c.what;
    EXPECT_EQ(GetRelation(2, 1), c.liking) << c.what;
    TearDown();
  }
  SetUp();
}

// --- smoke, ward, looks, doubles, summons ------------------------------------------------------------
TEST_F(ActionEffectsTest, TheSmokeCoversTheOtherSideOnceAtATime) {
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  Stand(6, 6, 3);
  // Gives one foe the type that spells do not touch, so that the smoke must cover unit 5 and leave
  // its neighbour out.
  SetTplU16(records[6], tpl::Number, SpellProofType);
  Spell(0, 0x54, 5, NoSlot, 4);
  Cast(0);
  // The power of the row becomes the number of turns. The second cast below is refused while these
  // last and does not start them afresh.
  EXPECT_EQ(g_BattleState.smokeTurns, 4);
  EXPECT_TRUE(IsInSmoke(5));
  EXPECT_FALSE(IsInSmoke(6));
  EXPECT_FALSE(IsInSmoke(0));
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgSmoke}));
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgNoEffect}));
  EXPECT_EQ(g_BattleState.smokeTurns, 4);
}

TEST_F(ActionEffectsTest, TheWardMarksItsCellAndIsUsedUpForTheBattle) {
  Stand(0, 5, 10);
  Spell(0, 0xD2, 0, NoSlot);
  // The order names a cell instead of a unit; it must be set after Spell, which clears it.
  Unit(0)->magic.extra = CellOf(3, 3);
  int costClass = -1;
  Cast(0, SourceMagic, &costClass);
  EXPECT_EQ(costClass, 1);
  EXPECT_EQ(g_BattleState.wardActive, 1);
  // Kept apart from wardActive, so the ward can count as spent for this battle whether or not it
  // still stands.
  EXPECT_EQ(g_BattleState.wardUsed, 1);
  EXPECT_EQ(g_BattleState.wardCell, CellOf(3, 3));
  EXPECT_EQ(g_BattleGrid.terrain[CellOf(3, 3)], TerrainWard);
}

TEST_F(ActionEffectsTest, ALookChangeCastTwiceKeepsTheFirstSavedLooks) {
  Stand(0, 5, 10);
  Stand(1, 6, 10);
  Stand(5, 5, 3);
  SetTplU16(*GetCharaUnit(1), fighter::Looks, 11);
  // The only unit on the other side, so the borrowed looks can come from nobody else.
  SetTplU16(records[5], fighter::Looks, 55);
  Spell(0, 0x80, 2, 1);
  Cast(0);
  EXPECT_EQ(FighterLooks(*GetCharaUnit(1)), 55);
  // A new value makes the second cast visible: the member must now show 66.
  SetTplU16(records[5], fighter::Looks, 66);
  Cast(0);
  EXPECT_EQ(FighterLooks(*GetCharaUnit(1)), 66);
  // The saved looks must still be 11. Saving again on the second cast would store the borrowed 55,
  // and the member's own looks would be lost.
  EXPECT_EQ(Unit(1)->ownLooks, 11);
  EXPECT_EQ(Unit(1)->looksBorrowed, 1);

  // Nobody on the other side: nothing is drawn.
  TearDown();
  SetUp();
  Stand(0, 5, 10);
  // With the other side empty there are no looks to choose from, so the spell must give up before
  // it draws a random number.
  Spell(0, 0x86, 1, NoSlot);
  ResetRandomDrawCount();
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgNoEffect}));
  EXPECT_EQ(RandomDrawCount(), 0u);
}

TEST_F(ActionEffectsTest, AUnitSplitsIntoADoubleOnlyOnce) {
  Stand(0, 5, 10);
  Stand(1, 6, 10);
  SetTplU16(*GetCharaUnit(1), fighter::Looks, 11);
  Spell(0, 0x8C, 2, 1);
  Cast(0);
  // The double takes slot 10, the first ally slot, and remembers in copySource which unit it was
  // made from.
  ASSERT_FALSE(IsSlotEmpty(10));
  EXPECT_EQ(FighterLooks(*Unit(10)->fighter), 11);
  EXPECT_EQ(Unit(10)->copySource, 1);
  EXPECT_EQ(Unit(1)->hasSplit, 1);
  EXPECT_EQ(Kinds().back(), MsgDouble);
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgNoEffect}));
  // The second cast must be refused because unit 1 has already split; a second double would have
  // appeared in this slot.
  EXPECT_TRUE(IsSlotEmpty(11));
}

TEST_F(ActionEffectsTest, TheRandomSummonCallsOnlyAFreeCreature) {
  struct Case {
    // Creatures are numbered from 20, their flags from 0 and their types from 230. Creature 21
    // therefore has flag 1 and type 231, and with 20 and 21 called only types 232 and 233 remain.
    std::vector<int> present;
    bool called;
  } cases[] = {{{}, true}, {{20, 21}, true}, {{20, 21, 22, 23}, false}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Stand(0, 5, 10);
    for (int creature : c.present) g_BattleState.creaturesCalled[creature - 20] = 1;
    Spell(0, 0xC4, 0, NoSlot);
    int costClass = -1;
    ResetRandomDrawCount();
    Cast(0, SourceMagic, &costClass);
    EXPECT_EQ(costClass, 3);
    // With all four called the spell still reports its cost class but brings nobody.
    if (!c.called) {
      EXPECT_EQ(Kinds().back(), MsgNoEffect);
      EXPECT_TRUE(IsSlotEmpty(10));
      continue;
    }
    ASSERT_FALSE(IsSlotEmpty(10));
    const int type = FighterType(*Unit(10)->fighter);
    EXPECT_GE(type, 230);
    EXPECT_LE(type, 233);
    // The type that came must not be one whose flag was already set.
    for (int creature : c.present) EXPECT_NE(type, 230 + creature - 20);
    EXPECT_EQ(g_BattleState.creaturesCalled[type - 230], 1);
    EXPECT_EQ(g_SpecialQuestState.spiritCalls[type - 230], 1);
  }
}

TEST_F(ActionEffectsTest, ACreatureOnTheFieldCannotBeCalledAgain) {
  Stand(0, 5, 10);
  Spell(0, 0xC0, 0, NoSlot);
  Cast(0);
  ASSERT_FALSE(IsSlotEmpty(10));
  // This code calls one fixed creature, the one with index 3 in the arrays. The second cast finds
  // it on the field and must leave slot 11 empty.
  EXPECT_EQ(FighterType(*Unit(10)->fighter), 233);
  EXPECT_EQ(g_SpecialQuestState.spiritCalls[3], 0);  // only the random call counts
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgNoEffect}));
  EXPECT_TRUE(IsSlotEmpty(11));
}

TEST_F(ActionEffectsTest, ASecondStrengthRaiseWhileTheFirstIsListedHasNoEffect) {
  Stand(0, 5, 10);
  Row().EffectKind = 33;
  // The second raise uses another row and another code but the same effect kind, and it is still
  // refused, so taking a different spell does not get past the listed one.
  Items.Rows[kEffectItemRow + 1].EffectKind = 33;
  GetCharaUnit(0)->working[ValStrength] = 100;
  Spell(0, 0x85, 1, NoSlot, 10);
  Cast(0);
  Spell(0, 0x8B, 1, NoSlot, 10, NoSlot, 0, kEffectItemRow + 1);
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(GetCharaUnit(0)->working[ValStrength], 110);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgNoEffect}));
  // A morale raise is never refused.
  Spell(0, 0x82, 1, NoSlot, 10);
  Cast(0);
  Cast(0);
  // Morale starts at 100, and both casts of 10 count.
  EXPECT_EQ(GetCharaUnit(0)->morale, 120);
}

TEST_F(ActionEffectsTest, TransformationIsRefusedInTheFixedBattles) {
  for (int kind : {6, 9}) {
    TearDown();
    SetUp();
    // Set after SetUp, on the fresh world of each case. The spell is announced and then ends
    // without a roll and without a failure message.
    g_BattleRunFlags.battleKind = kind;
    Stand(0, 5, 10);
    Stand(5, 5, 3);
    Spell(0, 0xF0, 5, NoSlot);
    ResetRandomDrawCount();
    Cast(0);
    EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse}));
    EXPECT_EQ(RandomDrawCount(), 0u);
  }
}

// A transformation that takes makes the foe anew, at its old level, from a
// monster of the met group's encounter row; it is placed on the grid again,
// waits, and nothing is told (only a failure is).
TEST_F(ActionEffectsTest, ATransformedFoeIsMadeAnewFromTheMetGroupsRow) {
  AllocEncounterTable(&WorkingEncounterTable, 230);
  // Frees the table on every way out of the test, including a failed ASSERT, which returns early.
  struct Table {
    ~Table() { FreeEncounterTable(&WorkingEncounterTable); }
  } table;
  constexpr int kClass = 2, kLevel = 5, kNewType = 120;
  // Rows are counted 23 to a class with levels from 1, so class 2 at level 5 is row 23 * 2 + 5 - 1
  // = 50. The lookup returns a const row, hence the cast to fill it in.
  auto* row = const_cast<std::uint8_t*>(
      reinterpret_cast<const std::uint8_t*>(GetEncounterRow(&WorkingEncounterTable, 23 * kClass + kLevel - 1)));
  ASSERT_NE(row, nullptr);
  // Five entries of three bytes follow the first two bytes, so the types sit at 2, 5, 8, 11 and
  // 14. All get the same type, so the outcome does not depend on which entry is drawn.
  for (int c = 0; c < 5; ++c) {
    row[2 + 3 * c] = kNewType;
    row[3 + 3 * c] = 0;
    row[4 + 3 * c] = 1;
  }
  ClearEncounterGroups();
  const int index = CreateEncounterGroup({MapUnitRandomEncounter, 0, 0});
  EncounterGroup* group = nullptr;
  ASSERT_TRUE(GetEncounterGroup(index, &group));
  group->encounterClass = kClass;
  group->level = kLevel;
  // Makes this the group that was met; its class and level lead to the row filled above.
  g_EncounterGroups.current = index;

  Stand(0, 5, 10);
  BattleUnit* foe = Stand(5, 5, 3);
  // Must differ from the new type, since the loop below recognises success by the template number.
  SetTplU16(*foe->fighter, tpl::Number, 77);
  // An attack is set in both fields so that the change to standing by can be seen afterwards.
  foe->command = foe->commandInForce = CommandAttack;
  const int level = UnitLevel(*foe->fighter);
  Spell(0, 0xF0, 5, NoSlot);
  bool changed = false;
  // The foe may resist, so the cast is repeated up to 40 times, and each failed try must tell
  // exactly the use and the resistance.
  for (int i = 0; i < 40 && !changed; ++i) {
    g_Messages.clear();
    Cast(0);
    changed = UnitTemplateNumber(*foe->fighter) == kNewType;
    if (!changed) {
      EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgResist}));
    }
  }
  ASSERT_TRUE(changed);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse}));
  EXPECT_EQ(UnitLevel(*foe->fighter), level);
  EXPECT_EQ(foe->present, 1);
  EXPECT_EQ(foe->inTimeline, 1);
  EXPECT_EQ(foe->command, CommandStandBy);
  EXPECT_EQ(foe->commandInForce, CommandStandBy);
  // Checked before the cell is used as an index into the occupancy array.
  ASSERT_TRUE(IsGridCell(foe->cell));
  EXPECT_EQ(g_BattleGrid.occupancy[foe->cell], 5);
  ClearEncounterGroups();
}

TEST_F(ActionEffectsTest, InsightMakesAnUnknownFoeKnown) {
  ASSERT_TRUE(AllocMetBits(2));
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  // The foe is remembered by its looks, so this is the number whose bit is tested after the first
  // cast. The second cast finds the foe already known and tells of resistance.
  SetTplU16(records[5], fighter::Looks, 77);
  Spell(0, 0xF3, 5, NoSlot, 255);
  Cast(0);
  EXPECT_TRUE(TestMetBit(105, 77));
  g_Messages.clear();
  Cast(0);
  EXPECT_EQ(Kinds(), (std::vector<int>{MsgUse, MsgResist}));
  FreeScenarioBits();
}

TEST_F(ActionEffectsTest, ATeleportNeedsAFreeCell) {
  Stand(0, 5, 10);
  Stand(1, 6, 10);
  Spell(0, 0xF2, 2, 1);
  Unit(0)->magic.extra = CellOf(5, 10);  // the caster stands there
  Cast(0);
  EXPECT_EQ(Kinds().back(), MsgTeleportFailed);
  // A walled cell is refused just like an occupied one. The order stays in place between casts, so
  // only its cell has to be changed.
  Wall(2, 2);
  Unit(0)->magic.extra = CellOf(2, 2);
  Cast(0);
  EXPECT_EQ(Kinds().back(), MsgTeleportFailed);
  Unit(0)->magic.extra = CellOf(3, 2);
  Cast(0);
  EXPECT_EQ(Kinds().back(), MsgTeleported);
  EXPECT_EQ(Unit(1)->cell, CellOf(3, 2));
  // The move must also free the cell the member left, or nobody could stand there again.
  EXPECT_EQ(g_BattleGrid.occupancy[CellOf(6, 10)], CellUnoccupied);
}

// --- spell damage ----------------------------------------------------------------------------------------
TEST_F(ActionEffectsTest, SpellDamageIsHalvedForType249AndCutByEquipment) {
  Stand(5, 5, 3);
  EXPECT_EQ(SpellDamageAfterCuts(5, 10), 10);
  SetTplU16(records[5], tpl::Number, HalfSpellDamageType);
  // The standard edition deals it in full.
  EXPECT_EQ(SpellDamageAfterCuts(5, 10), IsDeluxe ? 5 : 10);
  ApplySpellDamage(5, 10);
  EXPECT_EQ(records[5].working[ValHp], IsDeluxe ? 85 : 80);
  // Enough to kill even when halved to 200; the fallen unit leaves its slot.
  ApplySpellDamage(5, 400);
  EXPECT_TRUE(IsSlotEmpty(5));
  EXPECT_TRUE(IsFallen(5));
}

// --- the second world -----------------------------------------------------------------------------------
TEST_F(ActionEffectsTest, AMagicOrderInTheSecondWorldStandsByAndTimePasses) {
  Stand(0, 5, 10);
  Stand(5, 5, 3);
  // Comes after both units are placed, and before the counter is read for the later comparison.
  InitTimeline();
  SetCurrentWorld(1);
  Spell(0, 0xB5, 4, 5, 7);
  Unit(0)->command = Unit(0)->commandInForce = CommandMagic;
  const std::int32_t before = g_BattleState.timeline[0].counter;
  RunCommand(0);
  if (IsStandard) {
    // No second world: the index is never asked and the spell acts.
    EXPECT_EQ(Unit(5)->fighter->working[ValMp], 43);
    return;
  }
  // The spell is replaced by standing by: the foe keeps its 50 points, yet the timeline counter
  // grows, so the turn has been spent.
  EXPECT_EQ(Unit(0)->command, CommandStandBy);
  EXPECT_GT(g_BattleState.timeline[0].counter, before);
  EXPECT_EQ(Unit(5)->fighter->working[ValMp], 50);
  // Items still act there.
  Unit(0)->item = Unit(0)->magic;
  // The copied order keeps code, target and number 0, which now selects item slot 0. The foe drops
  // to 50 - 7 = 43.
  GetCharaUnit(0)->slot32[0] = CreateItemInstance(kItemKind, kEffectItemRow, 1, 0);
  Unit(0)->command = Unit(0)->commandInForce = CommandItem;
  RunCommand(0);
  EXPECT_EQ(Unit(5)->fighter->working[ValMp], 43);
}

}  // namespace

namespace {
// Shared between the test and the task through a pointer, so it must live until the run is over. A
// fell of -1 means the cast has not returned yet.
struct TaskCast {
  int code = 0;
  int done = 0;
  int fell = -1;
};
void CastInTask(std::uintptr_t arg) {
  auto* c = reinterpret_cast<TaskCast*>(arg);
  Unit(0)->magic.category = static_cast<std::uint8_t>(c->code);
  int costClass = 0;
  c->fell = ResolveActionEffect(0, SourceMagic, &costClass);
  // Set last, because the frame loop takes it as the sign that the result has been stored.
  c->done = 1;
}

// Runs the cast as the battle does, inside a task, frame by frame.
int RunCastInTask(TaskCast* cast) {
  ResetTaskScheduler();
  if (!StartTask(CastInTask, reinterpret_cast<std::uintptr_t>(cast))) return -1;
  int frames = 0;
  // The limit keeps a cast that never ends from hanging the test. Callers must therefore check
  // done as well, since a high frame count alone may mean that the limit was reached.
  while (!cast->done && frames < 10000) {
    RunTasks();
    ++frames;
  }
  // Ends whatever is still running, so that no task keeps a pointer to the caller's record after
  // the return.
  KillAllTasks();
  return frames;
}

TEST_F(ActionEffectsTest, InsideATaskTheEffectsOfAGroupPlayTogetherAndTheCasterWaits) {
  Stand(0, 5, 10);
  for (int k = 5; k <= 9; ++k) Stand(k, k, 3);
  Spell(0, 0xA6, 5, NoSlot, 10);
  TaskCast cast{0xA6};
  const int frames = RunCastInTask(&cast);
  ASSERT_EQ(cast.done, 1);
  EXPECT_EQ(cast.fell, 0);
  // More than one frame means the caster did wait for the effects, where a cast outside a task
  // resolves in a single call.
  EXPECT_GT(frames, 1);
  for (int k = 5; k <= 9; ++k) EXPECT_EQ(records[k].working[ValMp], 40) << k;
  // The five losses were told in slot order.
  std::vector<int> told;
  for (const Msg& m : g_Messages)
    if (m[0] == MsgMpLoss) told.push_back(m[1]);
  // The effects play side by side, but their results must still be told in a fixed order.
  EXPECT_EQ(told, (std::vector<int>{5, 6, 7, 8, 9}));

  // A summoned creature appears and the caster waits for its whole entrance.
  Spell(0, 0xC3, 0, NoSlot);
  TaskCast summon{0xC3};
  EXPECT_GT(RunCastInTask(&summon), 30);
  ASSERT_EQ(summon.done, 1);
  ASSERT_FALSE(IsSlotEmpty(10));
  EXPECT_EQ(FighterType(*Unit(10)->fighter), 230);
}
}  // namespace
