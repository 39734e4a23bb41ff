/*
 * Draws a party member's status panel: portrait, labelled values, weapon icons and an eight-sided
 * ability chart. CreateStatusPanel must run first; it makes the sprites and places what stays the
 * same for every member, namely labels, axes and chart captions. FillStatusPanel can then be
 * called for one party slot after another, and replaces only the parts that depend on the member.
 * It takes its texts from StatusValueTexts, which builds them from the unit record without
 * touching a sprite. FreeStatusPanel, also run by the destructor, gives the sprites back.
 */
#include "camp/status/StatusPanel.h"

#include <cstdio>
#include <cstring>

#include "camp/status/StatusTexts.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/Cp932Text.h"
#include "ui/pictures/PictureIds.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"

namespace {

constexpr int StatusPanelPriority = 5000;
constexpr int StatusLabelX = 512;
constexpr int ValueX = 592;
constexpr int SlashX = 623;
constexpr int SecondFigureX = 635;
constexpr int PortraitX = 48;
constexpr int PortraitY = 104;
// Weapon kinds count from 1 and are added to this, so the first icon used is cell 2932. The
// markers count from 0 and start at FirstMarkerCell itself.
constexpr int FirstIconCell = 2931;
constexpr int FirstMarkerCell = 3058;
constexpr int ChartFrontStyle = 5, ChartBackStyle = 7;
// The axes' priority lies between those of the two chart polygons, so the lines are layered
// between them.
constexpr int ChartFrontPriority = 4995, ChartBackPriority = 4985, AxisPriority = 4990;
constexpr int FairyLineage = 1;
constexpr int ChangedShapeSubState = 3;

struct Label {
  int x, y;
  const char* text;
};
// Lines are 19 pixels apart, with a double step between groups, as from 280 to 318. The last two
// entries are the slashes between the paired attack and defence figures.
constexpr Label kStatusLabels[StatusLabelCount] = {
    {StatusLabelX, 128, "名前"},   {StatusLabelX, 147, "俗称"},     {StatusLabelX, 166, "系統"},   {StatusLabelX, 185, "年齢"},
    {StatusLabelX, 204, "性別"},   {StatusLabelX, 223, "状態"},     {StatusLabelX, 242, "レベル"}, {StatusLabelX, 261, "経験値"},
    {StatusLabelX, 280, "報酬金額"}, {StatusLabelX, 318, "攻撃力"},   {StatusLabelX, 337, "防御力"}, {StatusLabelX, 375, "呪文"},
    {StatusLabelX, 394, "呪文"},   {StatusLabelX, 413, "呪文"},     {StatusLabelX, 451, "装備可能武器"}, {SlashX, 318, "/"},
    {SlashX, 337, "/"},
};
// Indexed by the Value constants, in the order StatusValueTexts fills its array. The y values must
// match those of the labels above.
constexpr struct {
  int x, y;
} kValuePos[StatusValueCount] = {
    {ValueX, 128}, {ValueX, 147}, {ValueX, 166}, {ValueX, 185}, {ValueX, 204}, {ValueX, 223},
    {ValueX, 242}, {ValueX, 261}, {ValueX, 280}, {ValueX, 318}, {SecondFigureX, 318}, {ValueX, 337},
    {SecondFigureX, 337}, {ValueX, 375}, {ValueX, 394}, {ValueX, 413},
};
constexpr const char* kChartLabels[ChartLabelCount] = {"生命力", "力強さ", "洞察力", "魅力",
                                                       "魔術力", "知性",   "器用さ", "敏捷さ"};
// tx and ty place the caption, mx and my the marker cell; one sprite shows both.
constexpr struct {
  int tx, ty, mx, my;
} kChartLabelPos[ChartLabelCount] = {
    {820, 184, 832, 200}, {912, 220, 888, 224}, {936, 284, 912, 280}, {912, 348, 888, 336},
    {820, 388, 832, 360}, {744, 348, 776, 336}, {704, 284, 752, 280}, {728, 220, 776, 224},
};
constexpr struct {
  int style;
  plat::Point a, b;
} kAxes[ChartAxisLines] = {
    {3, {780, 291}, {907, 291}}, {3, {843, 228}, {843, 355}}, {4, {800, 248}, {887, 335}}, {4, {886, 247}, {799, 334}},
};

void ShowStatusText(SpriteHandle* s, const std::string& text, int x, int y) {
  if (text.empty()) {
    ClearSpriteText(s);
    return;
  }
  SetSpriteTextAt(s, 0, text.data(), static_cast<int>(text.size()), x, y);
}

// A format with a single figure ignores b. Text beyond 47 characters would be cut off, not overrun
// the buffer.
std::string FormatValue(const char* format, long a, long b = 0) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

std::string SpellName(std::int32_t row) {
  const ItemRecord* item = nullptr;
  // A slot without a spell and a row that cannot be looked up both give one full-width space, so
  // the line shows as blank.
  if (row < 0 || !GetItem(&item, row) || item == nullptr) return "　";
  return std::string(FieldText(item->Name, sizeof item->Name));
}

}  // namespace

void StatusValueTexts(const UnitRecord& unit, int chara, std::string (&out)[StatusValueCount]) {
  out[ValueName] = FieldText(unit.name, NameSize);
  out[ValueTemplate] = FieldText(reinterpret_cast<const char*>(unit.templ + tpl::Name), NameSize);
  int lineage = UnitClass(unit);
  // For characters 4 and 5 the lineage shown is replaced while their record is in the
  // changed-shape sub-state and the unit's portrait differs from the true one. With the true
  // portrait back, the unit's own class is shown again.
  if (chara == 4 || chara == 5) {
    const CharaRecord* rec = GetCharaRecord(chara);
    if (rec != nullptr && rec->subState == ChangedShapeSubState && rec->truePortrait != UnitPortrait(unit))
      lineage = FairyLineage;
  }
  out[ValueLineage] = LineageName(lineage);
  out[ValueAge] = unit.ageKnown ? FormatValue("%2ld", unit.age) : UnknownValueText;
  const int sex = UnitSex(unit);
  out[ValueSex] = sex == 2 ? "男性" : sex == 3 ? "女性" : UnknownValueText;
  out[ValueStatus] = StatusName(unit.status);
  const int level = UnitLevel(unit);
  out[ValueLevel] = FormatValue("%2ld", level);
  // At the top level there is no next level to count towards, so dashes take the place of both
  // figures.
  out[ValueExperience] = level >= MaxMemberLevel ? "--------/----------"
                                                 : FormatValue("%6ld/%6ld", unit.experience, unit.nextExperience);
  out[ValuePay] = FormatValue("%6ld", unit.wages);
  UnitRecord copy = unit;  // the "with item" values work on a copy
  // Each filled slot gets the figure with its own item. With slot 0 filled and slot 1 empty, the
  // second figure is worked out for item -1, no item. With slot 0 empty the first figure is the
  // unit's working value, and with both empty so is the second.
  const bool slot0 = unit.equip[0] >= 0, slot1 = unit.equip[1] >= 0;
  const int a1 = slot0 ? AttackWithItem(&copy, unit.equip[0]) : unit.working[ValAttack];
  const int a2 = slot1 ? AttackWithItem(&copy, unit.equip[1]) : (slot0 ? AttackWithItem(&copy, -1) : unit.working[ValAttack]);
  const int d1 = slot0 ? DefenceWithItem(&copy, unit.equip[0]) : unit.working[ValDefence];
  const int d2 = slot1 ? DefenceWithItem(&copy, unit.equip[1]) : (slot0 ? DefenceWithItem(&copy, -1) : unit.working[ValDefence]);
  out[ValueAttack1] = FormatValue("%3ld", a1);
  out[ValueAttack2] = FormatValue("%3ld", a2);
  out[ValueDefence1] = FormatValue("%3ld", d1);
  out[ValueDefence2] = FormatValue("%3ld", d2);
  for (int i = 0; i < 3; ++i) out[ValueSpell1 + i] = SpellName(unit.slot16[i]);
}

void CreateStatusPanel(StatusPanel* p) {
  CreateSprite(&p->portrait);
  for (int i = 0; i < StatusLabelCount; ++i) {
    CreateSprite(&p->labels[i]);
    SetSpritePriority(p->labels[i], StatusPanelPriority);
    ShowStatusText(p->labels[i], kStatusLabels[i].text, kStatusLabels[i].x, kStatusLabels[i].y);
  }
  for (auto*& s : p->values) {
    CreateSprite(&s);
    // Set here once because ShowStatusText, which later fills these sprites, does not set a
    // priority. Portrait, icons and chart polygons get theirs in FillStatusPanel.
    SetSpritePriority(s, StatusPanelPriority);
  }
  for (auto*& s : p->icons) CreateSprite(&s);
  for (auto*& s : p->chart) CreateSprite(&s);
  for (int i = 0; i < ChartAxisLines; ++i) {
    CreateSprite(&p->axes[i]);
    SetSpritePriority(p->axes[i], AxisPriority);
    const plat::Point line[2] = {kAxes[i].a, kAxes[i].b};
    SetSpritePolygon(p->axes[i], kAxes[i].style, line, 2);
  }
  for (int i = 0; i < ChartLabelCount; ++i) {
    CreateSprite(&p->chartLabels[i]);
    PlaceSprite(p->chartLabels[i], EditionCell(FirstMarkerCell + i), kChartLabelPos[i].mx, kChartLabelPos[i].my,
                StatusPanelPriority);
    ShowStatusText(p->chartLabels[i], kChartLabels[i], kChartLabelPos[i].tx, kChartLabelPos[i].ty);
  }
}

void FillStatusPanel(StatusPanel* p, int partySlot) {
  const UnitRecord* unit = GetPartyUnit(partySlot);
  // An empty slot blanks everything that belongs to a member, so nothing of the one shown before
  // remains; labels, axes and captions stay.
  if (unit == nullptr) {
    ClearSpriteImage(p->portrait);
    for (auto* s : p->values) ClearSpriteText(s);
    for (auto* s : p->icons) ClearSpriteImage(s);
    for (auto* s : p->chart) ClearSpritePolygon(s);
    return;
  }
  // A failed lookup or a cell of 0 or less clears the portrait, so the previous member's picture
  // does not stay up.
  int cell = 0;
  // The picture tables give deluxe cell numbers, as everywhere.
  if (GetPortraitId(unit, &cell, 0) && cell > 0)
    PlaceSprite(p->portrait, EditionCell(cell), PortraitX, PortraitY, StatusPanelPriority);
  else ClearSpriteImage(p->portrait);
  std::string texts[StatusValueCount];
  StatusValueTexts(*unit, PartyMember(partySlot), texts);
  for (int i = 0; i < StatusValueCount; ++i) ShowStatusText(p->values[i], texts[i], kValuePos[i].x, kValuePos[i].y);
  // Bit k - 1 stands for weapon kind k. Each kind has a fixed place, ten to a row, so a missing
  // one leaves a gap: kind 10 stands at 912, 448, and kind 11 begins the second row at 624, 480.
  const std::uint32_t kinds = TplU32(*unit, tpl::WeaponCategories);
  for (int k = 1; k <= WeaponKindIcons; ++k) {
    SpriteHandle* s = p->icons[k - 1];
    if ((kinds >> (k - 1)) & 1u)
      PlaceSprite(s, EditionCell(FirstIconCell + k), 624 + 32 * ((k - 1) % 10), k <= 10 ? 448 : 480, StatusPanelPriority);
    else
      ClearSpriteImage(s);
  }
  const auto points = AbilityChartPoints(*unit);
  plat::Point octagon[ChartAxes];
  // The same octagon is drawn twice, in different styles and priorities, once on each side of the
  // axis lines.
  for (int i = 0; i < ChartAxes; ++i) octagon[i] = {points[i].x, points[i].y};
  SetSpritePriority(p->chart[0], ChartFrontPriority);
  SetSpritePolygon(p->chart[0], ChartFrontStyle, octagon, ChartAxes);
  SetSpritePriority(p->chart[1], ChartBackPriority);
  SetSpritePolygon(p->chart[1], ChartBackStyle, octagon, ChartAxes);
}

// Frees the sprites still held, so a panel that goes out of scope needs no explicit
// FreeStatusPanel.
StatusPanel::~StatusPanel() { FreeStatusPanel(this); }

void FreeStatusPanel(StatusPanel* p) {
  DestroySprite(&p->portrait);
  for (auto*& s : p->labels) DestroySprite(&s);
  for (auto*& s : p->values) DestroySprite(&s);
  for (auto*& s : p->icons) DestroySprite(&s);
  for (auto*& s : p->chart) DestroySprite(&s);
  for (auto*& s : p->axes) DestroySprite(&s);
  for (auto*& s : p->chartLabels) DestroySprite(&s);
}
