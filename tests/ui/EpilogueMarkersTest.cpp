#include "ui/EpilogueMarkers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/state/EpilogueTables.h"
#include "world/tables/CharaTable.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/common/GameRandom.h"

namespace {

void SetName(char* field, std::size_t size, const std::string& text) {
  std::memset(field, 0, size);
  std::memcpy(field, text.data(), std::min(text.size(), size));
}

std::string Town(int i) { return "町" + std::to_string(i); }
std::string Dungeon(int i) { return "洞" + std::to_string(i); }
std::string Region(int i) { return "野" + std::to_string(i); }

class EpilogueMarkersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    const char* names[] = {"勇者", "姫", "", "", "魔女", "偽名"};
    for (int id = 0; id < 6; ++id) SetName(GetCharaUnit(id)->name, NameSize, names[id]);
    SetName(GetCharaRecord(5)->birthName, NameSize, "本名");
    GetCharaRecord(5)->subState = 3;
    for (int id = 7; id < 10; ++id) SetName(GetCharaUnit(id)->name, NameSize, "仲間" + std::to_string(id));
    // A castle name that fills its field: no terminator inside it.
    std::memset(g_ScenarioHeader.castleName, 'C', sizeof g_ScenarioHeader.castleName);
    g_ScenarioHeader.townCount = 10;
    g_ScenarioHeader.towns.resize(10);
    for (int i = 0; i < 10; ++i) SetName(g_ScenarioHeader.towns[i].name, 21, Town(i));
    g_ScenarioHeader.towns[2].facilityBits = 0x02;
    g_ScenarioHeader.towns[5].facilityBits = 0x03;
    g_ScenarioHeader.dungeonCount = 10;
    g_ScenarioHeader.dungeons.resize(10);
    for (int i = 0; i < 10; ++i) SetName(g_ScenarioHeader.dungeons[i].name, 21, Dungeon(i));
    g_World.blockCount = 4;
    g_World.blocks.resize(4);
    for (int i = 0; i < 4; ++i) {
      g_World.blocks[i].nameIndex = 10 + i;
      SetName(g_World.regionNames[10 + i], RegionNameSize, Region(i));
    }
  }
  // The next n draws of the generator from `seed`.
  static std::vector<int> Draws(std::uint32_t seed, int n) {
    SeedRandom(seed);
    std::vector<int> r;
    for (int i = 0; i < n; ++i) r.push_back(Random());
    SeedRandom(seed);
    return r;
  }
  static std::string Fill(std::string text, int chara) {
    FillEpilogueMarkers(text, chara);
    return text;
  }
};

TEST_F(EpilogueMarkersTest, NamesOfCharactersCastleAndLinks) {
  g_Epilogue.partnerOf[7] = 8;
  g_Epilogue.belovedOf[7] = 9;
  EXPECT_EQ(Fill("①と②と③と④、⑤。⑧⑪⑩", 7), "勇者と魔女と本名と姫、" + std::string(21, 'C') + "。仲間8仲間9" + Dungeon(9));
  // No links: nothing; digits past ⑪ and lone symbols stay.
  EXPECT_EQ(Fill("⑧⑪⑫★☆◎", 8), "⑫★☆◎");
  // A character outside the table leaves the text alone.
  EXPECT_EQ(Fill("①", CharaCount), "①");
}

TEST_F(EpilogueMarkersTest, RandomPlacesDrawInTextOrder) {
  GetCharaRecord(7)->placeKind = 2;
  GetCharaRecord(7)->placeIndex = 4;
  auto r = Draws(11, 3);
  EXPECT_EQ(Fill("⑥⑨⑦★⑦★⑨", 7), Town(r[0] % 9) + Dungeon(r[1] % 9) + Dungeon(r[2] % 9) + Dungeon(4) + Dungeon(4));
  // Travelling in the open: regions of the current world's blocks.
  GetCharaRecord(7)->placeKind = 1;
  GetCharaRecord(7)->placeIndex = 2;
  r = Draws(12, 1);
  EXPECT_EQ(Fill("⑦★⑦", 7), Region(r[0] % 3) + Region(2));
}

TEST_F(EpilogueMarkersTest, FlaggedTownsAndEmptyChoicesStillDraw) {
  auto r = Draws(5, 3);
  const std::string shared = Town(r[0] % 2 == 0 ? 2 : 5);
  // No town has the 0x40 flag: nothing is written, but the draw is made.
  EXPECT_EQ(Fill("☆⑥◎⑥⑥", 7), shared + Town(r[2] % 9));
  // A world of one block and a scenario of one dungeon have only their first.
  g_World.blockCount = 1;
  g_ScenarioHeader.dungeonCount = 1;
  GetCharaRecord(7)->placeKind = 1;
  EXPECT_EQ(Fill("⑦", 7), Region(0));
  EXPECT_EQ(Fill("⑨", 7), Dungeon(0));
}

TEST_F(EpilogueMarkersTest, PartnersShareTheirTown) {
  g_Epilogue.partnerOf[7] = 9;
  g_Epilogue.partnerOf[9] = 7;
  auto r = Draws(21, 2);
  const std::string first = Fill("★⑥", 7);  // its partner comes later: a town of its own
  EXPECT_EQ(first, Town(r[0] % 9));
  EXPECT_EQ(Fill("★⑥", 9), first);        // the later partner takes it, with no draw
  EXPECT_EQ(Random(), r[1]);
  // The hero takes its partner's town, choosing it for both when none is kept.
  g_Epilogue.partnerOf[0] = 8;
  r = Draws(22, 1);
  EXPECT_EQ(Fill("★⑥", 0), Town(r[0] % 9));
  EXPECT_EQ(g_Epilogue.townOf[8], r[0] % 9);
  EXPECT_EQ(g_Epilogue.townOf[0], r[0] % 9);
}

TEST_F(EpilogueMarkersTest, MarkersAreWholeCharacters) {
  SeedRandom(3);
  // 0x87 0x45 (⑥) as the trail byte of another character plus a letter, a
  // one-byte character putting ⑥ off an even offset, and a lead byte at the end.
  const std::string trail = "\x81\x87" "E";
  EXPECT_EQ(Fill(trail, 7), trail);
  const auto r = Draws(4, 1);
  std::string want = "a";
  want += Town(r[0] % 9);
  want += '\x87';
  EXPECT_EQ(Fill("a⑥\x87", 7), want);
}

}  // namespace
