// Golden frames of spells on the battle field: a group attack with its
// effects on every foe at once, a creature called to the field, a drain's
// flight and stream, and the smoke's shade.

#include <string>
#include <vector>

#include "battle/BattleGoldenDisplay.h"
#include "battle/actions/ActionEffects.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/effects/BattleEffects.h"
#include "battle/effects/EffectRequest.h"
#include "battle/backdrop/BattlefieldKind.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/Placement.h"
#include "battle/move/Walk.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "field/FieldTestScenario.h"
#include "support/ToolkitTestKit.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/ItemTable.h"

namespace {

using toolkit::ToolkitDisplay;
using toolkit::ToolkitFrames;

constexpr int CasterLooks = 0;
constexpr int FoeLooks = 249;
constexpr int kShownItemRow = 40;
// Frames after the cast began: the drain on the five foes, the creature's first phase.
constexpr int GroupAttackFrame = 68;
constexpr int SummonFrame = 40;

std::vector<int> SpellEffectCells() {
  std::vector<int> cells = battle_cells::BattleCells();
  for (int kind : {CasterLooks, FoeLooks}) {
    const PictureEntry& e = CharacterPictureIds[kind];
    if (e.figures != nullptr)
      for (int i = 0; i < 39; ++i) cells.push_back(e.figures[0] + i);
  }
  for (int c = 3232; c < 3236; ++c) cells.push_back(c);  // casting
  for (int c = 3284; c < 3288; ++c) cells.push_back(c);  // magic drained away
  for (int c = 3264; c < 3280; ++c) cells.push_back(c);  // the creatures' entrances
  for (int c = 3200; c < 3212; ++c) cells.push_back(c);  // a drain's flight and streams
  for (int c = 3256; c < 3260; ++c) cells.push_back(c);  // sparkle
  return cells;
}

struct Cast {
  int code = 0;
  int done = 0;
};
void CastBody(std::uintptr_t arg) {
  auto* c = reinterpret_cast<Cast*>(arg);
  Unit(0)->magic.category = static_cast<std::uint8_t>(c->code);
  int costClass = 0;
  ResolveActionEffect(0, SourceMagic, &costClass);
  c->done = 1;
}

class ActionEffectsGoldenTest : public BattleGoldenTest {
 protected:
  ActionEffectsGoldenTest() : BattleGoldenTest("tests/battle/actions/golden", false) {}
  UnitRecord records[BattleSlotCount]{};

  void SetUp() override {
    BattleGoldenTest::SetUp();
    AllocItemTable(&Items, 300);
    for (int i = 0; i < 300; ++i) Items.Rows[i].RowNumber = static_cast<std::uint16_t>(i);
    AllocCharaTemplates(&CharaTemplates, 400);
    for (int i = 0; i < 400; ++i) {
      CharaTemplates.Records[i].TemplateNumber = static_cast<std::uint16_t>(i);
      CharaTemplates.Records[i].PortraitId = FoeLooks;
    }
  }
  void TearDown() override {
    FreeItemTable(&Items);
    FreeCharaTemplates(&CharaTemplates);
    BattleGoldenTest::TearDown();
  }

  void PutUnit(int slot, int looks, int column, int row, int facing) {
    UnitRecord& r = records[slot];
    SetTplU16(r, tpl::Portrait, static_cast<std::uint16_t>(looks));
    for (std::int32_t& s : r.equip) s = -1;
    for (int s = 0; s < 8; ++s) r.slot16[s] = r.slot32[s] = -1;
    r.working[ValMaxHp] = r.working[ValHp] = 90;
    r.working[ValMaxMp] = r.working[ValMp] = 50;
    BattleUnit* u = Unit(slot);
    u->fighter = &r;
    u->present = 1;
    u->active = 1;
    u->target = NoSlot;
    u->side = slot < FirstGroupSlot ? SideParty : SideOpposing;
    u->kind = slot < FirstGroupSlot ? UnitKindParty : UnitKindGroup;
    u->cell = row * 16 + column;
    u->facing = static_cast<std::uint8_t>(facing);
  }

  void Stage() {
    ForestWorld();
    g_GameHeader.partOfDay = 0;
    SelectBattlefieldKind(LocationWorldMap);
    g_BattleState.obstacleCount = BuildBattlefield(g_BattleGrid.kind);
    CreateBattlefieldSprites();
    CreateUnitSprites();
    ReplaceAllUnits();
    ShowAllUnitSprites();
    SortSpriteDepth();
  }

  void Spell(int code, int targetKind, int power, int secondKind = 0, int second = NoSlot) {
    Items.Rows[kShownItemRow].TargetValue = static_cast<std::uint8_t>(secondKind);
    Unit(0)->magic.secondTarget = second;
    Items.Rows[kShownItemRow].TargetClass = static_cast<std::uint8_t>(targetKind);
    Items.Rows[kShownItemRow].EffectPower = static_cast<std::uint8_t>(power);
    records[0].slot16[0] = kShownItemRow;
    Unit(0)->magic.category = static_cast<std::uint8_t>(code);
    Unit(0)->magic.number = 0;
  }
};

TEST_F(ActionEffectsGoldenTest, AGroupAttackAndASummon) {
  ToolkitDisplay display(SpellEffectCells());
  ToolkitFrames frames;
  PutUnit(0, CasterLooks, 7, 11, 1);
  for (int k = 5; k <= 9; ++k) PutUnit(k, FoeLooks, 3 + 2 * (k - 5), 4, 3);
  Stage();

  // The magic of the whole group drains away at once.
  Spell(0xA6, 5, 10);
  Cast group{0xA6};
  ASSERT_TRUE(StartTask(CastBody, reinterpret_cast<std::uintptr_t>(&group)));
  int frame = 0;
  // Casting (4 steps) and the area's pattern pass; the drain shows on all five.
  for (; frame < 400 && records[5].working[ValMp] == 50; ++frame) {
    frames.Frames(1);
    if (frame == GroupAttackFrame) Expect(display, "group-attack");
  }
  for (; frame < 400 && !group.done; ++frame) frames.Frames(1);
  ASSERT_EQ(group.done, 1);
  for (int k = 5; k <= 9; ++k) EXPECT_EQ(records[k].working[ValMp], 40) << k;

  // A creature steps onto the field in front of the caster.
  Spell(0xC3, 0, 0);
  Cast summon{0xC3};
  ASSERT_TRUE(StartTask(CastBody, reinterpret_cast<std::uintptr_t>(&summon)));
  for (frame = 0; frame < 400 && !summon.done; ++frame) {
    frames.Frames(1);
    if (frame == SummonFrame) Expect(display, "summon");
  }
  ASSERT_EQ(summon.done, 1);
  EXPECT_FALSE(IsSlotEmpty(10));

  // A drain: the flight to the drained foe, then the stream back, half-way.
  records[0].working[ValHp] = 40;
  Spell(0x30, 1, 20, 4, 7);
  const int flight = MissileFrames(0, 7), stream = MissileFrames(7, 0);
  const int casting = EffectDelay() * 4;
  const int flightFrame = casting + flight / 2, streamFrame = casting + flight + casting + stream / 2;
  Cast drain{0x30};
  ASSERT_TRUE(StartTask(CastBody, reinterpret_cast<std::uintptr_t>(&drain)));
  for (frame = 0; frame < 400 && !drain.done; ++frame) {
    frames.Frames(1);
    if (frame == flightFrame) Expect(display, "drain-flight");
    if (frame == streamFrame) Expect(display, "drain-stream");
  }
  ASSERT_EQ(drain.done, 1);
  EXPECT_EQ(records[7].working[ValHp], 70);
  EXPECT_EQ(records[0].working[ValHp], 60);

  // The smoke's shade lies over the field while the smoke lasts.
  Spell(0x54, 5, 3);
  Cast smoke{0x54};
  ASSERT_TRUE(StartTask(CastBody, reinterpret_cast<std::uintptr_t>(&smoke)));
  for (frame = 0; frame < 400 && !smoke.done; ++frame) frames.Frames(1);
  ASSERT_EQ(smoke.done, 1);
  frames.Frames(1);
  EXPECT_TRUE(IsFieldShadeUp());
  Expect(display, "smoke");
  EndFieldShade();
  frames.Frames(2);
  EXPECT_FALSE(IsFieldShadeUp());

  // A look change: the caster takes on a foe's looks.
  Spell(0x80, 1, 0);
  Cast look{0x80};
  ASSERT_TRUE(StartTask(CastBody, reinterpret_cast<std::uintptr_t>(&look)));
  for (frame = 0; frame < 400 && !look.done; ++frame) frames.Frames(1);
  ASSERT_EQ(look.done, 1);
  EXPECT_EQ(FighterLooks(records[0]), FoeLooks);
  frames.Frames(2);
  Expect(display, "look-change");
}

}  // namespace
