// The picture-id lookups, the figure animations, and the generated tables
// against the picture-kind source and the cell manifest.

#include "ui/pictures/PictureIds.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "CellManifest.h"
#include "PictureKinds.h"
#include "SampleData.h"
#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "support/MenuTestKit.h"
#include "support/SampleTargetIn.h"
#include "support/TempFolder.h"
#include "support/ToolkitTestKit.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/records/GameHeader.h"
#include "world/tables/CharaTemplate.h"
#include "world/tables/WeaponTable.h"

namespace {

const std::string kCells = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data/cells/";

// A kind with a portrait variant for weapon class 0 (entry 1) and none for
// class 1 (entry 2 is -1), found in the table.
int KindWithVariants(int* variantCell) {
  // The first match wins. When no kind fits, variantCell is left unwritten, so a caller must check
  // for -1 before using it.
  for (int k = 0; k < PictureKindCount; ++k) {
    const PictureEntry& e = CharacterPictureIds[k];
    // Entry 0 is the default and entry n + 1 belongs to weapon class n. The null test comes first
    // because a kind may have no portrait list.
    if (e.portraits != nullptr && e.portraits[1] != -1 && e.portraits[2] == -1) {
      *variantCell = e.portraits[1];
      return k;
    }
  }
  return -1;
}

class PictureIdsTest : public ::testing::Test {
 protected:
  // UnitOf writes into row 10 of this table, so it has to be allocated before a test makes its
  // first armed unit.
  void SetUp() override { AllocWeaponTable(&Weapons, WeaponCount); }
  void TearDown() override {
    FreeWeaponTable(&Weapons);
  }
  // A unit of the kind holding a weapon of the class (-1 none).
  UnitRecord UnitOf(int kind, int weaponClass) {
    UnitRecord u{};
    SetTplU16(u, tpl::Portrait, static_cast<std::uint16_t>(kind));
    // All slots are marked -1 first, so the weapon put into slot 0 below is the unit's sole
    // equipment.
    for (std::int32_t& s : u.equip) s = -1;
    if (weaponClass >= 0) {
      // Every armed unit uses row 10, and each call overwrites its class. Check a unit before
      // making the next one, as the loops below do.
      Weapons.Rows[10].Class = static_cast<std::uint8_t>(weaponClass);
      u.equip[0] = CreateItemInstance(ItemKindWeapon, 10, ItemStateEquipment, 0);
    }
    return u;
  }
};

TEST_F(PictureIdsTest, WeaponClassPicksTheVariant) {
  int variant = 0;
  const int kind = KindWithVariants(&variant);
  ASSERT_GE(kind, 0);
  const int base = CharacterPictureIds[kind].portraits[0];
  // Class 0 has its own entry. Class 1 falls back to the default because entry 2 is -1, and 20 to
  // 22 lie past the last class that picks an entry.
  struct Case {
    int weaponClass, expected;
  } cases[] = {{-1, base}, {0, variant}, {1, base}, {20, base}, {21, base}, {22, base}};
  for (const Case& c : cases) {
    const UnitRecord u = UnitOf(kind, c.weaponClass);
    // The answer is an index into the picture lists: class 0 gives 1 and class 19 gives 20, while
    // no weapon or a class from 20 up gives 0, the default entry.
    EXPECT_EQ(WeaponClassOfUnit(&u), c.weaponClass >= 0 && c.weaponClass < 20 ? c.weaponClass + 1 : 0);
    int cell = 0;
    EXPECT_EQ(GetPortraitId(&u, &cell, 1), 1);
    EXPECT_EQ(cell, c.expected) << c.weaponClass;
    // With 0 as the last argument the weapon is ignored and entry 0 comes back, even for class 0,
    // which has a variant.
    EXPECT_EQ(GetPortraitId(&u, &cell, 0), 1);
    EXPECT_EQ(cell, base);
  }
  // Every class 0-19 picks its own entry where the list has one.
  for (int cls = 0; cls < 20; ++cls) {
    const UnitRecord u = UnitOf(0, cls);
    int cell = 0;
    ASSERT_EQ(GetUnitPictureId(&u, &cell, 1), 1);
    // Class 4, for example, reads figures[5]; if that is -1, figures[0] is expected instead.
    const int listed = CharacterPictureIds[0].figures[cls + 1];
    EXPECT_EQ(cell, listed != -1 ? listed : CharacterPictureIds[0].figures[0]) << cls;
  }
}

TEST_F(PictureIdsTest, KindsOutsideTheTableAnswerNone) {
  // 368 is the first kind past the table, and 0xffff is the largest value the unit's 16-bit
  // portrait field can hold.
  for (int kind : {368, 0xffff}) {
    const UnitRecord u = UnitOf(kind, 3);
    // A marker value: a lookup that answers 0 must leave the caller's cell untouched, which the
    // last check of the loop confirms.
    int cell = 12345;
    EXPECT_EQ(GetPictureEntry(&u), nullptr);
    EXPECT_EQ(GetPortraitId(&u, &cell, 1), 0);
    EXPECT_EQ(GetUnitPictureId(&u, &cell, 0), 0);
    EXPECT_EQ(GetUnitKindPicture(&u, &cell), 0);
    EXPECT_EQ(GetKindPortraitId(kind, &cell), 0);
    EXPECT_EQ(GetKindPictureId(kind, &cell), 0);
    EXPECT_EQ(GetPictureClass(&u), 0);
    EXPECT_EQ(cell, 12345);
  }
  int cell = 0;
  EXPECT_EQ(GetKindPictureId(0, &cell), 1);
  EXPECT_EQ(cell, 38356);
  EXPECT_EQ(GetKindPictureId(-1, &cell), 0);
  // A kind inside the table can still lack portraits, and then the lookup also answers 0 without
  // writing. The first such kind is enough; if every kind has a list, nothing is checked here.
  for (int k = 0; k < PictureKindCount; ++k) {
    if (CharacterPictureIds[k].portraits != nullptr) continue;
    cell = 7;
    EXPECT_EQ(GetKindPortraitId(k, &cell), 0);
    EXPECT_EQ(cell, 7);
    break;
  }
}

// Each step of d moves three cells, so four steps fill a block of 12. The blocks start at 0, 12
// and 24: with d = 3 the results are 1009, 1021 and 1033. The next row begins after all three
// blocks, at 36.
TEST(PictureIds, PoseOffsets) {
  for (int d = 0; d < 4; ++d) {
    EXPECT_EQ(AddPoseOffset(1000, d), 1000 + 3 * d);
    EXPECT_EQ(AddPoseOffset2(1000, d), 1012 + 3 * d);
    EXPECT_EQ(AddPoseOffset3(1000, d), 1024 + 3 * d);
  }
  EXPECT_EQ(PictureIdNextRow(1000), 1036);
  EXPECT_EQ(PictureIdCell37(1000), 1037);
  EXPECT_EQ(PictureIdCell38(1000), 1038);
  EXPECT_EQ(IsByteZero(0), 1);
  EXPECT_EQ(IsByteZero(2), 0);
}

TEST(PictureIds, FiguresWalkWithTheirShadow) {
  toolkit::ToolkitDisplay display;
  SpriteHandle* figure = nullptr;
  SpriteHandle* shadow = nullptr;
  ASSERT_TRUE(CreateSprite(&figure));
  ASSERT_TRUE(CreateSprite(&shadow));
  const int cell = CharacterPictureIds[1].figures[0];
  for (int size = 0; size < 3; ++size) {
    // The shadow's cell changes with the size, and an animation already running in the same mode
    // is not restarted, so it is stopped first. The figure keeps the same cell in every pass and
    // needs no stop.
    StopSpriteAnimation(shadow);
    StartFigureAnimation(figure, cell, shadow, size);
    // The picture tables hold ids that EditionCell turns into this edition's cell numbers; the
    // sprite node holds the converted number.
    EXPECT_EQ(SpriteNodeOf(figure)->cell, EditionCell(cell));
    EXPECT_EQ(SpriteNodeOf(figure)->frameCount, 3);
    EXPECT_EQ(SpriteNodeOf(figure)->delay, 8);
    EXPECT_EQ(SpriteNodeOf(figure)->mode, 2);
    EXPECT_EQ(SpriteNodeOf(shadow)->cell, EditionCell(ShadowCells[size]));
    EXPECT_EQ(SpriteNodeOf(shadow)->frameCount, 3);
  }
  // The option is global, so it is put back after the loop for the tests that follow.
  const std::uint8_t saved = g_GameHeader.options.animationSpeed;
  // Options 0 and 1 both give a delay of 8; each step up to 4 halves it, down to 1. Larger values,
  // up to the byte's 255, stay at 1.
  struct Case {
    int option, delay;
  } cases[] = {{0, 8}, {1, 8}, {2, 4}, {3, 2}, {4, 1}, {5, 1}, {40, 1}, {255, 1}};
  for (const Case& c : cases) {
    g_GameHeader.options.animationSpeed = static_cast<std::uint8_t>(c.option);
    // A walk that runs in the same mode goes on as it is: stop it first.
    StopSpriteAnimation(figure);
    StopSpriteAnimation(shadow);
    StartFigureAnimationTimed2(figure, cell, shadow, 1);
    EXPECT_EQ(SpriteNodeOf(figure)->delay, c.delay) << c.option;
    EXPECT_EQ(SpriteNodeOf(figure)->mode, 1);
    EXPECT_EQ(SpriteNodeOf(shadow)->delay, c.delay);
  }
  g_GameHeader.options.animationSpeed = saved;
  // Stopping puts both sprites on a still cell: the shadow's frame count drops from 3 to 0.
  StopFigureAnimation3(figure, cell + 37, shadow, 2);
  EXPECT_EQ(SpriteNodeOf(figure)->cell, EditionCell(cell + 37));
  EXPECT_EQ(SpriteNodeOf(shadow)->cell, EditionCell(3555));
  EXPECT_EQ(SpriteNodeOf(shadow)->frameCount, 0);
  DestroySprite(&figure);
  DestroySprite(&shadow);
}

// The generated table of this edition is the source's, checked against the
// manifest; a deluxe-only cell never shows in the standard table.
TEST(PictureTables, AgreeWithTheSourceAndTheManifest) {
  CellManifest manifest;
  std::vector<PictureKind> kinds;
  std::string error;
  ASSERT_TRUE(ReadCellManifest(kCells + "CellManifest.txt", manifest, error)) << error;
  ASSERT_TRUE(ReadPictureKinds(kCells + "PictureKinds.txt", manifest, kinds, error)) << error;
  // The expected tables are derived afresh from the source files for the edition being built, then
  // compared entry by entry with the compiled ones.
  const std::vector<EditionPictureKind> t = DerivePictureTables(kinds, manifest, IsDeluxe);
  int portraits = 0, figures = 0, pictures = 0, sizes[3] = {};
  for (int k = 0; k < PictureKindCount; ++k) {
    const PictureEntry& e = CharacterPictureIds[k];
    const EditionPictureKind& want = t[static_cast<std::size_t>(k)];
    ASSERT_EQ(e.portraits != nullptr, want.hasPortraits) << k;
    ASSERT_EQ(e.figures != nullptr, want.hasFigures) << k;
    EXPECT_EQ(e.sizeClass, want.size);
    EXPECT_EQ(KindPictures[k], want.picture);
    for (int n = 0; n < PictureListSize; ++n) {
      for (const std::int32_t* list : {e.portraits, e.figures}) {
        if (list == nullptr || list[n] == -1) continue;
        EXPECT_GE(EditionCell(list[n]), 0) << "kind " << k << " entry " << n;
        // The manifest is indexed by the listed id itself, not by the EditionCell result. In the
        // deluxe edition the check passes without reading the manifest.
        EXPECT_FALSE(!IsDeluxe && manifest.cells[static_cast<std::size_t>(list[n])].deluxeOnly);
      }
      if (e.portraits != nullptr) {
        EXPECT_EQ(e.portraits[n], want.portraits[static_cast<std::size_t>(n)]);
        if (e.portraits[n] != -1) {
          // Both ends belong to the portrait run; the generator test below has 3593 refused as
          // outside it.
          EXPECT_GE(e.portraits[n], 3594);
          EXPECT_LE(e.portraits[n], 4464);
        }
      }
      if (e.figures != nullptr) {
        EXPECT_EQ(e.figures[n], want.figures[static_cast<std::size_t>(n)]);
      }
    }
    if (KindPictures[k] != -1) {
      EXPECT_GE(EditionCell(KindPictures[k]), 0);
    }
    portraits += e.portraits != nullptr;
    figures += e.figures != nullptr;
    pictures += KindPictures[k] != -1;
    ++sizes[e.sizeClass];
  }
  // The three size classes cover the whole table, 87 + 251 + 30 = 368 kinds, and these counts hold
  // in both editions.
  EXPECT_EQ(sizes[0], 87);
  EXPECT_EQ(sizes[1], 251);
  EXPECT_EQ(sizes[2], 30);
  // These totals are fixed for deluxe alone, since the standard table leaves out deluxe-only cells
  // and its counts may differ.
  if (IsDeluxe) {
    EXPECT_EQ(portraits, 307);
    EXPECT_EQ(figures, 305);
    EXPECT_EQ(pictures, 112);
  }
  // Kinds 0 to 13 have consecutive kind pictures, from 38356 to 38369.
  for (int k = 0; k <= 13; ++k) EXPECT_EQ(KindPictures[k], 38356 + k);
}

TEST(PictureTables, GeneratorRefusesCellsOutsideTheirRuns) {
  CellManifest manifest;
  std::string error;
  ASSERT_TRUE(ReadCellManifest(kCells + "CellManifest.txt", manifest, error)) << error;
  TempFolder folder;
  // The tab-separated fields are kind, size class, portraits, figures and kind picture, with "-"
  // for an empty one; "0=3593" puts cell 3593 into entry 0. Each line breaks one rule, and the
  // second field names the part of the message that rule must produce.
  struct Case {
    const char* line;
    const char* says;
  } cases[] = {
      {"0\t1\t0=3593\t-\t-", "outside the portrait run"},
      {"0\t1\t-\t0=4466\t-", "not the first cell"},
      {"0\t0\t-\t0=4465\t-", "size class 0"},
      {"0\t1\t-\t-\t38468", "outside the kind-picture run"},
      {"0\t1\t1=3594\t-\t-", "default entry"},
      {"0\t1\t0=3594/4296\t-\t-", "deluxe-only"},
  };
  for (const Case& c : cases) {
    // The temporary stream closes at the end of this statement, so the line is on disk before it
    // is read. Each pass overwrites the previous case.
    std::ofstream(folder.Path() / "kinds.txt") << c.line << "\n";
    std::vector<PictureKind> kinds;
    EXPECT_FALSE(ReadPictureKinds((folder.Path() / "kinds.txt").string(), manifest, kinds, error));
    // Matching the message shows that the line was refused for the intended reason and not for
    // some other one.
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Every picture kind a sample template or the portrait rules give a
// character has both lists in this edition.
TEST(PictureTables, KindsInPlayHaveBothLists) {
  TempFolder folder;
  SampleTarget target = SampleTargetIn(folder.Path());
  ASSERT_TRUE(WriteSampleTables(target));
  AllocCharaTemplates(&CharaTemplates, CharaTemplateCount);
  ASSERT_TRUE(ReadCharaTemplates(&CharaTemplates, CharaTemplateCount, 0));
  std::set<int> kinds;
  for (int n = 0; n < CharaTemplateCount; ++n) {
    const CharaTemplate* t = GetCharaTemplate(n);
    // Rows without a name are skipped as unused. The kinds are copied into the set, so the
    // templates can be freed before the checks.
    if (t->Name[0] != 0) kinds.insert(t->PortraitId);
  }
  FreeCharaTemplates(&CharaTemplates);
  std::ifstream rules(std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data/tables/pictures.tsv");
  // std::stoi stops at the first character that is not part of the number, so only the leading
  // kind of each rule line is taken.
  for (std::string line; std::getline(rules, line);)
    if (!line.empty() && line[0] != '#') kinds.insert(std::stoi(line));
  for (int k : kinds) {
    // An assertion, because the next lines index the table with k.
    ASSERT_LT(k, PictureKindCount);
    EXPECT_NE(CharacterPictureIds[k].portraits, nullptr) << k;
    EXPECT_NE(CharacterPictureIds[k].figures, nullptr) << k;
  }
}

}  // namespace
