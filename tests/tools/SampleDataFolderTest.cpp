// The data folders of the sample game: each edition's static data files in
// its own folder, the seen-bitsets of a fresh installation in "Data".

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SampleData.h"
#include "platform/TextCodec.h"
#include "support/TempFolder.h"

namespace {

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file()) names.insert(entry.path().filename().string());
  return names;
}

void WriteDataFiles(const TempFolder& folder, bool deluxe) {
  SampleTarget target;
  target.deluxe = deluxe;
  target.out = folder.Path().string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  ASSERT_TRUE(WriteSampleTables(target));
  ASSERT_TRUE(WriteSampleStory(target));
  ASSERT_TRUE(WriteSampleBooks(target));
}

const std::set<std::string> kStaticFiles = {"Chara.dat", "Chara.tbl", "Weapon.dat", "item.dat",  "Event.dat",
                                            "RandMsg.dat", "Orv1004b", "Orv1035b",   "Orv1036b", "Zukan.dat",
                                            "EvFtMk.dat"};

TEST(SampleDataFolderTest, TheStandardFolderHoldsEveryFileInData) {
  TempFolder folder;
  WriteDataFiles(folder, false);
  std::set<std::string> expected = kStaticFiles;
  expected.insert({"ZukanDsb.dat", "EvFtMkDsb.dat"});
  for (const std::string& name : expected) EXPECT_TRUE(FilesIn(folder.Path() / "Data").count(name)) << name;
  EXPECT_FALSE(folder.Exists("Data/CharaA.tbl"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "Data_p"));
  // Nothing seen yet, at the sizes the game reads.
  EXPECT_EQ(folder.Read("Data/ZukanDsb.dat"), std::string(51, '\0'));
  EXPECT_EQ(folder.Read("Data/EvFtMkDsb.dat"), std::string(38, '\0'));
}

TEST(SampleDataFolderTest, TheDeluxeFolderKeepsItsOwnDataAndSharesTheSeenBitsets) {
  TempFolder folder;
  WriteDataFiles(folder, true);
  const std::set<std::string> own = FilesIn(folder.Path() / "Data_p");
  for (const std::string& name : kStaticFiles) EXPECT_TRUE(own.count(name)) << name;
  EXPECT_TRUE(own.count("CharaA.tbl"));
  const std::set<std::string> shared = FilesIn(folder.Path() / "Data");
  for (const char* name : {"Orv1036b", "ZukanDsb.dat", "EvFtMkDsb.dat"}) EXPECT_TRUE(shared.count(name)) << name;
}

// The key names are the keys' own words: the game adds "の鍵" or "の錠", so a
// name that ends in either would be read twice ("銅の丸の鍵の鍵").
TEST(SampleDataFolderTest, TheKeyNamesAreTheKeysOwnWordsAlone) {
  TempFolder folder;
  WriteDataFiles(folder, false);
  const std::string file = folder.Read("Data/Orv1004b");
  ASSERT_EQ(file.size(), 100u * 20u);
  for (std::size_t i = 0; i < 100; ++i) {
    std::string entry = file.substr(i * 20, 20);
    entry.resize(entry.find('\0') == std::string::npos ? entry.size() : entry.find('\0'));
    const std::string name = plat::Cp932ToUtf8(entry);
    ASSERT_FALSE(name.empty()) << i;
    for (const std::string noun : {"鍵", "錠"})
      EXPECT_FALSE(name.size() >= noun.size() && name.compare(name.size() - noun.size(), noun.size(), noun) == 0)
          << i << " " << name;
  }
}

}  // namespace
