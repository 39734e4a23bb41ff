// The field's picture tables: every value the map rules make has a picture in
// its own sheet, in both editions; values outside the tables have none.

#include "field/view/FieldPictures.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "field/view/FieldView.h"
#include "world/gen/town/TownMaps.h"
#include "world/maps/DungeonCells.h"
#include "world/maps/WorldTiles.h"

namespace {

TEST(FieldPictures, EveryWorldTileMapsIntoItsSheet) {
  std::set<int> tiles = {0, 124, 125, 126, 127, 128, 129, 120, 121, 122, 123, WorldSeaFrameTile, OutsideWorldTile};
  // Four families of sixteen tiles each: 1 to 16, 17 to 32, 33 to 48 and 49 to 64.
  for (int e = 0; e < 16; ++e) tiles.insert({1 + e, 17 + e, 33 + e, 49 + e});
  // Tries all 256 values of an eight-bit mask; the set folds those that share a coast tile.
  for (unsigned mask = 0; mask < 256; ++mask) tiles.insert(CoastTileOf(mask));
  for (int world = 0; world < 2; ++world)
    for (int part = 0; part < 4; ++part) {
      // Tile 0 gives the first cell of this sheet, so the range check below catches a tile that
      // spills into the next sheet.
      const int first = WorldTileCell(world, part, 0);
      for (const int t : tiles) {
        const int cell = WorldTileCell(world, part, t);
        EXPECT_GE(cell, first);
        EXPECT_LT(cell, first + WorldTileCount);
        // The second world's sheets are the deluxe edition's alone.
        EXPECT_EQ(EditionCell(cell) >= 0, world == 0 || HasSecondWorld) << world << " " << part << " " << t;
      }
      // The second world's cells may be absent from this edition, so the check on the sea frames
      // is made for the first world alone.
      if (world == 1) continue;
      for (const int t : {WorldSeaFrameTile, WorldSeaFrameTile + 7})
        EXPECT_GE(EditionCell(WorldTileCell(world, part, t)), 0);
    }
  EXPECT_NE(WorldTileCell(0, 0, 0), WorldTileCell(0, 2, 0));
  EXPECT_NE(WorldTileCell(0, 0, 0), WorldTileCell(1, 0, 0));
  // Each triple is world, part and tile with just one of them out of range, so every bound is
  // tested by itself.
  for (const auto& bad : {std::array{0, 0, -1}, std::array{0, 0, WorldTileCount}, std::array{2, 0, 0},
                          std::array{0, 4, 0}, std::array{-1, 0, 0}})
    EXPECT_EQ(WorldTileCell(bad[0], bad[1], bad[2]), -1);
}

TEST(FieldPictures, EveryDungeonValueMapsIntoItsSet) {
  std::set<int> values = {DungeonCoverValue, 1, DungeonWaterValue};
  // Nine mask bits give 512 patterns; many may share a wall tile, which the set keeps once.
  for (unsigned mask = 0; mask < 512; ++mask) values.insert(WallPatternTileOfMask(mask));
  for (int v = 49; v <= 62; ++v) values.insert(v);
  values.insert({71, 72});
  for (int set = 0; set < DungeonGraphicSets; ++set) {
    const int first = DungeonTileCell(set, 0);
    for (const int v : values) {
      const int cell = DungeonTileCell(set, v);
      EXPECT_GE(cell, first);
      // A set spans 81 cells, counted from the picture of value 0.
      EXPECT_LT(cell, first + 81);
      EXPECT_GE(EditionCell(cell), 0) << set << " " << v;
    }
    EXPECT_GE(EditionCell(DungeonTileCell(set, DungeonWaterValue) + 7), 0);
  }
  // Four is past the last graphic set, and DungeonTileValues is one past the last value; both must
  // give -1 rather than a cell of a neighbouring set.
  EXPECT_EQ(DungeonTileCell(4, 1), -1);
  EXPECT_EQ(DungeonTileCell(0, DungeonTileValues), -1);
  EXPECT_EQ(DungeonTileCell(-1, 1), -1);
}

// Every cell of every town template and building has a town tile of its
// layout; walls, streets, the gate, the hall and each door look apart.
TEST(FieldPictures, TownCellsAndBuildingsHavePictures) {
  // Layouts 0 to 8 exist in both editions. The later ones still get a cell number in the standard
  // edition, but EditionCell must answer with a negative value for it.
  for (int layout = 0; layout < TownLayoutTypes; ++layout) {
    // The fairy-land layouts come with the month-at-night towns of the deluxe edition.
    const bool inEdition = IsDeluxe || layout < 9;
    for (const bool night : {false, true}) {
      std::set<int> types;
      for (int y = 0; y < TownMapHeight; ++y)
        for (int x = 0; x < TownMapWidth; ++x) types.insert(TownTemplateCell(layout, x, y));
      for (int b = 0; b < TownBuildingCount; ++b)
        for (int r = 0; r < TownBuildingRows; ++r)
          for (int c = 0; c < TownBuildingColumns; ++c) types.insert(TownBuildingCell(b, c, r));
      // These types mark things found or opened during play, so they are added by hand instead of
      // relying on the templates to hold them.
      types.insert({TownCellChestFound, TownCellChestOpened, TownCellEntranceFound});
      for (const int type : types) {
        const int cell = TownCellPicture(layout, night, type, false);
        EXPECT_GE(cell, 2555);
        EXPECT_LE(cell, 2626);
        EXPECT_EQ(EditionCell(cell) >= 0, inEdition) << layout << " " << type;
      }
      // Six types plus the blocked cell with its last argument set make seven pictures. A set of
      // size seven proves that no two of them are the same.
      std::set<int> roles;
      for (const int type : {TownCellBlocked, TownCellWalk, TownCellDoor, TownCellGate, TownCellHallDoor, TownCellHall})
        roles.insert(TownCellPicture(layout, night, type, false));
      roles.insert(TownCellPicture(layout, night, TownCellBlocked, true));
      EXPECT_EQ(roles.size(), 7u);
      EXPECT_NE(TownCellPicture(layout, night, TownCellWalk, false), TownCellPicture(layout, !night, TownCellWalk, false));
    }
  }
  for (int code = 0; code < TownBuildingCount; ++code)
    for (const bool night : {false, true}) {
      const BuildingPicture p = BuildingPictureOf(code, night);
      // The codes come in families of 13, and the standard edition has the first three, 0 to 38.
      const bool inEdition = IsDeluxe || code < 39;
      EXPECT_GE(p.image, 2627);
      EXPECT_LE(p.image, 2866);
      EXPECT_EQ(EditionCell(p.image) >= 0, inEdition) << code;
      // The facilities (the first nine codes of each family) carry a sign.
      EXPECT_EQ(p.overlay >= 0, code % 13 <= 8) << code;
      // A building without a sign has a negative overlay, which is no cell to look up.
      if (p.overlay >= 0) {
        EXPECT_EQ(EditionCell(p.overlay) >= 0, inEdition) << code;
      }
    }
  // One past the last layout and -1 both have no picture. An unknown building code likewise gives
  // -1, checked once for the image and once for the overlay.
  EXPECT_EQ(TownCellPicture(TownLayoutTypes, false, TownCellWalk, false), -1);
  EXPECT_EQ(TownCellPicture(-1, false, TownCellWalk, false), -1);
  EXPECT_EQ(BuildingPictureOf(255, false).image, -1);
  EXPECT_EQ(BuildingPictureOf(-1, true).overlay, -1);
}

// The markers and arrows sit where each edition's table has them.
TEST(FieldPictures, EditionCellsOfMarkersAndArrows) {
  // The standard edition's table holds the arrows 865 places earlier than the deluxe one, whose
  // cell numbers are used unchanged.
  const int shift = IsDeluxe ? 0 : 865;
  for (const int cell : {UpArrowCell, DownArrowCell, UpArrowLitCell, DownArrowLitCell})
    EXPECT_EQ(EditionCell(cell), cell - shift);
  // The markers do not share the arrows' shift: they lie 521 places apart between the editions, as
  // in 1154 against 633, so each is checked by its own number.
  EXPECT_EQ(EditionCell(LabyrinthEntranceMarkerCell), IsDeluxe ? 1154 : 633);
  EXPECT_EQ(EditionCell(FoundChestMarkerCell), IsDeluxe ? 1156 : 635);
  EXPECT_EQ(EditionCell(OpenedChestMarkerCell), IsDeluxe ? 1157 : 636);
}

}  // namespace
