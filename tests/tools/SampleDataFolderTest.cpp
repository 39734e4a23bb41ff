// The data folders of the sample game: each edition's static data files in
// its own folder, the seen-bitsets of a fresh installation in "Data".

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "SampleData.h"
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

}  // namespace
