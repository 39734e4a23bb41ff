#include "world/story/StoryWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "StoryCast.h"
#include "world/records/GameHeader.h"
#include "support/CurrentWorld.h"
#include "world/records/WorldRecord.h"
#include "world/story/StoryFiles.h"
#include "world/tables/GameTables.h"

namespace {

std::string TextOf(const std::vector<char>& buffer) { return std::string(buffer.data()); }

TEST(StoryWriter, NeverPastItsBufferNorHalfACharacter) {
  // Buffers of every size from 0 to 12 bytes: the text stays terminated
  // inside the buffer and made of whole units.
  for (std::size_t size = 0; size <= 12; ++size) {
    std::vector<char> buffer(size + 4, 'X');
    StoryWriter w(size != 0 ? buffer.data() : nullptr, size);
    w.Space();
    w.Text("あいう");
    w.Name("ab");
    w.CrLf();
    EXPECT_LE(w.Bytes() + 2, size < 2 ? 2 : size) << size;
    EXPECT_EQ(w.Bytes() % 2, 0u);
    for (std::size_t i = size; i < size + 4; ++i) EXPECT_EQ(buffer[i], 'X') << "written past " << size;
    if (size >= 2) {
      EXPECT_EQ(std::strlen(buffer.data()), w.Bytes());
    }
    if (size >= 2) {
      EXPECT_EQ(w.Overflowed(), size < 2 + 2 * 6);
    }
  }
}

TEST(StoryWriter, FragmentsEndTheTextAtAZero) {
  const std::string file = std::string("あいうえお") + std::string(2, '\0') + std::string("かき");
  std::vector<char> buffer(64, 'X');
  StoryWriter w(buffer.data(), buffer.size());
  w.Space();
  EXPECT_EQ(w.Fragment(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 1, 3), 3);
  EXPECT_EQ(TextOf(buffer), "　いうえ");
  // A fragment that runs into the zero stops there and ends the text.
  EXPECT_EQ(w.Fragment(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 4, 3), 1);
  EXPECT_TRUE(w.Ended());
  w.Text("ん");
  EXPECT_EQ(TextOf(buffer), "　いうえお");
  // Past the end of the image reads as zeros: a short file ends the text.
  StoryWriter w2(buffer.data(), buffer.size());
  EXPECT_EQ(w2.Fragment(reinterpret_cast<const std::uint8_t*>(file.data()), file.size(), 7, 5), 1);
  EXPECT_EQ(TextOf(buffer), "き");
}

TEST(StoryWriter, OverlappingNames) {
  struct Case {
    const char* name;
    int overlap;
    const char* expect;  // "前", the name, then "は"
  };
  const Case cases[] = {
      {"アイ王", 1, "前アイは"},   // the title gives way to the next piece
      {"王", 1, "前は"},          // a one-character name is overwritten whole
      {"", 1, "前は"},          // an empty name: nothing before it is touched
      {"妃", 2, "前は"},          // a two-character overlap of a one-character name
      {"ウ王妃", 2, "前ウは"},
      {"Ab王", 1, "前Abは"},      // half-width pairs share a unit
      {"Abc", 1, "前Abは"},       // odd length: padded, the pad goes with the last
      {"aア", 1, "前a は"},       // a half-width character alone takes a space
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(64, '\0');
    StoryWriter w(buffer.data(), buffer.size());
    w.Text("前");
    w.Name(std::string(c.name), c.overlap);
    w.Text("は");
    EXPECT_EQ(TextOf(buffer), c.expect) << c.name;
    EXPECT_EQ(w.Bytes() % 2, 0u);
  }
}

class StoryInserts : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
  }
};

TEST_F(StoryInserts, PrincessFaceChoosesTheName) {
  FamilyMember fate[7];
  MakeFamily(fate);
  for (int id : {4, 5}) {
    const int own = id == 4 ? 30 : 315;
    for (int portrait : {own, own + 1}) {
      SetTplU16(GetCharaRecord(id)->unit, tpl::Portrait, static_cast<std::uint16_t>(portrait));
      char buffer[64] = {};
      StoryWriter w(buffer, sizeof buffer);
      const int n = InsertCharaName(w, id);
      const CharaRecord* c = GetCharaRecord(id);
      const std::string expect = portrait == own ? c->unit.name : c->birthName;
      EXPECT_EQ(std::string(buffer), expect);
      EXPECT_EQ(n, static_cast<int>(expect.size() / 2));
    }
  }
  // A name field without a terminator is read within its field.
  CharaRecord* king = GetCharaRecord(2);
  std::memset(king->unit.name, 'K', NameSize);
  char buffer[64] = {};
  StoryWriter w(buffer, sizeof buffer);
  EXPECT_EQ(InsertUnitName(w, 2), 10);  // 19 bytes padded to 20
  EXPECT_EQ(std::string(buffer), std::string(NameSize, 'K') + " ");
}

TEST(StoryWorld, BlockIndexAndCounts) {
  SetCurrentWorld(0);
  EXPECT_EQ(BlockIndexAt(79, 79), 63);
  EXPECT_EQ(WorldCellCount(), 6400);
  EXPECT_EQ(CellToBlock(39), 3);
  EXPECT_EQ(TownCount(), 10);
#if defined(ORV_EDITION_DELUXE)
  SetCurrentWorld(1);
  EXPECT_EQ(BlockIndexAt(39, 39), 15);
  EXPECT_EQ(WorldCellCount(), 1600);
  EXPECT_EQ(WorldBlockCount(), 16);
  SetCurrentWorld(0);
#endif
}

TEST(StoryFilesLoad, BoundedAndEvenReads) {
  std::vector<std::uint8_t> buffer(FragmentBufferSize, 0);
  std::vector<std::uint8_t> big(9000, 0x88);
  EXPECT_EQ(ParseStoryFile(big.data(), big.size(), buffer.data(), buffer.size()), FragmentBufferSize);
  std::fill(buffer.begin(), buffer.end(), 0);
  EXPECT_EQ(ParseStoryFile(big.data(), 7, buffer.data(), buffer.size()), 6u);  // odd last byte dropped
  EXPECT_EQ(buffer[6], 0);
  EXPECT_EQ(LoadStoryFile(".\\Data_p\\none", buffer.data(), buffer.size()), 0u);
}

}  // namespace
