// The status display drawn by its two tasks over the sample bitmaps: the
// panels from the live records, the top row in a battle, the stat columns
// and the item preview, the caption bar, the markers, the hide and show
// requests, and golden frames of its main states.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteNode.h"
#include "field/FieldTestScenario.h"
#include "ui/hud/FieldHud.h"
#include "ui/hud/HudDraw.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/RowDrawers.h"
#include "field/HudScreenRig.h"
#include "support/MenuTestKit.h"
#include "world/items/ItemRegistry.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/WeaponTable.h"
#include "world/records/CharaIndexes.h"

namespace {

using menutest::LookOf;

constexpr int kSleepingCompanion = 7;
constexpr int kFoe = 9;

class HudDrawTest : public FieldScenario {
 protected:
  void SetUp() override {
    FieldScenario::SetUp();
    rig_ = std::make_unique<hudtest::HudScreenRig>();
    ASSERT_TRUE(AllocCharaTable());
    AllocWeaponTable(&Weapons, WeaponCount);
    AllocItemTable(&Items, ItemCount);
    AllocMetBits(2);
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.summonPrologueShown = 1;
#endif
    std::strcpy(g_World.name, "アルメリア");
    std::strcpy(g_GameHeader.eraName, "アルメ");
    std::strcpy(g_GameHeader.monthText, "白の月");  // a fixed date: the calendar is drawn
    g_GameHeader.year = 330;
    g_GameHeader.day = 23;
    std::strcpy(g_ScenarioHeader.towns[1].name, "港町");
    g_PartyRecord.gold = 4321;
    Member(HeroChara, "アルス", 120, 120, 30, 40);
    Member(kSleepingCompanion, "リナ", 1, 50, 0, 20);
    GetCharaUnit(kSleepingCompanion)->status = 64;  // asleep
    SetPartySlot(0, HeroChara);
    SetPartySlot(1, kSleepingCompanion);
    Member(kFoe, "オーク", 60, 60, 0, 0);
    InTown(1, 3, 3);
    CurrentScene = LocationTown;
  }
  void TearDown() override {
    EndHudPanels();
    Frame();
    Frame();
    KillAllTasks();
    HideHudCaption();
    DestroyHudMarkers();
    ClearHudItemFocus();
    g_BattleState = BattleState{};
    g_BattleRunFlags = BattleRunFlags{};
    rig_.reset();
    FreeWeaponTable(&Weapons);
    FreeItemTable(&Items);
    FieldScenario::TearDown();
  }

  static void Member(int id, const char* name, int hp, int maxHp, int mp, int maxMp) {
    UnitRecord& u = *GetCharaUnit(id);
    std::memset(&u, 0, sizeof u);
    for (auto& e : u.equip) e = -1;
    std::strcpy(u.name, name);
    SetTplU16(u, tpl::Number, static_cast<std::uint16_t>(100 + id));
    SetTplU16(u, tpl::Portrait, static_cast<std::uint16_t>(10 + id));
    std::memset(u.templ + tpl::WeaponCategories, 0xff, 4);
    SetUnitLevelByte(u, 7);
    u.morale = 100;
    u.working[ValHp] = static_cast<std::uint16_t>(hp);
    u.working[ValMaxHp] = static_cast<std::uint16_t>(maxHp);
    u.working[ValMp] = static_cast<std::uint16_t>(mp);
    u.working[ValMaxMp] = static_cast<std::uint16_t>(maxMp);
    for (int v = ValIntelligence; v <= ValDefence; ++v) u.base[v] = static_cast<std::uint16_t>(10 + v);
    std::memcpy(u.effective, u.base, sizeof u.base);
    ComputeDerivedStats(&u);
    ApplyStatMaxima(&u);
    u.working[ValHp] = static_cast<std::uint16_t>(hp);
    u.working[ValMaxHp] = static_cast<std::uint16_t>(maxHp);
    u.working[ValMp] = static_cast<std::uint16_t>(mp);
    u.working[ValMaxMp] = static_cast<std::uint16_t>(maxMp);
  }

  void Frame() { rig_->Frame(); }
  void StartField() {
    SetHudModeA1();
    SetHudModeB3();
    StartHudTaskA();
    StartHudTaskB();
    Frame();
  }
  // A battle with the hero and the companion against one foe.
  void InBattle(int kind) {
    g_BattleState = BattleState{};
    for (auto& p : g_BattleState.presentSlots) p = 255;
    g_BattleState.units[0].fighter = GetCharaUnit(HeroChara);
    g_BattleState.units[1].fighter = GetCharaUnit(kSleepingCompanion);
    g_BattleState.units[5].fighter = GetCharaUnit(kFoe);
    g_BattleState.presentSlots[0] = 0;
    g_BattleState.presentSlots[1] = 1;
    g_BattleState.presentSlots[5] = 5;
    g_BattleRunFlags.battleKind = static_cast<std::uint8_t>(kind);
    CurrentScene = SceneBattleField;
    SetHudModeA2();
  }
  static const HudPanel& Bottom(int n) { return ShownHudRow(0)->panels[n]; }
  static const HudPanel& Top(int n) { return ShownHudRow(1)->panels[n]; }
  static std::string Text(const HudPanel& p, int i) { return LookOf(p.texts[i]).text; }
  static int Font(const HudPanel& p, int i) { return LookOf(p.texts[i]).font; }
  static int Cell(const SpriteHandle* s) {
    const auto look = LookOf(s);
    return look.image ? look.cell : 0;
  }
  void Golden(const std::string& what) {
    ExpectGolden("tests/field/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-hud-" + what,
                 rig_->LastFrameRgb());
  }

  std::unique_ptr<hudtest::HudScreenRig> rig_;
};

TEST_F(HudDrawTest, PanelsFollowTheLiveRecords) {
  StartField();
  ASSERT_NE(ShownHudRow(0), nullptr);
  ASSERT_NE(ShownLocationLine(), nullptr);
  EXPECT_EQ(LookOf(ShownLocationLine()->texts[1]).text, "港町");
  EXPECT_EQ(LookOf(ShownLocationLine()->texts[3]).text, "      4321Ｇ");
  // The hero at his maximum (style 0), the companion at 1 of 50 (style 1), asleep.
  EXPECT_EQ(Text(Bottom(0), 0), "アルス");
  EXPECT_EQ(Text(Bottom(0), 1), "120");
  EXPECT_EQ(Font(Bottom(0), 1), HudStyleFont(HudStyleNormal));
  EXPECT_EQ(Text(Bottom(0), 3), "120");
  EXPECT_EQ(Text(Bottom(0), 4), " 30");
  EXPECT_EQ(Font(Bottom(0), 4), HudStyleFont(HudStyleValue));
  EXPECT_EQ(Text(Bottom(0), 7), " 7");
  EXPECT_EQ(LookOf(Bottom(0).texts[1]).textY, 640 + 32);
  EXPECT_EQ(Text(Bottom(1), 1), "  1");
  EXPECT_EQ(Font(Bottom(1), 1), HudStyleFont(HudStyleLow));
  EXPECT_EQ(LookOf(Bottom(1).texts[1]).textX, 200 + 144);
  EXPECT_EQ(Cell(Bottom(1).stateIcon), EditionCell(3015));
  EXPECT_EQ(Cell(Bottom(0).stateIcon), 0);
  // An empty slot is an empty panel.
  EXPECT_EQ(Text(Bottom(2), 0), "");
  EXPECT_EQ(Cell(Bottom(2).portrait), 0);
  // A change shows on the next frame; a dead member keeps the icon he had.
  GetCharaUnit(kSleepingCompanion)->working[ValHp] = 50;
  GetCharaUnit(kSleepingCompanion)->status = 512;
  Frame();
  EXPECT_EQ(Text(Bottom(1), 1), " 50");
  EXPECT_EQ(Font(Bottom(1), 1), HudStyleFont(HudStyleNormal));
  EXPECT_EQ(Cell(Bottom(1).stateIcon), EditionCell(3015));
  // The morale marker stands at 108 - morale x 0.4 above the row's base.
  GetCharaUnit(HeroChara)->morale = 57;
  Frame();
  if (IsDeluxe) EXPECT_EQ(LookOf(Bottom(0).gaugeMarker).y, 640 + 108 - 22);
  else EXPECT_EQ(Bottom(0).gaugeMarker, nullptr);  // the standard edition has no morale gauge
#if defined(ORV_EDITION_DELUXE)
  // Before the summoning the values are unknown.
  g_GameHeader.summonPrologueShown = 0;
  Frame();
  EXPECT_EQ(Text(Bottom(0), 1), "???");
  EXPECT_EQ(Text(Bottom(0), 6), "???");
  EXPECT_EQ(Text(Bottom(0), 2), "/");
#endif
}

TEST_F(HudDrawTest, BattleRowsAndCommandIcons) {
  StartField();
  InBattle(BattleKindPlain);
  Frame();
  ASSERT_NE(ShownHudRow(1), nullptr);
  // A foe not met before shows no values; met, it does.
  EXPECT_EQ(Text(Top(0), 0), "オーク");
  EXPECT_EQ(Text(Top(0), 1), "???");
  EXPECT_EQ(Text(Top(0), 7), "??");
  EXPECT_EQ(Text(Top(1), 0), "");
  SetMetBit(100 + kFoe, 10 + kFoe);
  Frame();
  EXPECT_EQ(Text(Top(0), 1), " 60");
  // In a map-scene battle only the easiest difficulty shows them.
  g_BattleRunFlags.battleKind = BattleKindScene;
  Frame();
  EXPECT_EQ(Text(Top(0), 1), "???");

  // The command marks one of the five icons (no weapon: hand icons).
  struct Case {
    int command, subKind;
    int icons[5];
  } cases[] = {
      {0, 0, {3025, 3028, 3034, 3036, 3038}}, {2, 0, {3024, 3029, 3034, 3036, 3038}},
      {3, 1, {3024, 3028, 3034, 3036, 3040}}, {3, 7, {3024, 3028, 3034, 3036, 3038}},
      {4, 0, {3024, 3028, 3035, 3036, 3038}}, {5, 0, {3024, 3028, 3034, 3036, 3039}},
      {6, 0, {3024, 3031, 3034, 3036, 3038}}, {7, 0, {3024, 3028, 3034, 3037, 3038}},
      {8, 0, {3024, 3028, 3033, 3036, 3038}}, {16, 0, {3024, 3028, 3034, 3036, 3038}},
  };
  for (const Case& c : cases) {
    g_BattleState.units[0].command = static_cast<std::uint8_t>(c.command);
    g_BattleState.units[0].leftBySide = static_cast<std::uint8_t>(c.subKind);
    Frame();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Cell(Bottom(0).icons[i]), EditionCell(c.icons[i])) << c.command << " " << i;
  }
  // Once the battle has ended the panels show the equipment again (none).
  g_BattleRunFlags.battleEnded = 1;
  Frame();
  EXPECT_EQ(Cell(Bottom(0).icons[0]), 0);
  // A position left empty gives an empty panel.
  g_BattleState.presentSlots[1] = 255;
  Frame();
  EXPECT_EQ(Text(Bottom(1), 0), "");
}

TEST_F(HudDrawTest, EquipmentIconsOutsideBattle) {
  UnitRecord& hero = *GetCharaUnit(HeroChara);
  hero.equip[2] = CreateItemInstance(ItemKindClass20, 1, ItemStateEquipment, 0);
  hero.equip[4] = CreateItemInstance(ItemKindClass22, 2, ItemStateEquipment, 0);
  StartField();
  EXPECT_EQ(Cell(Bottom(0).icons[2]), EditionCell(3047));
  EXPECT_EQ(Cell(Bottom(0).icons[3]), 0);
  EXPECT_EQ(Cell(Bottom(0).icons[4]), EditionCell(3048));
}

TEST_F(HudDrawTest, StatColumnsAndItemPreview) {
  StartField();
  SetHudModeB4();
  Frame();
  ASSERT_NE(ShownStatColumns(), nullptr);
  const auto& cells = ShownStatColumns()->cells;
  EXPECT_EQ(LookOf(cells[0][0][0]).text, "攻撃力");
  EXPECT_EQ(LookOf(cells[0][0][0]).textY, 608);
  EXPECT_EQ(LookOf(cells[1][7][1]).text, " 19");  // insight
  EXPECT_EQ(LookOf(cells[1][7][1]).textX, 232 + 88);
  EXPECT_EQ(LookOf(cells[0][0][2]).text, "");
  EXPECT_EQ(LookOf(cells[2][0][0]).text, "");  // no member in slot 2
  EXPECT_EQ(LookOf(Bottom(0).texts[1]).textY, 488 + 32);

  // A weapon the hero can hold: every row shows the arrow and the value it
  // would have, styled by the change.
  Weapons.Rows[3].AttackFormula = 1;
  Weapons.Rows[3].AttackBase = 40;
  const std::int32_t serial = CreateItemInstance(ItemKindWeapon, 3, ItemStateEquipment, 0);
  ItemInstance item{};
  ASSERT_TRUE(FindItemInstance(serial, &item));
  EXPECT_EQ(SetHudItemFocus(&item), ItemKindWeapon - 1);
  EXPECT_EQ(HudItemFocus.slot, 0);
  Frame();
  int now[HudStatRows], with[HudStatRows];
  HudStatValues(GetCharaUnit(HeroChara), now);
  ASSERT_EQ(HudPreviewValues(GetCharaUnit(HeroChara), with), 1);
  for (int r = 0; r < HudStatRows; ++r) {
    EXPECT_EQ(LookOf(cells[0][r][2]).text, "→");
    char expected[8];
    std::snprintf(expected, sizeof expected, "%3d", with[r]);
    EXPECT_EQ(LookOf(cells[0][r][3]).text, expected);
    const int style = with[r] > now[r] ? HudStyleLow : with[r] == now[r] ? HudStyleEqual : HudStyleLower;
    EXPECT_EQ(LookOf(cells[0][r][3]).font, HudStyleFont(style)) << r;
  }
  // A member who may not hold it has no preview.
  std::memset(GetCharaUnit(kSleepingCompanion)->templ + tpl::WeaponCategories, 0, 4);
  Frame();
  EXPECT_EQ(LookOf(cells[1][0][2]).text, "");
  ClearHudItemFocus();
  Frame();
  EXPECT_EQ(LookOf(cells[0][0][2]).text, "");
}

// The members' keys (keyboard mode) stand beside their panels: over the
// tall panels of the facilities and the camp (with an item's preview in the
// stat columns) and over the short ones of the status page, no key covers
// the portrait or anything else a panel or its stat columns show.
TEST_F(HudDrawTest, MemberKeysStandClearOfWhatThePanelsShow) {
  struct Box {
    int x, y, w, h;
    bool Meets(const Box& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  };
  auto boxesOf = [](const SpriteHandle* sprite, std::vector<Box>& out) {
    const auto look = LookOf(sprite);
    if (look.image && look.cell >= 0) {
      const CellRecord& c = CellTable[look.cell];
      out.push_back({look.x, look.y, c.right - c.left, c.bottom - c.top});
    }
    if (!look.text.empty()) out.push_back({look.textX, look.textY, 8 * static_cast<int>(look.text.size()), 16});
  };
  g_GameHeader.options.controlMode = 1;
  StartField();
  Weapons.Rows[3].AttackFormula = 1;
  Weapons.Rows[3].AttackBase = 40;
  const std::int32_t serial = CreateItemInstance(ItemKindWeapon, 3, ItemStateEquipment, 0);
  ItemInstance item{};
  ASSERT_TRUE(FindItemInstance(serial, &item));
  for (const int set : {1, 2}) {
    SCOPED_TRACE(set == 1 ? "the tall panels" : "the short panels");
    if (set == 1) {
      SetHudModeB4();
      SetHudItemFocus(&item);
    } else {
      ClearHudItemFocus();
      SetHudModeB3();
    }
    Frame();
    Frame();
    DrawMemberKeyHints("12", set);
    for (int m = 1; m <= 2; ++m) {
      SCOPED_TRACE(m);
      const HudPanel& p = Bottom(m - 1);
      std::vector<Box> shown;
      for (const SpriteHandle* s : {p.portrait, p.stateIcon, p.gauge, p.gaugeMarker}) boxesOf(s, shown);
      for (const SpriteHandle* s : p.texts) boxesOf(s, shown);
      for (const SpriteHandle* s : p.buffs) boxesOf(s, shown);
      for (const SpriteHandle* s : p.labels) boxesOf(s, shown);
      for (const SpriteHandle* s : p.icons) boxesOf(s, shown);
      if (set == 1)
        for (int c = 0; c < HudPanelCount; ++c)
          for (const auto& row : ShownStatColumns()->cells[c])
            for (const SpriteHandle* s : row) boxesOf(s, shown);
      ASSERT_GT(shown.size(), 10u);
      const auto key = LookOf(MenuSprites.keyHints[m - 1]);
      ASSERT_TRUE(key.image);
      EXPECT_EQ(key.x, MemberKeyHintPos(set, m).x);
      const Box keyBox{key.x, key.y, 28, 28};
      for (const Box& b : shown)
        EXPECT_FALSE(keyBox.Meets(b)) << "the key at " << key.x << "," << key.y << " covers " << b.x << "," << b.y << " "
                                      << b.w << " x " << b.h;
    }
    ClearOptionRows();
  }
  ClearHudItemFocus();
}

TEST_F(HudDrawTest, HideAndShowRequests) {
  StartField();
  ASSERT_NE(Cell(ShownHudRow(0)->background), 0);
  HideHudPanelsB();
  Frame();
  EXPECT_EQ(IsHudPanelsBHidden(), 1);
  EXPECT_EQ(ShownHudRow(0)->background, nullptr);
  EXPECT_EQ(Text(Bottom(0), 0), "");
  GetCharaUnit(HeroChara)->working[ValHp] = 3;  // no redrawing meanwhile
  Frame();
  EXPECT_EQ(Text(Bottom(0), 1), "");
  ShowHudPanelsB();
  Frame();
  EXPECT_EQ(IsHudPanelsBHidden(), 0);
  EXPECT_EQ(Cell(ShownHudRow(0)->background), EditionCell(2922));
  EXPECT_EQ(Text(Bottom(0), 1), "  3");
}

TEST_F(HudDrawTest, CaptionBarPlacesAndCursor) {
  StartField();
  struct Case {
    void (*show)(const char*, int);
    int modeB, x, y;
  } cases[] = {{ShowHudCaption, HudBottomPanels, 24, 130},
               {ShowHudCaptionAt1, HudBottomPanels, 24, 616},
               {ShowHudCaptionAt1, HudStatPanels, 24, 464},
               {ShowHudCaptionAt3, HudBottomPanels, 132, 616}};
  for (const Case& c : cases) {
    HudModeB = c.modeB;
    c.show("宝箱を見つけた！", 1);  // 16 bytes: 8 tiles
    EXPECT_EQ(HudCaptionTileCount(), 8);
    EXPECT_EQ(IsHudCaptionShown(), 1);
  }
  HudModeB = HudBottomPanels;
  // Rebuilt on every call; without the cursor none stands there.
  ShowHudCaptionAt3("", 0);
  EXPECT_EQ(HudCaptionTileCount(), 4);
  // A text too long for the screen stops at its edge.
  ShowHudCaption(std::string(200, 'a').c_str(), 0);
  EXPECT_EQ(HudCaptionTileCount(), (1024 - 24) / 30);
  HideHudCaption();
  EXPECT_EQ(IsHudCaptionShown(), 0);
  // Ending play removes the bar.
  ShowHudCaption("宝箱", 1);
  EndHudPanels();
  Frame();
  EXPECT_EQ(IsHudTaskBRunning(), 0);
  EXPECT_EQ(IsHudCaptionShown(), 0);
}

TEST_F(HudDrawTest, MarkersFollowTheLayout) {
  StartField();
  ShowPickMarker(1, 1);
  ShowFormationMarker(2, 6);
  Frame();
  EXPECT_EQ(PickMarkerPanel(), 1);
  EXPECT_EQ(FormationMarkerPanel(), 6);
  SetHudModeB4();
  Frame();
  Frame();
  EXPECT_EQ(PickMarkerPanel(), 1);
  ShowPickMarker(1, 10);
  EXPECT_EQ(PickMarkerPanel(), -1);
  HideFormationMarker();
  EXPECT_EQ(FormationMarkerPanel(), -1);
}

TEST_F(HudDrawTest, GoldenFrames) {
  HudItemFocus = {};
  StartField();
  ShowPickMarker(1, 0);
  ShowHudCaptionAt1("宝箱を見つけた！", 1);
  Frame();
  Golden("field");
  HidePickMarker();
  HideHudCaption();

  const std::int32_t serial = CreateItemInstance(ItemKindWeapon, 3, ItemStateEquipment, 0);
  Weapons.Rows[3].AttackFormula = 1;
  Weapons.Rows[3].AttackBase = 40;
  ItemInstance item{};
  ASSERT_TRUE(FindItemInstance(serial, &item));
  SetHudItemFocus(&item);
  SetHudModeB4();
  Frame();
  Frame();
  Golden("stats");
  ClearHudItemFocus();

  SetHudModeB3();
  SetMetBit(100 + kFoe, 10 + kFoe);
  InBattle(BattleKindPlain);
  g_BattleState.units[0].command = 4;
  Frame();
  Frame();
  Golden("battle");
}

}  // namespace
