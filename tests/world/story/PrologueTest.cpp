#include "world/story/Prologue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "StoryCast.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "support/PrologueFile.h"
#include "support/TempFolder.h"
#include "world/common/GameRandom.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/story/WorldSummary.h"
#include "world/tables/GameTables.h"

namespace {

// A main world of 8 x 8 blocks, all of one kind and region, with names.
void MakeWorld(WorldRecord& w, int kind = 0, int region = 0) {
  ClearWorld(w);
  w.width = w.height = 80;
  w.blocksPerRow = w.blocksPerColumn = 8;
  w.blocks.assign(64, RegionBlock{0, kind, 0, region, 0});
  std::strcpy(w.name, "ヴァルナ");
  for (int r = 0; r < RegionNameCount; ++r) std::snprintf(w.regionNames[r], RegionNameSize, "地域%02d", r);
  std::strcpy(w.regionNames[3], "翠玉海");
}

void SetBlocks(WorldRecord& w, int kind, int region, std::initializer_list<int> blocks) {
  for (int b : blocks) w.blocks[static_cast<std::size_t>(b)] = RegionBlock{0, kind, 0, region, 0};
}

class PrologueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    MakeWorld(g_World);
    std::strcpy(g_ScenarioHeader.castleName, "白銀城");
    MakeFamily(fate_);
  }
  void TearDown() override {
    ForgetNewGamePrologue();
  }
  void Fate(int id, int state, int sub) {
    fate_[id] = {state, sub};
    MakeFamily(fate_);
  }
  std::string Compose(int kind, std::size_t size = PrologueBufferSize) {
    std::vector<char> buffer(size, '\0');
    StoryWriter w(buffer.data(), buffer.size());
    const int bytes = ComposePrologueText(kind, w);
    EXPECT_EQ(static_cast<std::size_t>(bytes), std::strlen(buffer.data()));
    return std::string(buffer.data());
  }
  FamilyMember fate_[7];
  TempFolder folder_;
};

TEST_F(PrologueTest, VariantChoice) {
  struct Case {
    int id, state, sub;
    int kind;   // -1: left to one draw
  };
  const Case cases[] = {
      {2, CharaPresent, 7, PrologueFallen}, {3, CharaPresent, 7, PrologueFallen},
      {6, CharaPresent, 7, PrologueFallen}, {6, CharaPresent, 8, PrologueFallen},
      {5, CharaEmpty, 5, PrologueMorning},  {5, CharaPresent, 4, PrologueMorning},
      {5, CharaCaptive, 2, -1},             {2, CharaCaptive, 2, -1},
  };
  for (const Case& c : cases) {
    for (int id = 1; id <= 6; ++id) fate_[id] = {CharaPresent, 4};
    Fate(c.id, c.state, c.sub);
    SeedRandom(7);
    ResetRandomDrawCount();
    const int kind = ChoosePrologueKind();
    if (c.kind >= 0) {
      EXPECT_EQ(kind, c.kind) << c.id << " " << c.sub;
      EXPECT_EQ(RandomDrawCount(), 0u);
    } else {
      SeedRandom(7);
      EXPECT_EQ(kind, Random() % 100 >= 30 ? PrologueDark : PrologueMorning);
      EXPECT_EQ(RandomDrawCount(), 2u);
    }
  }
}

TEST_F(PrologueTest, WorldSummaryOnSmallGrids) {
  WorldRecord& w = g_World;
  // Land character: forests (A), lakes and wetlands (B), mountains (C).
  struct LandCase {
    int forests, lakes, mountains, expect;
  };
  const LandCase lands[] = {
      {2, 5, 1, 1},   // B largest, A >= C
      {1, 5, 2, 0},   // B largest, A < C
      {3, 1, 5, 2},   // C largest, B < A
      {1, 3, 5, 0},   // C largest, B >= A
      {5, 1, 3, 2},   // A largest, B < C
      {5, 3, 1, 1},   // A largest, B >= C
      {3, 3, 3, 0},   // no case holds: a fresh 0 every time
      {1, 14, 0, 4},  // more than 13 lake and wetland blocks
  };
  for (const LandCase& c : lands) {
    MakeWorld(w, 0);
    int b = 0;
    for (int i = 0; i < c.forests; ++i) w.blocks[b++].kind = 1;
    for (int i = 0; i < c.lakes; ++i) w.blocks[b++].kind = i % 2 == 0 ? 3 : 4;
    for (int i = 0; i < c.mountains; ++i) w.blocks[b++].kind = 6;
    EXPECT_EQ(SummarizeWorld(w).landCharacter, c.expect) << c.forests << " " << c.lakes << " " << c.mountains;
  }

  // Features: every running maximum gives up its count. Kinds 0 x 20,
  // 1 x 10, 6 x 30, sea side (2) x 4 never counted.
  MakeWorld(w, 0, 5);
  for (int i = 20; i < 30; ++i) w.blocks[i].kind = 1;
  for (int i = 30; i < 60; ++i) w.blocks[i].kind = 6;
  for (int i = 60; i < 64; ++i) w.blocks[i].kind = 2;
  // Mountains: region 7 in the south-east corner (rows 5-7, columns 5-7)
  // holds 9, region 2 holds the rest.
  for (int i = 30; i < 60; ++i) w.blocks[i].nameIndex = 2;
  SetBlocks(w, 6, 7, {45, 46, 47, 53, 54, 55, 61, 62, 63});
  WorldSummary s = SummarizeWorld(w);
  EXPECT_EQ(s.feature1, 6);
  EXPECT_EQ(s.feature2, 1);   // kind 0 gave up its count on the way
  EXPECT_EQ(s.region1, 2);
  EXPECT_EQ(s.region2, 5);    // the forests lie in region 5
  EXPECT_EQ(s.direction2, 0); // region 5 fills the north-west cell (9 blocks)

  // Ties: R1 takes the earlier index, R2 the later one.
  MakeWorld(w, 6, 9);
  SetBlocks(w, 6, 4, {0, 1});
  SetBlocks(w, 6, 3, {2, 3});
  SetBlocks(w, 1, 8, {10, 11});
  SetBlocks(w, 1, 12, {12, 13});
  s = SummarizeWorld(w);
  EXPECT_EQ(s.region1, 9);
  MakeWorld(w, 0, 20);  // kind 0 everywhere, region 20 fills the map
  SetBlocks(w, 6, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  SetBlocks(w, 6, 3, {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
  s = SummarizeWorld(w);
  EXPECT_EQ(s.feature1, 0);
  EXPECT_EQ(s.feature2, 6);
  EXPECT_EQ(s.region1, 20);
  EXPECT_EQ(s.region2, 4);  // 4 and 3 tie at 11: the later index wins
  // Directions: the 3 x 3 cell holding most blocks, the north-west first.
  EXPECT_EQ(RegionDirection(w, 4), 0);
  MakeWorld(w, 0, 0);
  SetBlocks(w, 0, 1, {7, 15});        // north-east: 2 blocks
  SetBlocks(w, 0, 1, {59});           // south: 1 block
  EXPECT_EQ(RegionDirection(w, 1), 2);
  EXPECT_EQ(RegionDirection(w, 29), NoDirection);
  // Every F2 block lies in R1: R2 is a region without blocks, in the centre.
  MakeWorld(w, 6, 1);
  SetBlocks(w, 1, 1, {0, 1, 2});
  s = SummarizeWorld(w);
  EXPECT_EQ(s.region1, 1);
  EXPECT_EQ(s.region2, 29);
  EXPECT_EQ(s.direction2, CentreDirection);
}

TEST_F(PrologueTest, SentencesReadTheCast) {
  // The morning with the hero paragraph, the castle and the land.
  bool sawHero = false, sawIsland = false, sawLand = false;
  for (std::uint32_t seed = 1; seed < 40; ++seed) {
    SeedRandom(seed);
    const std::string text = Compose(PrologueMorning);
    EXPECT_TRUE(IsWholeStoryText(text)) << seed;
    sawHero |= text.find("★は混乱していた") != std::string::npos;
    sawIsland |= text.find("ここは、翠玉海に浮かぶ幻の") != std::string::npos;
    sawLand |= text.find("この地の名は、ヴァルナ。") != std::string::npos;
    EXPECT_NE(text.find("イイ王"), std::string::npos);
  }
  EXPECT_TRUE(sawHero && sawIsland && sawLand);

  // The dark land: "時の王" + the king's name with its title replaced.
  Fate(2, CharaCaptive, 2);
  Fate(4, CharaCaptive, 2);
  SeedRandom(3);
  std::string text = Compose(PrologueDark);
  EXPECT_TRUE(IsWholeStoryText(text));
  EXPECT_NE(text.find("時の王イイは、"), std::string::npos);
  EXPECT_NE(text.find("イイ王とウ王妃、それに、"), std::string::npos);
  EXPECT_NE(text.find("二人の王女のうち、姉のエエ姫が、悪の手先にさらわれて"), std::string::npos);

  // A curse on the queen brings the king's vigil.
  Fate(2, CharaPresent, 4);
  Fate(3, CharaPresent, 5);
  Fate(4, CharaPresent, 4);
  SeedRandom(3);
  text = Compose(PrologueDark);
  EXPECT_NE(text.find("ウ王妃が、アア魔の呪いの病魔に侵されて"), std::string::npos);
  EXPECT_NE(text.find("ウ王妃の病状は、悪化するばかりだった。エエ姫とオオ姫は、日々の看病"), std::string::npos);

  // A stepmother and a younger princess of hers: her age in the years.
  Fate(3, CharaEmpty, 7);
  Fate(6, CharaPresent, 8);
  GetCharaRecord(5)->parent = 6;
  SeedRandom(5);
  text = Compose(PrologueFallen);
  EXPECT_TRUE(IsWholeStoryText(text));
  EXPECT_NE(text.find("イイ王は、十二年前ウ王妃を亡くし、"), std::string::npos);
  EXPECT_NE(text.find("妹のオオ姫は、カ王妃との間にできた娘"), std::string::npos);
}

TEST_F(PrologueTest, BirthdayOfBothPrincessesAbsentDoesNotHang) {
  Fate(4, CharaEmpty, 4);
  Fate(5, CharaEmpty, 4);
  for (std::uint32_t seed = 0; seed < 30; ++seed) {
    SeedRandom(seed);
    EXPECT_TRUE(IsWholeStoryText(Compose(PrologueDark)));
  }
}

TEST_F(PrologueTest, FileRoundTripAndDamagedFiles) {
  g_GameHeader.slotNumber = 3;
  EXPECT_EQ(PrologueFilePath(3), std::string(SaveFolder) + "orv10319c");
  std::string text(700, 'a');
  ASSERT_EQ(PlantPrologueFile(2, 701, text.c_str()), 1);
  const std::string stored = folder_.Read(std::string(IsDeluxe ? "save_p" : "save") + "/orv10319c");
  ASSERT_EQ(stored.size(), 8u + 701u);
  int kind = -1, length = -1;
  ASSERT_EQ(ReadPrologueKind(&kind), 1);
  ASSERT_EQ(ReadPrologueLength(&length), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(length, 701);
  std::vector<char> back(701, 'x');
  ASSERT_EQ(ReadPrologueText(701, back.data()), 1);
  EXPECT_EQ(std::string(back.data()), text);
  EXPECT_EQ(ReadPrologueText(702, back.data()), 0);

  // Slots outside 0-99 have no file; a text of no bytes has no image.
  EXPECT_EQ(PrologueFilePath(-4), "");
  EXPECT_EQ(PrologueFilePath(100), "");
  EXPECT_TRUE(PrologueFileImage(0, 0, "").empty());

  // Damaged files: every reader answers 0.
  auto image = [](int k, int n, std::string body) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &k, 4);
    std::memcpy(s.data() + 4, &n, 4);
    return s + body;
  };
  const std::string bad[] = {
      "",                                    // empty
      image(1, 5, "abcd").substr(0, 6),      // short header
      image(3, 5, std::string("abcd\0", 5)), // kind outside 0-2
      image(-1, 5, std::string("abcd\0", 5)),
      image(1, 0, ""),                       // length 0
      image(1, -5, "abcd"),                  // negative
      image(1, 50, std::string("abcd\0", 5)),// beyond the file
      image(1, 4, "abcd"),                   // no final zero
  };
  for (const std::string& file : bad) {
    PrologueFile parsed;
    EXPECT_EQ(ParsePrologueFile(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), &parsed), 0)
        << file.size();
  }
  g_GameHeader.slotNumber = 5;
  folder_.Write(std::string(IsDeluxe ? "save_p" : "save") + "/orv10519c", image(1, 50, "abc"));
  EXPECT_EQ(ReadPrologueKind(&kind), 0);
  EXPECT_EQ(ReadPrologueLength(&length), 0);
  EXPECT_EQ(ReadPrologueText(1, back.data()), 0);
  g_GameHeader.slotNumber = 6;
  EXPECT_EQ(ReadPrologueKind(&kind), 0);  // missing
}

TEST_F(PrologueTest, ComposeKeepsTheTextWithItsZeroForTheFirstSave) {
  g_GameHeader.slotNumber = 1;
  SeedRandom(11);
  ASSERT_EQ(ComposePrologue(), 1);
  int length = 0;
  ASSERT_EQ(ReadPrologueLength(&length), 1);
  std::vector<char> text(static_cast<std::size_t>(length));
  ASSERT_EQ(ReadPrologueText(length, text.data()), 1);
  EXPECT_EQ(std::strlen(text.data()) + 1, static_cast<std::size_t>(length));
  EXPECT_TRUE(IsWholeStoryText(text.data()));
  EXPECT_EQ(NewGamePrologueImage().size(), PrologueHeaderSize + static_cast<std::size_t>(length));
  // Composing writes nothing: the save folder is not even made.
  EXPECT_FALSE(folder_.Exists(IsDeluxe ? "save_p" : "save"));

  // Once forgotten (a saved game was loaded), the slot's file is read.
  ForgetNewGamePrologue();
  EXPECT_EQ(ReadPrologueLength(&length), 0);
}

TEST_F(PrologueTest, LongestTextsFitOverEveryFate) {
  // Names of 18 bytes and every combination of the fates the sentences
  // read: every text is whole and inside its buffer.
  const int subs2[] = {1, 2, 4, 6, 7};
  const int subs3[] = {2, 4, 5, 7};
  const int states2[] = {1, 2, 4};
  const int states3[] = {1, 4, 6};
  const int states4[] = {2, 3, 4};
  const int states5[] = {2, 3, 4, 5};
  std::size_t longest = 0;
  std::set<int> kinds;
  std::uint32_t seed = 1;
  for (int s2 : subs2)
    for (int st2 : states2)
      for (int s3 : subs3)
        for (int st3 : states3)
          for (int st4 : states4)
            for (int s4 : {4, 5})
              for (int st5 : states5)
                for (int s5 : {4, 5})
                  for (int s6 : {4, 7, 8})
                    for (int parent : {2, 6}) {
                      fate_[2] = {st2, s2};
                      fate_[3] = {st3, s3};
                      fate_[4] = {st4, s4};
                      fate_[5] = {st5, s5};
                      fate_[6] = {s6 == 4 ? CharaEmpty : CharaPresent, s6};
                      MakeFamily(fate_, 9);
                      GetCharaRecord(5)->parent = static_cast<std::uint8_t>(parent);
                      GetCharaRecord(5)->unit.age = static_cast<std::uint8_t>(10 + seed % 10);
                      SeedRandom(seed++);
                      const int kind = ChoosePrologueKind();
                      kinds.insert(kind);
                      std::vector<char> buffer(PrologueBufferSize, '\0');
                      StoryWriter w(buffer.data(), buffer.size());
                      ComposePrologueText(kind, w);
                      ASSERT_FALSE(w.Overflowed()) << seed;
                      longest = std::max(longest, w.Bytes());
                      ASSERT_TRUE(IsWholeStoryText(buffer.data())) << seed;
                    }
  EXPECT_EQ(kinds.size(), 3u);
  EXPECT_LT(longest, PrologueBufferSize - 2);
  std::printf("longest prologue %zu bytes\n", longest);
}

}  // namespace
