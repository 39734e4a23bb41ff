/*
 * Answers yes-or-no and classification questions about a single weapon or item row passed in by
 * pointer. Two of the answers, whether an item is usable here and whether an equipment effect
 * applies, also depend on file-wide context bytes, so the matching setter has to run before them.
 * The category is found from the row number instead, through a table built at compile time. A null
 * row is accepted throughout and gives the no-match answer: 0, 0xf0 or a null string.
 */
#include "world/tables/TableRowQueries.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <initializer_list>

#include "world/tables/PlaceContexts.h"

namespace {

// Both contexts start at 0, which no case of the switches below accepts, so every row is refused
// until a setter has run. The setters keep the low 8 bits of the code.
std::uint8_t g_placeContext = 0;
std::uint8_t g_effectContext = 0;

bool OneOf(int value, std::initializer_list<int> accepted) {
  return std::find(accepted.begin(), accepted.end(), value) != accepted.end();
}

// Both ends belong to the run: {5, 7, 0xa0} covers rows 5, 6 and 7.
struct CategoryRun {
  std::uint16_t first;
  std::uint16_t last;
  std::uint8_t code;
};

// Runs of consecutive rows sharing one category: mostly the five or three
// strengths of one spell family. Rows not listed are 0xf0.
constexpr CategoryRun kCategoryRuns[] = {
    {0, 4, 0xb0},     {5, 7, 0xa0},     {8, 12, 0xb1},    {13, 15, 0xa1},   {16, 20, 0xb2},   {21, 23, 0xa2},
    {24, 28, 0xb3},   {29, 31, 0xa4},   {32, 34, 0x30},   {35, 37, 0x40},   {38, 42, 0xb5},   {43, 45, 0xa6},
    {46, 48, 0xa3},   {49, 49, 0xa5},   {50, 50, 0x80},   {51, 51, 0x86},   {52, 52, 0x8c},   {53, 53, 0xf0},
    {54, 54, 0xf1},   {55, 55, 0xf2},   {56, 56, 0x54},   {57, 57, 0xc3},   {58, 58, 0xc1},   {59, 59, 0xc2},
    {60, 60, 0xc0},   {61, 65, 0x50},   {66, 68, 0x51},   {69, 73, 0x52},   {74, 76, 0x53},   {77, 79, 0x56},
    {80, 82, 0x55},   {83, 85, 0x57},   {86, 88, 0x58},   {89, 93, 0x82},   {94, 96, 0x88},   {97, 99, 0x96},
    {100, 104, 0x85}, {105, 107, 0x8b}, {108, 112, 0x90}, {113, 115, 0x93}, {116, 120, 0x84}, {121, 123, 0x8a},
    {124, 128, 0x91}, {129, 131, 0x94}, {132, 136, 0x83}, {137, 139, 0x89}, {140, 144, 0x92}, {145, 147, 0x95},
    {148, 152, 0x81}, {153, 155, 0x87}, {156, 158, 0xf3}, {159, 163, 0x61}, {164, 168, 0x60}, {169, 171, 0x62},
    {172, 176, 0x70}, {177, 179, 0x71}, {180, 180, 0xd2}, {181, 185, 0x00}, {186, 188, 0x01}, {189, 193, 0x10},
    {194, 198, 0x20}, {199, 203, 0x22}, {204, 208, 0x21}, {209, 211, 0x23}, {212, 216, 0x24}, {217, 219, 0xf4},
    {220, 220, 0xf5}, {221, 221, 0xf6}, {222, 222, 0xf9}, {223, 223, 0xfa}, {224, 228, 0x00}, {229, 233, 0x10},
    {234, 238, 0x20}, {239, 243, 0x24}, {244, 248, 0xe0}, {249, 249, 0x81}, {251, 251, 0xf9}, {252, 252, 0x62},
    {253, 253, 0x82}, {254, 254, 0xf7}, {257, 257, 0x96}, {258, 259, 0x56}, {260, 260, 0x23}, {271, 271, 0xfc},
    {272, 272, 0xfd}, {273, 273, 0xfb}, {274, 274, 0xfe}, {279, 279, 0xf8}, {285, 286, 0x56}, {287, 287, 0x55},
    {288, 288, 0xb4}, {289, 289, 0xc4}, {290, 291, 0x24}, {292, 292, 0x20}, {293, 293, 0x23}, {296, 296, 0x57},
    {303, 303, 0x00},
};

// The runs spread out by row, the category of every row looked up at once
// (the units' choice of magic asks it for each spell of every turn).
constexpr int kCategoryRows = 304;
// Rows in a gap between runs keep the 0xf0 fill, such as row 250 between the runs of 249 and 251.
constexpr auto kCategoryOfRow = [] {
  std::array<std::uint8_t, kCategoryRows> table{};
  table.fill(0xf0);
  // The first run that holds a row names it: the runs are laid last first.
  for (auto run = std::rbegin(kCategoryRuns); run != std::rend(kCategoryRuns); ++run)
    for (int row = run->first; row <= run->last; ++row) table[static_cast<std::size_t>(row)] = run->code;
  return table;
}();
// Looks at the final run alone, so it bounds the whole list only while the runs stay in ascending
// order.
static_assert(kCategoryRuns[std::size(kCategoryRuns) - 1].last < kCategoryRows);

constexpr const char* kUseVerbs[] = {"唱えた", "鳴らした", "使った", "飲んだ", "歌った",
                                     "泣いた", "踊った", "まいた", "広げた"};

}  // namespace

void SetPlaceContext(int code) { g_placeContext = static_cast<std::uint8_t>(code); }
int PlaceContext() { return g_placeContext; }
void SetEffectContext(int code) { g_effectContext = static_cast<std::uint8_t>(code); }
int EffectContext() { return g_effectContext; }

// Class 19 is tested by itself because it lies beyond the missile classes 13-18; classes 20-22
// fail both this test and the missile one.
int IsHandWeaponClass(const WeaponRecord* row) {
  return row != nullptr && (row->Class < 13 || row->Class == 19) ? 1 : 0;
}

int IsMissileWeaponClass(const WeaponRecord* row) {
  return row != nullptr && row->Class >= 13 && row->Class <= 18 ? 1 : 0;
}

int ItemKindIs(const ItemRecord* row, int kind) { return row != nullptr && row->EffectKind == kind ? 1 : 0; }

int ItemClassIs(const ItemRecord* row, int targetClass) {
  return row != nullptr && row->TargetClass == targetClass ? 1 : 0;
}

// Place 0 passes in all four contexts, 1 in both field ones, 2 in both battle ones, and 3-6 only
// in the context of the same number. A row with place 2 thus passes in contexts 4 and 6 but not in
// 3 or 5.
int ItemUsableInPlace(const ItemRecord* row) {
  if (row == nullptr) return 0;
  const int p = row->PlaceOfUse;
  switch (g_placeContext) {
    case PlaceFieldOutdoors: return OneOf(p, {0, 1, 3}) ? 1 : 0;
    case PlaceBattleOutdoors: return OneOf(p, {0, 2, 4}) ? 1 : 0;
    case PlaceFieldDungeon: return OneOf(p, {0, 1, 5}) ? 1 : 0;
    case PlaceBattleDungeon: return OneOf(p, {0, 2, 6}) ? 1 : 0;
    default: return 0;
  }
}

// Each battle situation accepts all that its field counterpart does and adds battle-only classes:
// field by day takes 1, 2 and 7, battle by day also 4, 5 and 8. Class 5 therefore applies in
// battles by day or night, but not in a dungeon battle.
int EquipEffectApplies(const WeaponRecord* row) {
  if (row == nullptr) return 0;
  const int c = row->SituationClass;
  switch (g_effectContext) {
    case SituationFieldDungeon: return OneOf(c, {1, 3}) ? 1 : 0;
    case SituationBattleDungeon: return OneOf(c, {1, 3, 4, 6}) ? 1 : 0;
    case SituationFieldDay: return OneOf(c, {1, 2, 7}) ? 1 : 0;
    case SituationBattleDay: return OneOf(c, {1, 2, 4, 5, 7, 8}) ? 1 : 0;
    case SituationFieldNight: return OneOf(c, {1, 2, 9}) ? 1 : 0;
    case SituationBattleNight: return OneOf(c, {1, 2, 4, 5, 9, 10}) ? 1 : 0;
    default: return 0;
  }
}

int WeaponHasEffect(const WeaponRecord* row, int kind, int slot) {
  if (row == nullptr) return 0;
  // A negative slot fails this range test too and so searches all three slots.
  if (slot >= 0 && slot <= 2) return row->Effects[slot].Kind == kind ? 1 : 0;
  for (const WeaponEffectSlot& e : row->Effects)
    if (e.Kind == kind) return 1;
  return 0;
}

int ItemKindGroup(const ItemRecord* row) {
  if (row == nullptr) return 0;
  switch (row->EffectKind) {
    case 1: case 2: case 20: return 1;
    case 3: case 4: return 3;
    case 5: case 6: case 21: return 2;
    default: return 0;
  }
}

// Kinds that have a group in ItemKindGroup get that group plus 3, so kind 20 is group 1 and family
// 4; kinds 25, 26, 27 and 29 have a family but no group.
int ItemEffectFamily(const ItemRecord* row) {
  if (row == nullptr) return 0;
  switch (row->EffectKind) {
    case 1: case 2: case 20: return 4;
    case 3: case 4: return 6;
    case 5: case 6: case 21: return 5;
    case 25: case 26: return 7;
    case 27: return 3;
    case 29: return 8;
    default: return 0;
  }
}

std::uint8_t ItemCategoryCodeOfRow(int rowNumber) {
  return rowNumber >= 0 && rowNumber < kCategoryRows ? kCategoryOfRow[static_cast<std::size_t>(rowNumber)] : 0xf0;
}

// Goes by the number stored in the record, not its address, so a copy of a row gets the same code.
std::uint8_t ItemCategoryCode(const ItemRecord* row) {
  return row == nullptr ? 0xf0 : ItemCategoryCodeOfRow(row->RowNumber);
}

const char* ItemUseVerb(const ItemRecord* row) {
  // Verbs count from 1, so a zeroed row has none; the upper bound must match the length of
  // kUseVerbs.
  if (row == nullptr || row->UseVerb < 1 || row->UseVerb > 9) return nullptr;
  return kUseVerbs[row->UseVerb - 1];
}
