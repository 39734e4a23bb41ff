/*
 * Checks the yes/no queries and code mappings that read item and weapon rows. The place and
 * situation tests run a case table: each case sets a context kept outside the row, writes one byte
 * field, then queries the row. The mapping test sets no context and changes one record between
 * checks.
 */
#include "world/tables/TableRowQueries.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct RowQueryCase {
  int context;
  // Narrowed to a byte before it reaches the row, so keep it within 0 to 255.
  int value;
  int expected;
};

TEST(TableRowQueries, PlaceOfUseByPlaceContext) {
  ItemRecord row{};
  // Use 2 is refused in place 3 but accepted in place 4; places 0, 2, 7 and 255 refuse even use 0,
  // which places 3 and 6 accept.
  const RowQueryCase cases[] = {
      {3, 0, 1}, {3, 1, 1}, {3, 3, 1}, {3, 2, 0}, {4, 2, 1}, {4, 4, 1}, {4, 1, 0}, {5, 5, 1},
      {5, 6, 0}, {6, 6, 1}, {6, 0, 1}, {0, 0, 0}, {2, 0, 0}, {7, 0, 0}, {255, 0, 0},
  };
  for (const RowQueryCase& c : cases) {
    SetPlaceContext(c.context);
    row.PlaceOfUse = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(ItemUsableInPlace(&row), c.expected) << "place " << c.context << " use " << c.value;
  }
}

TEST(TableRowQueries, EquipmentEffectsBySituation) {
  WeaponRecord row{};
  const RowQueryCase cases[] = {
      {3, 1, 1},  {3, 3, 1},  {3, 2, 0}, {6, 4, 1}, {6, 6, 1}, {6, 5, 0}, {7, 2, 1},  {7, 3, 0},
      {8, 5, 1},  {8, 8, 1},  {8, 9, 0}, {9, 9, 1}, {9, 4, 0}, {10, 10, 1}, {10, 7, 0},
      // Class 0 never applies; nothing applies while the situation is 0.
      {3, 0, 0},  {10, 0, 0}, {0, 1, 0}, {0, 3, 0},
  };
  for (const RowQueryCase& c : cases) {
    SetEffectContext(c.context);
    row.SituationClass = static_cast<std::uint8_t>(c.value);
    EXPECT_EQ(EquipEffectApplies(&row), c.expected) << "situation " << c.context << " class " << c.value;
  }
  // The context outlasts the loop, so it ends at 0 whatever case comes last.
  SetEffectContext(0);
}

TEST(TableRowQueries, RowMappings) {
  EXPECT_EQ(ItemCategoryCodeOfRow(250), 0xf0);
  EXPECT_EQ(ItemCategoryCodeOfRow(287), 0x55);
  EXPECT_EQ(ItemCategoryCodeOfRow(0), 0xb0);
  // Rows 4 and 5 straddle a boundary: 0xb0 becomes 0xa0.
  EXPECT_EQ(ItemCategoryCodeOfRow(4), 0xb0);
  EXPECT_EQ(ItemCategoryCodeOfRow(5), 0xa0);
  EXPECT_EQ(ItemCategoryCodeOfRow(303), 0x00);
  EXPECT_EQ(ItemCategoryCodeOfRow(399), 0xf0);
  EXPECT_EQ(ItemCategoryCodeOfRow(304), 0xf0);  // past the last row that has a category
  EXPECT_EQ(ItemCategoryCodeOfRow(-1), 0xf0);

  WeaponRecord w{};
  w.Class = 19;
  EXPECT_EQ(IsHandWeaponClass(&w), 1);
  EXPECT_EQ(IsMissileWeaponClass(&w), 0);
  w.Class = 13;
  EXPECT_EQ(IsHandWeaponClass(&w), 0);
  EXPECT_EQ(IsMissileWeaponClass(&w), 1);
  // Only the second entry holds kind 9; the third argument alone then decides the answer.
  w.Effects[1].Kind = 9;
  EXPECT_EQ(WeaponHasEffect(&w, 9, 1), 1);
  EXPECT_EQ(WeaponHasEffect(&w, 9, 0), 0);
  EXPECT_EQ(WeaponHasEffect(&w, 9, 3), 1);

  ItemRecord item{};
  item.UseVerb = 4;
  EXPECT_STREQ(ItemUseVerb(&item), "飲んだ");
  item.UseVerb = 10;
  EXPECT_EQ(ItemUseVerb(&item), nullptr);
  item.EffectKind = 21;
  EXPECT_EQ(ItemKindGroup(&item), 2);
  EXPECT_EQ(ItemEffectFamily(&item), 5);
  // Group 0 does not imply family 0: kind 29 still gives 8.
  item.EffectKind = 29;
  EXPECT_EQ(ItemKindGroup(&item), 0);
  EXPECT_EQ(ItemEffectFamily(&item), 8);
}

}  // namespace
